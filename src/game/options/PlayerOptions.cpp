/*
 * Keeps one cached set of options and moves it to and from the preference store. Current() fills
 * the cache through Read when it is empty, and Read checks each stored value on its own, so one
 * bad entry costs only that entry or its pair. Apply replaces the cache, sets the audio group
 * volumes, then writes and saves. The two platform flags feed only the defaults, so setting either
 * one empties the cache and the next Current() works them in.
 */
#include "game/options/PlayerOptions.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace hopsa {
namespace {
std::optional<PlayerOptions> gCurrent;
bool gSystemReducedMotion = false;
bool gStampedInput = false;

constexpr float kMaxOffsetMs = 250;

// Switches are stored as the integers 0 and 1; a stored 2 is logged and reads as the fallback.
bool ReadBool(const IPreferences& prefs, const char* key, bool fallback) {
  if (!prefs.HasKey(key)) return fallback;
  int v = prefs.GetInt(key, fallback ? 1 : 0);
  if (v != 0 && v != 1) {
    Log::Warning(std::string("Preference ") + key + " is not 0 or 1; using " + (fallback ? "1" : "0"));
    return fallback;
  }
  return v == 1;
}

// Both bounds are allowed values. NaN needs the isfinite test, since it compares false with either
// bound and would pass the range check.
float ReadFloat(const IPreferences& prefs, const char* key, float lo, float hi, float fallback) {
  if (!prefs.HasKey(key)) return fallback;
  float v = prefs.GetFloat(key, fallback);
  if (!std::isfinite(v) || v < lo || v > hi) {
    Log::Warning(std::string("Preference ") + key + " is outside " + std::to_string(lo) + ".." +
                      std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return v;
}

// `pad` says which kind of key the option takes, so a keyboard key's name stored under highButton
// is refused just like an unknown name.
Key ReadKey(const IPreferences& prefs, const char* key, bool pad, Key fallback) {
  if (!prefs.HasKey(key)) return fallback;
  std::string name = prefs.GetString(key);
  std::optional<Key> k = KeyFromName(name);
  if (!k || IsPadKey(*k) != pad) {
    Log::Warning(std::string("Preference ") + key + " names no " + (pad ? "gamepad button" : "key") +
                      " (\"" + name + "\"); using " + KeyName(fallback));
    return fallback;
  }
  return *k;
}

// StoreText picks the setter by this kind, so it must match how Read and Write treat the same
// name. A new option needs a row here as well as its lines in both of those.
enum class Kind { Switch, Number, Text };
// Every option by its stored name and the kind it is stored in.
constexpr std::pair<std::string_view, Kind> kOptions[] = {
    {"judgeByTimestamp", Kind::Switch}, {"audioOffsetMs", Kind::Number}, {"visualOffsetMs", Kind::Number},
    {"highKey", Kind::Text},           {"lowKey", Kind::Text},          {"highButton", Kind::Text},
    {"lowButton", Kind::Text},         {"largerNotes", Kind::Switch},   {"highContrast", Kind::Switch},
    {"musicVolume", Kind::Number},     {"voiceVolume", Kind::Number},   {"effectsVolume", Kind::Number},
    {"reducedMotion", Kind::Switch},
};
}  // namespace

PlayerOptions PlayerOptions::Read(const IPreferences& prefs) {
  PlayerOptions d;
  // The platform's flags go into the defaults first, so a missing or refused entry falls back to
  // them.
  d.reducedMotion = gSystemReducedMotion;
  d.judgeByTimestamp = gStampedInput;
  PlayerOptions o = d;
  o.judgeByTimestamp = ReadBool(prefs, "judgeByTimestamp", d.judgeByTimestamp);
  o.audioOffsetMs = ReadFloat(prefs, "audioOffsetMs", -kMaxOffsetMs, kMaxOffsetMs, d.audioOffsetMs);
  o.visualOffsetMs = ReadFloat(prefs, "visualOffsetMs", -kMaxOffsetMs, kMaxOffsetMs, d.visualOffsetMs);
  o.highKey = ReadKey(prefs, "highKey", false, d.highKey);
  o.lowKey = ReadKey(prefs, "lowKey", false, d.lowKey);
  o.highButton = ReadKey(prefs, "highButton", true, d.highButton);
  o.lowButton = ReadKey(prefs, "lowButton", true, d.lowButton);
  // Compared after defaults are filled in: a stored highKey of Right with no lowKey also collides.
  // Both go back together, because resetting only lowKey would leave Right on both.
  if (o.highKey == o.lowKey) {
    Log::Warning("Preferences highKey and lowKey name the same key; using the arrow keys");
    o.highKey = d.highKey;
    o.lowKey = d.lowKey;
  }
  if (o.highButton == o.lowButton) {
    Log::Warning("Preferences highButton and lowButton name the same button; using the defaults");
    o.highButton = d.highButton;
    o.lowButton = d.lowButton;
  }
  o.largerNotes = ReadBool(prefs, "largerNotes", d.largerNotes);
  o.highContrast = ReadBool(prefs, "highContrast", d.highContrast);
  o.musicVolume = ReadFloat(prefs, "musicVolume", 0, 1, d.musicVolume);
  o.voiceVolume = ReadFloat(prefs, "voiceVolume", 0, 1, d.voiceVolume);
  o.effectsVolume = ReadFloat(prefs, "effectsVolume", 0, 1, d.effectsVolume);
  o.reducedMotion = ReadBool(prefs, "reducedMotion", d.reducedMotion);
  return o;
}

// Writes every field, defaults included, so a later Read finds these keys and takes them over the
// platform's defaults.
void PlayerOptions::Write(IPreferences& prefs) const {
  prefs.SetInt("judgeByTimestamp", judgeByTimestamp ? 1 : 0);
  prefs.SetFloat("audioOffsetMs", audioOffsetMs);
  prefs.SetFloat("visualOffsetMs", visualOffsetMs);
  prefs.SetString("highKey", KeyName(highKey));
  prefs.SetString("lowKey", KeyName(lowKey));
  prefs.SetString("highButton", KeyName(highButton));
  prefs.SetString("lowButton", KeyName(lowButton));
  prefs.SetInt("largerNotes", largerNotes ? 1 : 0);
  prefs.SetInt("highContrast", highContrast ? 1 : 0);
  prefs.SetFloat("musicVolume", musicVolume);
  prefs.SetFloat("voiceVolume", voiceVolume);
  prefs.SetFloat("effectsVolume", effectsVolume);
  prefs.SetInt("reducedMotion", reducedMotion ? 1 : 0);
}

std::string PlayerOptions::Names() {
  std::string names;
  for (const auto& [option, kind] : kOptions) names += (names.empty() ? "" : ", ") + std::string(option);
  return names;
}

// Changes the store only: it neither saves nor empties the cache, so after a first Current() the
// new value shows once the cache is dropped, as by Reload().
bool PlayerOptions::StoreText(IPreferences& prefs, std::string_view name, std::string_view value) {
  const std::string text(value), key(name);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "0.5x" stops at the x and fails. Empty text is tested apart,
  // since strtod would also end on its terminator.
  const bool numeric = !text.empty() && end && *end == 0;
  for (const auto& [option, kind] : kOptions) {
    if (option != name) continue;
    if (kind == Kind::Switch && numeric) {
      prefs.SetInt(key, static_cast<int>(number));
      return true;
    }
    if (kind == Kind::Number && numeric) {
      prefs.SetFloat(key, static_cast<float>(number));
      return true;
    }
    if (kind == Kind::Text && !text.empty()) {
      prefs.SetString(key, text);
      return true;
    }
    return false;
  }
  return false;
}

// The reference points into the cache, which Reload() and the two setters empty. Copy the options
// to change them or to keep them past such a call.
const PlayerOptions& PlayerOptions::Current() {
  if (!gCurrent) gCurrent = Read(Services::Preferences());
  return *gCurrent;
}

// Takes values unchecked. An offset of 300 would hold for now but be refused by the next Read, so
// callers clamp first, as CalibrationScreen does.
void PlayerOptions::Apply(const PlayerOptions& options) {
  gCurrent = options;
  // The three volumes take effect at once, on what is sounding too.
  Audio::SetGroupVolume(SoundGroup::Music, options.musicVolume);
  Audio::SetGroupVolume(SoundGroup::Voice, options.voiceVolume);
  Audio::SetGroupVolume(SoundGroup::Effects, options.effectsVolume);
  IPreferences& prefs = Services::Preferences();
  options.Write(prefs);
  prefs.Save();
}

void PlayerOptions::Reload() { gCurrent.reset(); }

void PlayerOptions::SetSystemReducedMotion(bool on) {
  gSystemReducedMotion = on;
  gCurrent.reset();
}

void PlayerOptions::SetStampedInput(bool on) {
  gStampedInput = on;
  gCurrent.reset();
}

bool PlayerOptions::StampedInput() { return gStampedInput; }

}  // namespace hopsa
