/*
 * Checks the analytics log that writes one JSON object per line: the exact text of a line,
 * appending across runs, file modes and the behaviour when the file cannot be written. The fixture
 * replaces the clock service with one the test sets by hand and points XDG_STATE_HOME at a
 * temporary folder, so whole lines can be compared byte for byte, time included.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/desktop/JsonlAnalytics.h"

namespace hopsa {
namespace {

// Time stands still here: a test moves it by writing to now.
class FixedClock : public IClock {
 public:
  LocalDateTime now;
  LocalDateTime Now() override { return now; }
};

// The offset is in minutes and signed: 120 prints as +02:00, and -210 (3 * 60 + 30) as -03:30.
LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int ms, int offset) {
  LocalDateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.millisecond = ms;
  t.utcOffsetMinutes = offset;
  return t;
}

class JsonlAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Services::SetClock(clock); }
  // The clock is a global service, so it is put back before the next test.
  void TearDown() override { Services::ResetToDefaults(); }
  test::TempDir dir;
  test::ScopedEnv state{"XDG_STATE_HOME", dir.path().string()};
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
};

TEST_F(JsonlAnalyticsTest, LineHoldsLocalIsoTimeEventAndParametersInOrder) {
  struct Case {
    LocalDateTime time;
    std::string name;
    AnalyticsParams params;
    std::string line;
  };
  // Numbers are padded to a fixed width (7 ms gives .007), a zero offset is written as +00:00 and
  // not as Z, and an integer parameter stays a bare number.
  const Case cases[] = {
      {At(2024, 5, 1, 14, 3, 5, 7, 120), "HomeOpen", {{"Version", "1.0.0"}},
       R"({"time":"2024-05-01T14:03:05.007+02:00","event":"HomeOpen","params":{"Version":"1.0.0"}})"},
      {At(1999, 12, 31, 23, 59, 59, 999, -210), "HomeOpen", {},
       R"({"time":"1999-12-31T23:59:59.999-03:30","event":"HomeOpen","params":{}})"},
      {At(2025, 1, 2, 0, 0, 0, 0, 0), "SettingsLogin", {{"Version", "2.1"}, {"Comment", "a"}, {"LevelId", int32_t{3}}},
       R"({"time":"2025-01-02T00:00:00.000+00:00","event":"SettingsLogin","params":{"Version":"2.1","Comment":"a","LevelId":3}})"},
      {At(2025, 1, 2, 0, 0, 0, 0, 60), "Level \"5\"", {{"Comment", "řádek\n\"uvozovky\" \\ \t"}},
       "{\"time\":\"2025-01-02T00:00:00.000+01:00\",\"event\":\"Level \\\"5\\\"\","
       "\"params\":{\"Comment\":\"řádek\\n\\\"uvozovky\\\" \\\\ \\t\"}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonlAnalytics::FormatLine(c.time, c.name, c.params), c.line);
  }
}

TEST_F(JsonlAnalyticsTest, EventsAreAppendedOneLineEachToThePrivateStateFile) {
  const auto file = dir.path() / "hopsa" / "analytics.jsonl";
  EXPECT_EQ(JsonlAnalytics::DefaultFile(), file);
  clock->now = At(2024, 5, 1, 14, 3, 5, 7, 120);
  {
    JsonlAnalytics analytics;
    analytics.CustomEvent("HomeOpen", {});
  }
  // One second later than the first event, so the lines show that the clock is read for each
  // event.
  clock->now.second = 6;
  JsonlAnalytics analytics;  // a later run appends to the same file
  analytics.CustomEvent("SettingsOpen", {{"Version", "1.0.0"}});
  // Text that is not UTF-8 is replaced; the line stays valid JSON.
  analytics.CustomEvent("Bad", {{"Comment", std::string("a\xff" "b")}});

  EXPECT_EQ(test::ReadFile(file),
            "{\"time\":\"2024-05-01T14:03:05.007+02:00\",\"event\":\"HomeOpen\",\"params\":{}}\n"
            "{\"time\":\"2024-05-01T14:03:06.007+02:00\",\"event\":\"SettingsOpen\",\"params\":{\"Version\":\"1.0.0\"}}\n"
            "{\"time\":\"2024-05-01T14:03:06.007+02:00\",\"event\":\"Bad\",\"params\":{\"Comment\":\"a\xef\xbf\xbd" "b\"}}\n");
  EXPECT_EQ(test::Mode(file), 0600u);
  EXPECT_EQ(test::Mode(file.parent_path()), 0700u);
}

TEST_F(JsonlAnalyticsTest, UnwritableFileIsAWarningNotAFault) {
  test::WriteFile(dir / "blocker", "");
  JsonlAnalytics analytics(dir / "blocker" / "analytics.jsonl");
  LogCapture log;
  // The call must return normally; the event is lost and one warning is the only trace.
  analytics.CustomEvent("HomeOpen", {});
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Entries()[0].text.find("Analytics event not recorded"), std::string::npos);
}

}  // namespace
}  // namespace hopsa
