#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/Services.h"

namespace hopsa {

// Named user actions, sent to the platform's analytics as custom events.
// Every event carries the game's version as "Version" once the bootstrap
// singleton exists (the first "HomeOpen" of a run comes before it, so it has
// none). Results are not reported: the analytics service keeps, queues or
// drops events on its own.
class Tracker {
 public:
  enum class Action : int32_t {
    HOME_OPEN = 0,
    SETTINGS_OPEN = 1,
    SETTINGS_CLOSE = 2,
    SETTINGS_LOGIN = 3,
    SETTINGS_LOGOUT = 4,
    SETTINGS_REGISTER = 5,
  };
  // The event name of each action.
  static const std::map<Action, std::string> label;

  static void Track(Action action);                                   // the action's label, no parameters
  static void Track(const std::string& action);                       // the text as the event name
  static void Track(const std::string& action, const std::string& comment);  // "Comment"
  static void Track(const std::string& action, int32_t levelId);      // "LevelId", a number
  static void Track(const std::string& action, int32_t levelId, const std::string& comment);  // "LevelId", "Comment"

 private:
  // Copies `params` in order, sets "Version" from the bootstrap (replacing a
  // caller's), and sends the event.
  static void Send(const std::string& action, const AnalyticsParams& params);
};

}  // namespace hopsa
