// The whole road of a player with a login, as the built game runs it
// headless against the real local portal and the real keyring:
//   run 1: Home -> the settings menu on the keyboard (Tab, Enter, typing) ->
//          login -> Tumbo's Easy level by the perfect player -> its save in slot 0;
//   run 2: the same keyring, no typing: the automatic login loads slot 0.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ProcessRunner.h"
#include "network/PortalSim.h"
#include "support/TempDir.h"

namespace hopsa::test {
namespace {
using nlohmann::json;

std::string InputsWithLogin(const std::string& user, const std::string& password) {
  json inputs = json::array({
      {{"time", 3.0}, {"key", "Tab"}},         // the play control -> the menu button
      {{"time", 3.2}, {"key", "Return"}},      // opens the menu, the nickname field focused
      {{"time", 3.4}, {"text", user}},
      {{"time", 3.6}, {"key", "Tab"}},         // -> the password field
      {{"time", 3.8}, {"text", password}},
      {{"time", 4.0}, {"key", "Return"}},      // logs in; the menu closes, the play control has the focus
      {{"time", 6.0}, {"key", "Return"}},      // -> Level Select
      {{"time", 8.0}, {"key", "Return"}},      // -> Tumbo's Easy
  });
  return inputs.dump();
}

std::vector<json> Events(const std::filesystem::path& trace) {
  std::vector<json> out;
  for (const std::string& line : ReadLines(trace)) out.push_back(json::parse(line));
  return out;
}

bool Published(const std::vector<json>& trace, const std::string& channel, const std::string& type) {
  for (const json& e : trace)
    if (e["event"] == "publish" && e["channel"] == channel && e["type"] == type) return true;
  return false;
}

TEST(HeadlessLogin, LoginOnTheKeyboardSavesTheLevelAndTheNextRunLoadsIt) {
  PortalSim sim;
  TempDir dir;
  std::ofstream(dir / "login.json") << InputsWithLogin(sim.demoUser, sim.demoPassword);
  const std::vector<std::string> common = {"--headless", "--persist", "--portal-host", sim.Host(),
                                           "--ca-file", sim.caFile, "--autoplay"};
  auto args = common;
  args.insert(args.end(), {"--inputs", "login.json", "--frames", "4400", "--trace", "one.jsonl"});
  ProcessResult first = RunProcess(HopsaBinary(), args, dir.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto one = Events(dir / "one.jsonl");
  EXPECT_TRUE(Published(one, "SettingsEvent", "LOGIN_MANUAL"));
  Exchange save = sim.LastRecord("saveAppState");
  ASSERT_FALSE(save.request.empty()) << "no save reached the portal";
  const json request = json::parse(save.request);
  EXPECT_EQ(request["bodies"][0]["data"][0]["slotNumber"], 0);

  std::ofstream(dir / "none.json") << "[]";
  args = common;
  args.insert(args.end(), {"--inputs", "none.json", "--frames", "400", "--trace", "two.jsonl"});
  ProcessResult second = RunProcess(HopsaBinary(), args, dir.path());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto two = Events(dir / "two.jsonl");
  EXPECT_TRUE(Published(two, "SettingsEvent", "LOGIN_AUTO"));
  EXPECT_TRUE(Published(two, "AppState_LoadAppStateEvent", "LOAD_APP_STATE"));

  // Nothing of the login reached the game's own output.
  for (const auto& text : {first.out, first.err, second.out, second.err, ReadFile(dir / "one.jsonl"),
                           ReadFile(dir / "two.jsonl")})
    EXPECT_EQ(text.find(sim.demoPassword), std::string::npos);
}

}  // namespace
}  // namespace hopsa::test
