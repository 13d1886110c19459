#pragma once
#include <memory>

namespace hopsa {

// A weak handle to an engine object (game object or component). It reads as
// absent once the object has left the world, so nothing dangles and "is it
// still alive?" is an ordinary check.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like a plain pointer
    if (object) ptr_ = std::static_pointer_cast<T>(object->SharedFromThis());
  }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Weak()) {}

  T* get() const {
    auto s = ptr_.lock();
    return s.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& Weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace hopsa
