/*
 * Reduces each Track overload to an event name and a parameter list, then hands both to Send,
 * which adds the game version and passes them to the analytics service. Nothing is kept between
 * calls.
 */
#include "template/portal/Tracker.h"

#include <algorithm>

#include "template/portal/Zubrak.h"

namespace hopsa {

// A new Action needs an entry here as well: Track(Action) looks it up with at(), which throws
// std::out_of_range for a missing key.
const std::map<Tracker::Action, std::string> Tracker::label = {
    {Action::HOME_OPEN, "HomeOpen"},         {Action::SETTINGS_OPEN, "SettingsOpen"},
    {Action::SETTINGS_CLOSE, "SettingsClose"}, {Action::SETTINGS_LOGIN, "SettingsLogin"},
    {Action::SETTINGS_LOGOUT, "SettingsLogout"}, {Action::SETTINGS_REGISTER, "SettingsRegister"},
};

void Tracker::Track(Action action) { Send(label.at(action), {}); }
void Tracker::Track(const std::string& action) { Send(action, {}); }
void Tracker::Track(const std::string& action, const std::string& comment) { Send(action, {{"Comment", comment}}); }
void Tracker::Track(const std::string& action, int32_t levelId) { Send(action, {{"LevelId", levelId}}); }
void Tracker::Track(const std::string& action, int32_t levelId, const std::string& comment) {
  Send(action, {{"LevelId", levelId}, {"Comment", comment}});
}

void Tracker::Send(const std::string& action, const AnalyticsParams& given) {
  AnalyticsParams params = given;
  if (Zubrak* bootstrap = Zubrak::instance.get()) {
    auto version = std::find_if(params.begin(), params.end(), [](const auto& p) { return p.first == "Version"; });
    // A Version given by the caller is overwritten where it stands, so its position stays and no
    // second entry is added.
    if (version != params.end())
      version->second = bootstrap->gameVersion;
    else
      params.emplace_back("Version", bootstrap->gameVersion);
  }
  Services::Analytics().CustomEvent(action, params);
}

}  // namespace hopsa
