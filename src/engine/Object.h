#pragma once
#include <memory>
#include <string>

namespace hopsa {

// Base of game objects and components: the owner (the world) holds them by
// shared pointer; everyone else refers to them through Ref<T>.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  std::shared_ptr<Object> SharedFromThis() { return shared_from_this(); }
  // True once Destroy has been called; the object leaves at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class World;
  bool destroyed_ = false;
};

}  // namespace hopsa
