/*
 * Lights two input areas at moments looked up by clip name. Begin reads the two offsets and fixes
 * start and end on the game clock; Update then compares the clock with them each frame and has
 * Light change an area's look.
 */
#include "game/level/presentation/HelpLights.h"
#include "engine/JsonText.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"

namespace hopsa {

void HelpLights::Awake() { Instance = this; }

void HelpLights::Begin(const AudioClip* clip) {
  if (!clip) return;
  auto text = Resources::LoadText("Sounds/HelpCues.json");
  if (!text) return;
  auto j = hopsa::ParseJson(*text, nullptr, false);
  // A file that is not an object gives the end iterator, so the next test handles it like an
  // unknown clip.
  const auto cue = j.is_object() ? j.find(clip->name) : j.end();
  if (cue == j.end() || !cue->is_object() || !cue->contains("high") || !cue->contains("low") ||
      !(*cue)["high"].is_number() || !(*cue)["low"].is_number()) {
    Log::Warning("Sounds/HelpCues.json: no high and low moments for " + clip->name + "; the areas stay unlit");
    return;
  }
  highAt_ = (*cue)["high"].get<float>();
  lowAt_ = (*cue)["low"].get<float>();
  start_ = Time::timeAsDouble;
  end_ = start_ + clip->length;
  running_ = true;
}

void HelpLights::Light(InputArea* area, Area& saved, bool on) {
  // Leaving when the state is unchanged keeps the lit look from being saved as the original.
  if (!area || saved.lit == on) return;
  if (on) {
    saved.fill = area->color;
    saved.outline = area->outlineThickness;
    Color fill = area->outlineColor;
    fill.a = litFill;
    area->color = fill;
    area->outlineThickness = litOutline;
  } else {
    area->color = saved.fill;
    area->outlineThickness = saved.outline;
  }
  saved.lit = on;
}

void HelpLights::Update() {
  if (!running_) return;
  const double t = Time::timeAsDouble - start_;
  const bool over = Time::timeAsDouble >= end_;
  // With moments 2 and 5, the high area is lit from 2 up to 5 and the low one from 5 to the end.
  Light(high.get(), highSaved_, !over && t >= highAt_ && t < lowAt_);
  Light(low.get(), lowSaved_, !over && t >= lowAt_);
  if (over) running_ = false;
}

}  // namespace hopsa
