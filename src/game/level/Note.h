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
 public:
  const Sprite* automatVisualLow = nullptr;   // authored
  const Sprite* automatVisualHigh = nullptr;
  const Sprite* userVisualLow = nullptr;
  const Sprite* userVisualHigh = nullptr;
  double time = 0;
  bool gettingDestroyed = false;
  Ref<SpriteRenderer> spriteRenderer;
  std::shared_ptr<NoteConfig> config;  // the scheduled note it shows

  void Set(const std::shared_ptr<NoteConfig>& noteConfig, bool automat);
  void Move();
  void DestroyAnimation();
  void Destroy();

  void Awake() override;
  void Update() override;

 private:
  Routine DestroyAfterWait();
};

}  // namespace hopsa
