/*
 * Turns a JSON input script into timed inputs and applies the game's command-line options to the
 * running world. ParseInputScript checks the text entry by entry and stops at the first bad one,
 * so a caller gets the whole list or none of it. ApplyGameOptions reads the file, parses it and
 * passes the list to ScheduleInputs, which queues it on the world's InputScript. That object must
 * therefore exist before --inputs or --autoplay is applied.
 */
#include "app/common/GameOptions.h"
#include "engine/JsonText.h"

#include "engine/FileText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/World.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {

// ---- scripted input ----

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string& error) {
  nlohmann::ordered_json j = hopsa::ParseJson(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the input script is not JSON";
    return std::nullopt;
  }
  // An empty list passes and gives an empty vector, which is different from a refusal.
  if (!j.is_array()) {
    error = "the input script must be a JSON list of {\"time\":..., \"key\", \"click\", \"touch\", \"text\" or \"window\":...}";
    return std::nullopt;
  }
  // A pair of finite numbers, as a click's or tap's point or a window's size.
  auto pair = [](const nlohmann::ordered_json& v) -> std::optional<Vec2> {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Vec2{static_cast<float>(x), static_cast<float>(y)};
  };
  std::vector<ScriptedInput> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    // The index counts from 0, so the third entry is reported as "input 2: ".
    const std::string where = "input " + std::to_string(i) + ": ";
    if (!e.is_object()) {
      error = where + "must be an object";
      return std::nullopt;
    }
    // Unknown names are refused so that a misspelled optional field, such as "stmap" for "stamp",
    // is not silently ignored.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "time" && it.key() != "key" && it.key() != "click" && it.key() != "touch" &&
          it.key() != "text" && it.key() != "window" && it.key() != "stamp") {
        error = where + "unknown field '" + it.key() + "' (allowed: time, key, click, touch, text, window, stamp)";
        return std::nullopt;
      }
    ScriptedInput in;
    auto time = e.find("time");
    // The type test comes before get<double>(), which throws on a JSON string; the short circuit
    // keeps bad text from raising an exception.
    if (time == e.end() || !time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0) {
      error = where + "time must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    in.time = time->get<double>();
    auto key = e.find("key");
    auto click = e.find("click");
    auto touch = e.find("touch");
    auto text = e.find("text");
    auto window = e.find("window");
    // Each comparison adds 0 or 1. An entry with only a time sums to 0 and one with both key and
    // click sums to 2, and both are refused. The branches below rely on this: the last one can
    // assume a click or a touch.
    if ((key != e.end()) + (click != e.end()) + (touch != e.end()) + (text != e.end()) + (window != e.end()) != 1) {
      error = where + "needs exactly one of key, click, touch, text and window";
      return std::nullopt;
    }
    if (text != e.end()) {
      if (!text->is_string()) {
        error = where + "text must be a string (typed into the focused field)";
        return std::nullopt;
      }
      in.text = text->get<std::string>();
    } else if (key != e.end()) {
      // A key that is not a string, such as 5, becomes nullopt here and gets the same refusal as
      // an unknown name.
      std::optional<Key> k = key->is_string() ? KeyFromName(key->get<std::string>()) : std::nullopt;
      if (!k) {
        error = where + "unknown key " + key->dump();
        return std::nullopt;
      }
      in.key = k;
    } else if (window != e.end()) {
      // Whole pixels, as a window has; a picture of 8192 on a side is 256 MB.
      in.window = pair(*window);
      // A malformed pair leaves in.window empty, which makes whole false, so the range test after
      // it never dereferences an empty optional. [1280.5, 720] is a valid pair but fails here.
      const bool whole = in.window && in.window->x == std::floor(in.window->x) && in.window->y == std::floor(in.window->y);
      if (!whole || in.window->x < 1 || in.window->y < 1 || in.window->x > 8192 || in.window->y > 8192) {
        error = where + "window must be [width, height] in whole pixels, 1 to 8192";
        return std::nullopt;
      }
    } else {
      // Only the iterator that was found may be dereferenced; the other one equals e.end().
      const bool isClick = click != e.end();
      std::optional<Vec2> p = pair(isClick ? *click : *touch);
      if (!p) {
        error = where + (isClick ? "click" : "touch") + " must be [x, y] in window pixels";
        return std::nullopt;
      }
      (isClick ? in.click : in.touch) = p;
    }
    if (auto stamp = e.find("stamp"); stamp != e.end()) {
      if (text != e.end() || window != e.end()) {
        error = where + "only a key, a click or a touch has a stamp";
        return std::nullopt;
      }
      // A stamp may equal the time but not pass it: with time 2.0, a stamp of 1.98 is accepted and
      // 2.01 refused. This needs in.time to be set already.
      if (!stamp->is_number() || !std::isfinite(stamp->get<double>()) || stamp->get<double>() < 0 ||
          stamp->get<double>() > in.time) {
        error = where + "stamp must be a number of seconds from 0 to the input's time";
        return std::nullopt;
      }
      in.stamp = stamp->get<double>();
    }
    // Entries keep the order of the text; their times are not sorted or compared with each other.
    out.push_back(in);
  }
  return out;
}

