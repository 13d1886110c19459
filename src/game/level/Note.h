#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "game/level/NoteConfig.h"

namespace hopsa {

// One scheduled non-rest note on screen: it reaches its lane's origin (the hit
// line) exactly at its play time.
class Note : public Component {
  HOPSA_TYPE(Note, Component)
 public:
  const Sprite* automatVisualLow = nullptr;   // authored
  const Sprite* automatVisualHigh = nullptr;
  const Sprite* userVisualLow = nullptr;
  const Sprite* userVisualHigh = nullptr;
  // The high-contrast look (PlayerOptions::highContrast); a missing one keeps the normal picture.
  const Sprite* automatVisualLowContrast = nullptr;
  const Sprite* automatVisualHighContrast = nullptr;
  const Sprite* userVisualLowContrast = nullptr;
  const Sprite* userVisualHighContrast = nullptr;
  // PlayerOptions::largerNotes draws a note this much bigger.
  static constexpr float kLargerScale = 1.5f;
  double time = 0;
  bool gettingDestroyed = false;
  Ref<SpriteRenderer> spriteRenderer;
  std::shared_ptr<NoteConfig> config;  // the scheduled note it shows

  // Shows `noteConfig` in the look the player chose (size, contrast, visual offset).
  void Set(const std::shared_ptr<NoteConfig>& noteConfig, bool automat);
  void Move();
  void DestroyAnimation();
  void Destroy();

  void Awake() override;
  void Update() override;

 private:
  Routine DestroyAfterWait();
  float visualOffset_ = 0;  // seconds; see Move
  float soundDelay_ = 0;    // seconds: a machine note reaches the hit line with its sound
};

}  // namespace hopsa
