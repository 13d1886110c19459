#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/level/LevelTypes.h"

namespace hopsa {

// Collects at most one high or low input per frame (left/right arrow keys and
// the two on-screen areas), refuses it while the machine counts in or plays,
// and otherwise hands it to the machine.
class UserInput : public Component {
 public:
  using Type = UserInputType;
  static inline Ref<UserInput> Instance;

  bool Active = false;          // inputs are collected only while true
  Type inputType = Type::None;  // the pending input of this frame

  void HighPointerDown();
  void LowPointerDown();
  void SetActive(bool active) { Active = active; }

  // A press while the hero hops (input is off) counts only if it falls inside
  // a player's note window not yet judged; it is then judged as if no hop ran.
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static bool HeroHopping();
  void Pass(Type press);
  Type hopInput_ = Type::None;  // a pointer press during a hop, for this frame only
};

}  // namespace hopsa