// Each parsed entry has one kind of input set, so the order of the tests does not matter. An
// absent stamp is passed on as an empty optional.
void ScheduleInputs(InputScript& script, const std::vector<ScriptedInput>& inputs) {
  for (const auto& in : inputs) {
    if (in.key)
      script.KeyPress(in.time, *in.key, in.stamp);
    else if (in.click)
      script.Click(in.time, *in.click, in.stamp);
    else if (in.touch)
      script.Tap(in.time, *in.touch, in.stamp);
    else if (in.window)
      script.WindowSize(in.time, *in.window);
    else if (in.text)
      script.Text(in.time, *in.text);
  }
}

// ---- options of the game's command line ----

std::optional<RuntimePlatform> ParseEmulatedPlatform(std::string_view name) {
  // The match is exact and case-sensitive: "ios" is known, "iOS" gives nullopt.
  if (name == "android") return RuntimePlatform::Android;
  if (name == "ios") return RuntimePlatform::IPhone;
  return std::nullopt;
}

// Applies the options in a fixed order and stops at the first failure with error set. Steps
// already taken are not undone: an emulated platform stays set when the input file then cannot be
// read.
bool ApplyGameOptions(const GameOptions& options, std::string& error) {
  if (options.emulate) {
    Application::SetPlatform(*options.emulate);
    Input::SetMouseAsTouch(true);
  }
  if (options.inputsFile) {
    InputScript* script = World::Get().inputScript();
    if (!script) {
      error = "--inputs needs --headless";
      return false;
    }
    // An empty file is unreadable too, as a stream copy of nothing fails.
    std::optional<std::string> text = ReadWholeFile(*options.inputsFile);
    if (!text || text->empty()) {
      error = "cannot read the input script " + *options.inputsFile;
      return false;
    }
    // The parser's reason is kept apart from error so that the file name can be put in front of
    // it.
    std::string why;
    auto inputs = ParseInputScript(*text, why);
    if (!inputs) {
      error = *options.inputsFile + ": " + why;
      return false;
    }
    ScheduleInputs(*script, *inputs);
    // A script whose presses carry their own times stands for a backend that
    // stamps its events: judged at the stamps by default, as such a backend
    // is. Without stamps the presses are judged by frame, as always.
    if (std::any_of(inputs->begin(), inputs->end(), [](const ScriptedInput& in) { return in.stamp.has_value(); }))
      PlayerOptions::SetStampedInput(true);
  }
  if (options.autoplay) {
    InputScript* script = World::Get().inputScript();
    if (!script) {
      error = "--autoplay needs --headless";
      return false;
    }
    // Kept for the whole run; it plays whenever a level is in its groove.
    GameObject& o = GameObject::Create("AutoPlayer");
    // The lambda copies the script pointer, not the script, so the world's InputScript has to
    // outlive this player.
    o.AddComponent<AutoPlayer>([script](AutoPlayer& p) { p.script = script; });
    DontDestroyOnLoad(o);
  }
  return true;
}


}  // namespace hopsa
