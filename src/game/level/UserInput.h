#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// Collects at most one high or low input per frame (the player's bound keys
// and gamepad buttons, PlayerOptions highKey/lowKey/highButton/lowButton, and
// the two on-screen areas), refuses it while the machine counts in or plays,
// and otherwise hands it to the machine with the time of its press.
class UserInput : public Component {
 public:
  using Type = UserInputType;
  static inline Ref<UserInput> Instance;

  bool Active = false;          // inputs are collected only while true
  Type inputType = Type::None;  // the pending input of this frame
  double pressTime = 0;         // engine clock of the pending input's press

  // An on-screen area's press; its time is this frame's pointer press (the
  // frame's time when none is stamped).
  void HighPointerDown();
  void LowPointerDown();
  void SetActive(bool active) { Active = active; }

  // A press while the hero hops (input is off) counts only if it falls inside
  // a player's note window not yet judged; it is then judged as if no hop ran.
  void Awake() override;
  void Start() override;
  void Update() override;
  // This frame's input step (Update's work), at most once per frame: judging
  // by timestamp, the machine runs it before its window step, so a press
  // stamped before a window's end meets that window even when the window's
  // end has passed by the frame's clock.
  void Collect();

 private:
  static bool HeroHopping();
  void Pass(Type press, double time);
  Type hopInput_ = Type::None;  // a pointer press during a hop, for this frame only
  double hopInputTime_ = 0;
  int collectedFrame_ = -1;
};

}  // namespace hopsa
