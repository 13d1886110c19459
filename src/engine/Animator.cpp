/*
 * Loads sprite animations from JSON and advances them by elapsed time. Awake puts each animator in
 * a shared list and loads its controller, if one is named; Animators::Step walks that list and
 * advances the enabled ones. Play picks a state and a start time, Advance moves the time on, and
 * both pass through ApplyFrame, which puts the sprite for that time on the object. Nothing plays
 * until Play has found its state.
 */
#include "engine/Animator.h"
#include "engine/JsonText.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/UIElement.h"

namespace hopsa {
namespace {
std::vector<Animator*>& All() {
  static std::vector<Animator*> v;
  return v;
}
}  // namespace

void Animators::Step(float dt) {
  auto& all = All();
  // Indexed because onStateEnd, run from Advance, may wake another animator and grow the list,
  // which would invalidate iterators.
  for (size_t i = 0; i < all.size(); ++i) {
    Animator* a = all[i];
    if (a->IsDestroyed() || !a->isActiveAndEnabled()) continue;
    Guarded("Animator", [&] { a->Advance(dt); });
  }
}

void Animator::Awake() {
  All().push_back(this);
  renderer_ = gameObject().GetComponent<SpriteRenderer>();
  if (!controller.empty()) Load(controller);
}

void Animator::OnDestroy() {
  auto& v = All();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Animator::Load(const std::string& name) {
  std::string file = "Animations/" + name + ".json";
  auto text = Resources::LoadText(file);
  if (!text) {
    Log::Error(file + ": animation file not found");
    return false;
  }
  try {
    auto j = hopsa::ParseJson(*text);
    std::unordered_map<std::string, AnimationState> states;
    for (auto& [stateName, s] : j.at("states").items()) {
      AnimationState st;
      st.fps = s.value("fps", 12.0f);
      st.loop = s.value("loop", true);
      // Play and Advance divide by fps to get a state's length.
      if (!(st.fps > 0)) throw std::runtime_error("state " + stateName + ": field fps must be > 0");
      for (auto& f : s.at("frames")) {
        const Sprite* sp = Resources::LoadSprite(f.get<std::string>());
        if (!sp) throw std::runtime_error("state " + stateName + ": frame " + f.get<std::string>() + " not found");
        st.frames.push_back(sp);
      }
      if (st.frames.empty()) throw std::runtime_error("state " + stateName + ": field frames must not be empty");
      states.emplace(stateName, std::move(st));
    }
    // Swapped in only once the whole file has parsed, so a failed load keeps the earlier states
    // and controller.
    states_ = std::move(states);
    controller = name;
    return true;
  } catch (const std::exception& e) {
    Log::Error(file + ": " + e.what());
    return false;
  }
}

void Animator::Play(const std::string& state, float normalizedTime) {
  auto it = states_.find(state);
  if (it == states_.end()) {
    Log::Warning("Animator on " + gameObject().name + " has no state " + state);
    return;
  }
  current_ = state;
  state_ = &it->second;
  float len = state_->frames.size() / state_->fps;
  // 6 frames at 12 fps last 0.5 s, so 0.5 starts at 0.25 s, on frame 3.
  time_ = normalizedTime * len;
  playing_ = true;
  ApplyFrame();
}

void Animator::Stop() { playing_ = false; }

float Animator::normalizedTime() const {
  if (!state_) return 0;
  float len = state_->frames.size() / state_->fps;
  return len > 0 ? time_ / len : 1;
}

const Sprite* Animator::currentSprite() const {
  if (!state_ || state_->frames.empty()) return nullptr;
  size_t n = state_->frames.size();
  size_t i = static_cast<size_t>(std::floor(time_ * state_->fps));
  // At the end of 6 frames i is 6: a loop wraps to 0, a non-looping state holds frame 5.
  i = state_->loop ? i % n : std::min(i, n - 1);
  return state_->frames[i];
}

void Animator::ApplyFrame() {
  if (!renderer_) renderer_ = gameObject().GetComponent<SpriteRenderer>();
  if (renderer_) renderer_->sprite = currentSprite();
  else if (auto* img = gameObject().GetComponent<Image>()) img->sprite = currentSprite();
}

void Animator::Advance(float dt) {
  if (!playing_ || !state_) return;
  time_ += dt * speed;
  float len = state_->frames.size() / state_->fps;
  if (!state_->loop && time_ >= len) {
    time_ = len;
    // Cleared before the callback, so a Play made inside onStateEnd stays in effect.
    playing_ = false;
    ApplyFrame();
    if (onStateEnd) onStateEnd(current_);
    return;
  }
  // Keeps the overshoot: 0.55 s into a 0.5 s loop becomes 0.05 s.
  if (state_->loop && len > 0 && time_ >= len) time_ = std::fmod(time_, len);
  ApplyFrame();
}

}  // namespace hopsa
