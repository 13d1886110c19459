#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/Object.h"
#include "engine/TypeId.h"

namespace hopsa::network::events {

// One subscriber of a channel: a member function bound to a receiving object,
// or a free (static) function. Two listeners are equal when they name the same
// function and the same receiver, so a caller removes a registration by making
// a new listener for the same object and function.
template <class Response>
class EventListener {
 public:
  using Free = void (*)(const Response&);

  EventListener(Free fn)  // NOLINT: implicit on purpose, so a plain function can be passed
      : kind_(TypeIdOf<Free>()) {
    StoreKey(fn);
    call_ = [fn](const Response& r) { fn(r); };
  }

  template <class C>
  EventListener(C* receiver, void (C::*method)(const Response&)) : kind_(TypeIdOf<decltype(method)>()), receiver_(receiver) {
    StoreKey(method);
    call_ = [receiver, method](const Response& r) { (receiver->*method)(r); };
    TrackLifetime(receiver);
  }

  template <class C>
  EventListener(const C* receiver, void (C::*method)(const Response&) const)
      : kind_(TypeIdOf<decltype(method)>()), receiver_(receiver) {
    StoreKey(method);
    call_ = [receiver, method](const Response& r) { (receiver->*method)(r); };
    TrackLifetime(receiver);
  }

  bool operator==(const EventListener& o) const {
    return receiver_ == o.receiver_ && kind_ == o.kind_ && key_ == o.key_;
  }

  // False once an engine object receiver has left the world.
  bool ReceiverAlive() const { return !tracksLifetime_ || !alive_.expired(); }
  void operator()(const Response& r) const { call_(r); }

 private:
  // An engine object may leave the world while still registered; it is then
  // skipped instead of being called through a dangling pointer.
  template <class C>
  void TrackLifetime(const C* receiver) {
    if constexpr (std::is_base_of_v<Object, C>) {
      if (!receiver) return;
      alive_ = const_cast<Object*>(static_cast<const Object*>(receiver))->weak_from_this();
      tracksLifetime_ = !alive_.expired();
    }
  }

  template <class F>
  void StoreKey(F f) {
    static_assert(sizeof(F) <= sizeof(key_), "function pointer does not fit the listener key");
    key_.fill(0);
    std::memcpy(key_.data(), &f, sizeof(F));
  }

  std::function<void(const Response&)> call_;
  TypeId kind_;  // the function pointer's type: keys of two types never compare equal
  const void* receiver_ = nullptr;
  std::array<unsigned char, 4 * sizeof(void*)> key_{};
  std::weak_ptr<Object> alive_;
  bool tracksLifetime_ = false;
};

}  // namespace hopsa::network::events
