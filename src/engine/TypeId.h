#pragma once
#include <type_traits>

// Type identity without the compiler's run-time type information.
//
// The browser build is made without it: every polymorphic class and every
// std::function target would otherwise carry its mangled name into the page's
// code. Engine objects answer "are you a T?" through Object::CastTo, which
// each queried class declares with HOPSA_TYPE; everything else that needs a
// type's identity (the event listeners' kind) uses TypeIdOf<T>().

namespace hopsa {

template <class Marker>
class MarkedComponent;

// One distinct address per type: TypeIdOf<A>() == TypeIdOf<B>() only when A is B.
using TypeId = const void*;
template <class T>
struct TypeTag {
  static constexpr char tag = 0;
};
template <class T>
constexpr TypeId TypeIdOf() {
  return &TypeTag<T>::tag;
}

}  // namespace hopsa

// Declares `Self`'s own identity, below `Base` (its direct base that declares
// one): ObjectCast<Self> and GetComponent<Self> then find it and every class
// derived from it. Put it first in the class body; it leaves the access private.
#define HOPSA_TYPE(Self, Base)                                                      \
 public:                                                                            \
  using TypeSelf = Self;                                                            \
  void* CastTo(::hopsa::TypeId id) override {                                       \
    static_assert(std::is_same_v<Base, typename Base::TypeSelf>,                    \
                  #Base " declares its own type with HOPSA_TYPE");                  \
    return id == ::hopsa::TypeIdOf<Self>() ? static_cast<void*>(this) : Base::CastTo(id); \
  }                                                                                 \
                                                                                    \
 private:

// A marker class outside the object tree that ObjectCast can look for: a
// component carries it only through MarkedComponent<Self> (engine/Component.h),
// the one base that answers for it, as its constructor is private to that.
#define HOPSA_TYPE_MARK(Self)                 \
 public:                                      \
  using TypeSelf = Self;                      \
                                              \
 private:                                     \
  Self() = default;                           \
  friend class ::hopsa::MarkedComponent<Self>;
