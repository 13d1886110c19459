#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/TypeId.h"

namespace hopsa {

// Base of game objects and components: the owner (the world) holds them by
// shared pointer; everyone else refers to them through Ref<T>.
class Object : public std::enable_shared_from_this<Object> {
 public:
  using TypeSelf = Object;
  virtual ~Object() = default;
  // This object as the class `id` names, or null when it is none (see HOPSA_TYPE).
  virtual void* CastTo(TypeId id) { return id == TypeIdOf<Object>() ? static_cast<void*>(this) : nullptr; }
  std::shared_ptr<Object> SharedFromThis() { return shared_from_this(); }
  // True once Destroy has been called; the object leaves at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class World;
  bool destroyed_ = false;
};

// `o` as a T (T or a class derived from it), or null: the engine's dynamic_cast.
template <class T, class From>
T* ObjectCast(From* o) {
  static_assert(std::is_same_v<typename T::TypeSelf, T>, "the class looked for declares its type with HOPSA_TYPE");
  return o ? static_cast<T*>(const_cast<Object*>(static_cast<const Object*>(o))->CastTo(TypeIdOf<T>())) : nullptr;
}

}  // namespace hopsa
