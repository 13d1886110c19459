#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace hopsa {

class SpriteRenderer;

// One named animation state: sprite frames at a frame rate, looping or not.
struct AnimationState {
  std::vector<const Sprite*> frames;
  float fps = 12;
  bool loop = true;
};

// Plays named states authored in JSON (assets/Animations/<name>.json:
// {"states": {"Run": {"frames": ["Images/..."], "fps": 12, "loop": true}}}) on
// the SpriteRenderer of its object. It steps after the routines and before
// LateUpdate, so LateUpdate sees this frame's sprite.
class Animator : public Component {
  HOPSA_TYPE(Animator, Component)
 public:
  float speed = 1;
  std::string controller;  // the JSON file name; loaded when the animator wakes

  bool Load(const std::string& name);  // false (and an error logged) when invalid
  void Play(const std::string& state, float normalizedTime = 0);
  void Stop();
  bool IsPlaying() const { return playing_; }
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;  // 0..1 through a non-looping state
  bool HasState(const std::string& state) const { return states_.count(state) != 0; }
  const Sprite* currentSprite() const;
  // Called when a non-looping state reaches its end.
  std::function<void(const std::string&)> onStateEnd;

  void Awake() override;
  void Advance(float dt);
  void OnDestroy() override;

 private:
  void ApplyFrame();
  std::unordered_map<std::string, AnimationState> states_;
  std::string current_;
  const AnimationState* state_ = nullptr;
  float time_ = 0;
  bool playing_ = false;
  SpriteRenderer* renderer_ = nullptr;
};

class Animators {
 public:
  static void Step(float dt);
};

}  // namespace hopsa
