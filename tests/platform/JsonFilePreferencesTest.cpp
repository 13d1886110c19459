/*
 * Checks that preferences saved as JSON come back with the same values and kinds, and that damaged
 * files or failed saves lose no more than they must. The fixture points XDG_CONFIG_HOME at a
 * temporary folder, so a default-constructed store works on a file there. A store loads in its
 * constructor, takes changes in memory and writes them in Save; a test therefore saves through one
 * instance and builds a second to see what reached the disk. LogCapture shows what loading or
 * saving reported. The XdgPaths tests at the end cover how folders are chosen from the environment
 * and created.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/desktop/JsonFilePreferences.h"
#include "platform/desktop/XdgPaths.h"

namespace hopsa {
namespace {

using test::ReadFile;
using test::WriteFile;

// Each test gets its own XDG_CONFIG_HOME, so the default file lands there.
class JsonFilePreferencesTest : public ::testing::Test {
 protected:
  // Must stay the first member: `config` and `file` are initialised from it, in declaration order.
  test::TempDir dir;
  test::ScopedEnv config{"XDG_CONFIG_HOME", dir.path().string()};
  std::filesystem::path file = dir.path() / "hopsa" / "preferences.json";
};

TEST_F(JsonFilePreferencesTest, ValuesAndTheirKindsSurviveARestart) {
  EXPECT_EQ(JsonFilePreferences::DefaultFile(), file);
  {
    JsonFilePreferences prefs;
    // No file exists yet, and a missing file does not count as a refused one.
    EXPECT_FALSE(prefs.refusedFile());
    prefs.SetString("user", "");
    prefs.SetString("name", "Žluťoučký kůň \"Hopsa\"\n\\");
    prefs.SetInt("level", -7);
    prefs.SetInt("max", INT_MAX);
    prefs.SetInt("min", INT_MIN);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 2.0f);  // a float with no fraction stays a float
    prefs.SetFloat("huge", 3.4e38f);
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }

  JsonFilePreferences again;
  EXPECT_FALSE(again.refusedFile());
  // Nine keys were set and "gone" was deleted again, which leaves eight.
  EXPECT_EQ(again.values().size(), 8u);
  EXPECT_TRUE(again.HasKey("user"));
  // A stored empty text counts as a value, so the fallback must not replace it.
  EXPECT_EQ(again.GetString("user", "fallback"), "");
  EXPECT_EQ(again.GetString("name", ""), "Žluťoučký kůň \"Hopsa\"\n\\");
  EXPECT_EQ(again.GetInt("level", 0), -7);
  EXPECT_EQ(again.GetInt("max", 0), INT_MAX);
  EXPECT_EQ(again.GetInt("min", 0), INT_MIN);
  // Compared exactly: 0.1 has no exact binary form, so the saved text needs enough digits to give
  // back the same float.
  EXPECT_EQ(again.GetFloat("volume", 0), 0.1f);
  EXPECT_EQ(again.GetFloat("whole", 0), 2.0f);
  EXPECT_EQ(again.GetFloat("huge", 0), 3.4e38f);
  EXPECT_FALSE(again.HasKey("gone"));
  // Kinds are kept: reading a value as another kind gives the fallback.
  EXPECT_EQ(again.GetInt("whole", -1), -1);
  // Not even an int is widened: "level" holds -7, yet reading it as a float gives the fallback -1.
  EXPECT_EQ(again.GetFloat("level", -1), -1);
  EXPECT_EQ(again.GetString("level", "fallback"), "fallback");
}

TEST_F(JsonFilePreferencesTest, SaveReplacesTheFileAtomicallyAndPrivately) {
  JsonFilePreferences prefs;
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  // The second save meets an existing file, so this covers replacing as well as creating.
  prefs.SetInt("a", 2);
  ASSERT_TRUE(prefs.Save());

  // Only the file itself is left; no temporary file next to it.
  EXPECT_EQ(test::FileNames(file.parent_path()), std::vector<std::string>{"preferences.json"});
  EXPECT_EQ(test::Mode(file.parent_path()), 0700u);
  EXPECT_EQ(test::Mode(file), 0600u);
  // A fresh instance has to read the disk, so 2 shows that the second save got there.
  EXPECT_EQ(JsonFilePreferences().GetInt("a", 0), 2);

  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(JsonFilePreferences().values().empty());
}

TEST_F(JsonFilePreferencesTest, FileThatIsNoObjectIsRefusedAndMovedAsideAtTheNextSave) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not JSON", R"({"user": "pavla", "music": 0.5)"},
      {"empty file", ""},
      {"an array", R"([{"user": "pavla"}])"},
      {"a number", "42"},
  };
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path aside = file.string() + ".refused";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case moved aside; otherwise the check of the kept text could be
    // reading an older file.
    std::filesystem::remove(aside);
    const std::string text = c.text;
    WriteFile(file, text);
    // Has to exist before the store, because the warning is logged while the constructor loads.
    LogCapture log;
    JsonFilePreferences prefs;
    EXPECT_TRUE(prefs.refusedFile());
    EXPECT_TRUE(prefs.values().empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("Preferences file " + file.string()), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find("moved aside to " + aside.string()), std::string::npos);
    EXPECT_EQ(ReadFile(file), text) << "the bad file must stay as it was until a save";

    prefs.SetString("user", "new");
    ASSERT_TRUE(prefs.Save());
    // A successful save ends the refused state, since the file now holds this store's own values.
    EXPECT_FALSE(prefs.refusedFile());
    EXPECT_EQ(ReadFile(aside), text) << "the refused text is kept beside the new file";
    JsonFilePreferences after;
    EXPECT_FALSE(after.refusedFile());
    EXPECT_EQ(after.GetString("user", ""), "new");
  }
}

TEST_F(JsonFilePreferencesTest, OneBadValueIsDroppedAndTheOthersKept) {
  struct Case {
    const char* what;
    const char* value;
  };
  // The two integers lie just past what 32 bits can hold: cut down to an int, 4294967296 would
  // become 0 and -2147483649 would become 2147483647. They must be dropped, not wrapped.
  const Case cases[] = {
      {"a boolean", "true"},
      {"a null", "null"},
      {"a nested object", R"({"v": 1})"},
      {"an array", "[1, 2]"},
      {"an integer beyond int", "4294967296"},
      {"a negative integer beyond int", "-2147483649"},
  };
  std::filesystem::create_directories(file.parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bad value stands between good ones in the text, so entries on both sides of it have to
    // survive.
    WriteFile(file, std::string(R"({"highKey": "A", "audioOffsetMs": 32.5, "music": )") + c.value +
                        R"(, "largerNotes": 1})");
    LogCapture log;
    JsonFilePreferences prefs;
    EXPECT_FALSE(prefs.refusedFile());
    EXPECT_EQ(prefs.values().size(), 3u);
    EXPECT_FALSE(prefs.HasKey("music"));
    EXPECT_EQ(prefs.GetString("highKey", ""), "A");
    EXPECT_EQ(prefs.GetFloat("audioOffsetMs", 0), 32.5f);
    EXPECT_EQ(prefs.GetInt("largerNotes", 0), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("Preference \"music\" in preferences file " + file.string()),
              std::string::npos)
        << log.All();

    // The next save keeps every good value; only the bad one is gone.
    ASSERT_TRUE(prefs.Save());
    JsonFilePreferences after;
    EXPECT_EQ(after.values().size(), 3u);
    EXPECT_EQ(after.GetString("highKey", ""), "A");
    // Dropping one value does not refuse the file, so the save has nothing to move aside.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".refused"));
  }
}

TEST_F(JsonFilePreferencesTest, HandWrittenFileIsRead) {
  std::filesystem::create_directories(file.parent_path());
  // The way a number is written decides its kind: 3 is read as an int, while 1e2 is read as a
  // float although its value is whole.
  WriteFile(file, R"({"user": "pavla", "lives": 3, "big": 2147483647, "volume": 0.5, "exp": 1e2})");
  JsonFilePreferences prefs;
  EXPECT_FALSE(prefs.refusedFile());
  EXPECT_EQ(prefs.GetString("user", ""), "pavla");
  EXPECT_EQ(prefs.GetInt("lives", 0), 3);
  EXPECT_EQ(prefs.GetInt("big", 0), INT_MAX);
  EXPECT_EQ(prefs.GetFloat("volume", 0), 0.5f);
  EXPECT_EQ(prefs.GetFloat("exp", 0), 100.0f);
}

TEST_F(JsonFilePreferencesTest, NumberJsonCannotHoldIsLeftOutOfTheSave) {
  JsonFilePreferences prefs;
  // JSON has no notation for NaN or infinity; writing them anyway would leave a file that fails to
  // parse at the next start.
  prefs.SetFloat("broken", std::nanf(""));
  prefs.SetFloat("endless", INFINITY);
  prefs.SetInt("kept", 5);
  LogCapture log;
  // Leaving a value out is not a failure: the save still reports success.
  ASSERT_TRUE(prefs.Save());
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Preference \"broken\" is not a finite number and is not saved"));

  JsonFilePreferences again;
  EXPECT_FALSE(again.refusedFile()) << "one odd value must not spoil the whole file";
  EXPECT_EQ(again.GetInt("kept", 0), 5);
  EXPECT_FALSE(again.HasKey("broken"));
  EXPECT_FALSE(again.HasKey("endless"));
}

TEST_F(JsonFilePreferencesTest, FailedSaveReportsAndKeepsTheValues) {
  // A plain file where the folder should be: fails for every user, root too.
  WriteFile(dir / "blocker", "");
  JsonFilePreferences prefs(dir / "blocker" / "preferences.json");
  prefs.SetInt("a", 1);
  // Starts after the constructor, so the single entry counted below comes from the save.
  LogCapture log;
  EXPECT_FALSE(prefs.Save());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_NE(log.Entries()[0].text.find("Preferences not saved"), std::string::npos);
  // The failed save leaves the value in memory, where it can still be read.
  EXPECT_EQ(prefs.GetInt("a", 0), 1);
}

TEST(XdgPaths, VariablesThatAreNotAbsolutePathsAreIgnored) {
  // Fixes HOME so that the fallback folders expected below are known paths.
  test::ScopedEnv home("HOME", "/home/hopsa");
  struct Case {
    std::optional<std::string> config, state;
    const char* configHome;
    const char* stateHome;
  };
  // An absolute path is used as given; an absent, empty or relative one falls back to the folder
  // under HOME, so "relative/cfg" gives /home/hopsa/.config.
  const Case cases[] = {
      {"/cfg", "/st", "/cfg", "/st"},
      {std::nullopt, std::nullopt, "/home/hopsa/.config", "/home/hopsa/.local/state"},
      {"", "", "/home/hopsa/.config", "/home/hopsa/.local/state"},
      {"relative/cfg", "st", "/home/hopsa/.config", "/home/hopsa/.local/state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configHome);
    test::ScopedEnv config("XDG_CONFIG_HOME", c.config);
    test::ScopedEnv state("XDG_STATE_HOME", c.state);
    EXPECT_EQ(XdgPaths::ConfigHome(), c.configHome);
    EXPECT_EQ(XdgPaths::StateHome(), c.stateHome);
    EXPECT_EQ(XdgPaths::AppConfigDir(), std::filesystem::path(c.configHome) / "hopsa");
    EXPECT_EQ(XdgPaths::AppStateDir(), std::filesystem::path(c.stateHome) / "hopsa");
  }
}

TEST(XdgPaths, EnsureDirMakesPrivateFoldersAndLeavesExistingOnesAlone) {
  test::TempDir dir;
  // The mode is set explicitly afterwards, because the one create_directory gives depends on the
  // umask.
  std::filesystem::create_directory(dir / "shared");
  ::chmod((dir / "shared").c_str(), 0755);
  std::string error;
  ASSERT_TRUE(XdgPaths::EnsureDir(dir / "shared" / "a" / "b", error)) << error;
  EXPECT_EQ(test::Mode(dir / "shared"), 0755u);
  // The folder made on the way to "b" is as private as "b" itself, while "shared", which was there
  // before, keeps 0755.
  EXPECT_EQ(test::Mode(dir / "shared" / "a"), 0700u);
  EXPECT_EQ(test::Mode(dir / "shared" / "a" / "b"), 0700u);
  EXPECT_TRUE(XdgPaths::EnsureDir(dir / "shared" / "a" / "b", error)) << "existing folders are fine";

  WriteFile(dir / "file", "");
  EXPECT_FALSE(XdgPaths::EnsureDir(dir / "file" / "sub", error));
  // The message names the path that blocks the way, "file", and not the requested "file/sub".
  EXPECT_EQ(error, "cannot create folder " + (dir / "file").string() + ": a file of that name is in the way");
}

}  // namespace
}  // namespace hopsa
