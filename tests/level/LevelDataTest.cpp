// Level data: the enumerations, level records and their table, pattern
// records, and the simulator's level and input files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "LevelTestSupport.h"
#include "engine/Resources.h"
#include "game/level/LevelLibrarySO.h"
#include "game/level/PatternSO.h"
#include "game/level/sim/LevelFile.h"

namespace hopsa::test {
namespace {

using nlohmann::json;

// The numbers matter as much as the names, because a level record may store an enumeration as
// either one: a heroName of 3 reads as Vesna.
TEST(LevelVocabulary, NamesAndValuesAreFixed) {
  EXPECT_EQ(EnumName(HeroName::Tumbo), "Tumbo");
  EXPECT_EQ(EnumName(HeroName::Lidka), "Lidka");
  EXPECT_EQ(static_cast<int>(HeroName::Oskel), 2);
  EXPECT_EQ(EnumName(LevelDifficulty::Freestyle), "Freestyle");
  EXPECT_EQ(static_cast<int>(LevelDifficulty::Nightmare), 3);
  EXPECT_EQ(EnumName(LevelPhase::Groove), "Groove");
  EXPECT_EQ(EnumName(UserInputType::None), "None");
  EXPECT_EQ(static_cast<int>(UserInputType::Low), 2);
  // A value without an enumerator is printed as its digits, so a message can still show what was
  // found.
  EXPECT_EQ(EnumName(static_cast<HeroName>(7)), "7");
  EXPECT_EQ(ParseEnum<HeroName>("Vesna"), HeroName::Vesna);
  // Parsing is case-sensitive, and an unknown name gives nullopt instead of a default hero.
  EXPECT_EQ(ParseEnum<HeroName>("vesna"), std::nullopt);
  // The list runs in the order of the numeric values: Oskel is 2 and stands at index 2.
  EXPECT_EQ(Hero::NameList(),
            (std::vector<HeroName>{HeroName::Tumbo, HeroName::Kirra, HeroName::Oskel, HeroName::Vesna, HeroName::Lidka}));
}

// This helper uses EXPECT because gtest's ASSERT macros return without a value and so can't stand
// in a function that returns one. A failed load therefore still comes back as an empty optional,
// and the caller has to ASSERT on it before using it.
std::optional<LevelLibrarySO> LoadLibrary() {
  std::string error;
  auto lib = LevelLibrarySO::Load(LevelLibrarySO::kDefaultPath, error);
  EXPECT_TRUE(lib) << error;
  return lib;
}

TEST(LevelLibrary, TheAuthoredTableHasEveryLevelInItsSlot) {
  auto lib = LoadLibrary();
  ASSERT_TRUE(lib);
  // Five heroes by five difficulties make 25 lookups, each of which must give a record labelled
  // with the very pair that was asked for.
  for (auto h : Hero::NameList())
    for (int d = 0; d < 5; ++d) {
      auto diff = static_cast<LevelDifficulty>(d);
      auto rec = lib->GetLevelSO(h, diff);
      ASSERT_TRUE(rec);
      EXPECT_EQ(rec->heroName, h);
      EXPECT_EQ(rec->difficulty, diff);
      // Validate gives an empty string for a good record, otherwise the complaint.
      EXPECT_EQ(rec->Validate(), "");
    }
  // The loop reads only the labels inside the records; these three compare the lookup with the
  // named fields themselves.
  EXPECT_EQ(lib->GetLevelSO(HeroName::Tumbo, LevelDifficulty::Easy), lib->tumboEasy);
  EXPECT_EQ(lib->GetLevelSO(HeroName::Lidka, LevelDifficulty::Freestyle), lib->lidkaFreestyle);
  EXPECT_EQ(lib->GetLevelSO(HeroName::Oskel, LevelDifficulty::Nightmare), lib->oskelNightmare);
  // Slow and generous first, tight later.
  EXPECT_GT(lib->tumboEasy->timeScale, lib->tumboNightmare->timeScale);
  EXPECT_GT(lib->tumboEasy->toleranceScale, lib->tumboNightmare->toleranceScale);
}

TEST(LevelLibrary, AValueOutsideTheEnumerationsIsAKeyNotFoundError) {
  // A default library has empty slots. That separates the two outcomes below: a key outside the
  // enumerations throws, while a proper key with an empty slot gives an empty result.
  LevelLibrarySO lib;
  EXPECT_THROW(lib.GetLevelSO(HeroName::Tumbo, static_cast<LevelDifficulty>(5)), std::out_of_range);
  EXPECT_THROW(lib.GetLevelSO(static_cast<HeroName>(5), LevelDifficulty::Easy), std::out_of_range);
  EXPECT_THROW(lib.GetLevelSO(static_cast<HeroName>(-1), LevelDifficulty::Easy), std::out_of_range);
  // An empty field gives no record.
  EXPECT_FALSE(lib.GetLevelSO(HeroName::Kirra, LevelDifficulty::Hard));
}

// Builds a complete table from generated levels, keyed by field names such as kirraHard, so the
// refusal cases don't depend on the values in the authored file.
json ValidTable() {
  json j;
  for (auto h : Hero::NameList())
    for (int d = 0; d < 5; ++d)
      j[LevelLibrarySO::FieldName(h, static_cast<LevelDifficulty>(d))] =
          MakeLevel(h, static_cast<LevelDifficulty>(d)).ToJson();
  return j;
}

// Each case breaks one thing in an otherwise good table and expects the whole message, so a change
// of wording in the loader has to be matched here.
TEST(LevelLibrary, ABadTableIsRefusedNamingFileRecordAndField) {
  // spoil edits the table in place, and what labels the case when it fails.
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // Some neighbouring cases stop at different checks. "Bob" is no hero name at all, whereas
  // "Vesna" is a good name in Oskel's slot; likewise difficulty 1 reads as Medium and is refused
  // only because the slot wants Easy. The misspelt field is added beside the correct one, and
  // bobEasy is a copy of a good record, so just the key is wrong.
  const Case cases[] = {
      {"timeScale 0", [](json& j) { j["kirraHard"]["timeScale"] = 0; },
       "L.json: record kirraHard: field timeScale must be greater than 0 (got 0)"},
      {"negative timeScale", [](json& j) { j["kirraHard"]["timeScale"] = -1.5; },
       "L.json: record kirraHard: field timeScale must be greater than 0 (got -1.5)"},
      {"patternLimit 0", [](json& j) { j["tumboEasy"]["patternLimit"] = 0; },
       "L.json: record tumboEasy: field patternLimit must be at least 1 (got 0)"},
      {"beatsPerPattern 0", [](json& j) { j["lidkaMedium"]["beatsPerPattern"] = 0; },
       "L.json: record lidkaMedium: field beatsPerPattern must be from 1 to 64 (got 0)"},
      {"huge beatsPerPattern", [](json& j) { j["lidkaMedium"]["beatsPerPattern"] = 1073741824; },
       "L.json: record lidkaMedium: field beatsPerPattern must be from 1 to 64 (got 1073741824)"},
      {"toleranceScale above 2", [](json& j) { j["vesnaNightmare"]["toleranceScale"] = 2.5; },
       "L.json: record vesnaNightmare: field toleranceScale must be greater than 0 and at most 2 (got 2.5)"},
      {"fractional patternLimit", [](json& j) { j["oskelEasy"]["patternLimit"] = 2.5; },
       "L.json: record oskelEasy: field patternLimit must be a whole number (got 2.5)"},
      {"unknown hero", [](json& j) { j["oskelEasy"]["heroName"] = "Bob"; },
       "L.json: record oskelEasy: field heroName must be one of Tumbo, Kirra, Oskel, Vesna, Lidka (got \"Bob\")"},
      {"record in the wrong slot", [](json& j) { j["oskelEasy"]["heroName"] = "Vesna"; },
       "L.json: record oskelEasy: field heroName must be Oskel (got Vesna)"},
      {"wrong difficulty", [](json& j) { j["oskelEasy"]["difficulty"] = 1; },
       "L.json: record oskelEasy: field difficulty must be Easy (got Medium)"},
      {"missing record", [](json& j) { j.erase("lidkaFreestyle"); }, "L.json: record lidkaFreestyle is missing"},
      {"missing field", [](json& j) { j["tumboHard"].erase("toleranceScale"); },
       "L.json: record tumboHard: field toleranceScale is missing"},
      {"misspelt field", [](json& j) { j["tumboHard"]["tolerance"] = 1; },
       "L.json: record tumboHard: field tolerance is not a known field"},
      {"extra record", [](json& j) { j["bobEasy"] = j["tumboEasy"]; },
       "L.json: record bobEasy is not a hero and difficulty of the table"},
  };
  std::string error;
  // The unspoiled table has to load first; otherwise the refusals below could come from the table
  // and not from the spoiling.
  ASSERT_TRUE(LevelLibrarySO::FromJson(ValidTable(), "L.json", error)) << error;
  for (const auto& c : cases) {
    // A fresh table for each case keeps one case's damage out of the next.
    json j = ValidTable();
    c.spoil(j);
    // Cleared so that a message left by the previous case can't pass for this one's.
    error.clear();
    EXPECT_FALSE(LevelLibrarySO::FromJson(j, "L.json", error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
  }
  // error still holds the last case's message here, so the exact match below also shows that Load
  // replaces the text and doesn't append to it.
  EXPECT_FALSE(LevelLibrarySO::Load("Levels/NoSuchFile.json", error));
  EXPECT_EQ(error, "Levels/NoSuchFile.json: file not found");
}

TEST(LevelRecord, EnumerationsReadByNameOrNumber) {
  std::string error;
  // The hero is given by number and the difficulty by name. 1.25 and 2 are exact in binary, which
  // allows plain equality on the floats, and a toleranceScale of 2 is the highest value the range
  // accepts.
  auto r = LevelSO::FromJson(json::parse(R"({"heroName":3,"difficulty":"Freestyle","patternLimit":4,
      "timeScale":1.25,"beatsPerPattern":2,"toleranceScale":2})"),
                             error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->heroName, HeroName::Vesna);
  EXPECT_EQ(r->difficulty, LevelDifficulty::Freestyle);
  EXPECT_EQ(r->timeScale, 1.25f);
  EXPECT_EQ(r->toleranceScale, 2.0f);
  // Well-formed JSON that isn't an object is refused through the return value, not by an
  // exception.
  EXPECT_FALSE(LevelSO::FromJson(json::parse("[1]"), error));
}

TEST(PatternRecord, EmptyPatternsAndSharedArrays) {
  PatternSO empty = PatternSO::GetEmptyPattern(8);
  EXPECT_EQ(*empty.high, std::vector<bool>(8, false));
  EXPECT_EQ(*empty.low, std::vector<bool>(8, false));
  // This compares the array handles, not their contents, which are equal at this point. Were both
  // lanes one array, a note written to one would appear in the other.
  EXPECT_NE(empty.high, empty.low);
  // Length 0 leaves two empty arrays, not null ones, so they can still be dereferenced.
  empty.SetEmpty(0);
  EXPECT_TRUE(empty.high->empty());
  EXPECT_TRUE(empty.low->empty());

  PatternSO p;
  BoolArray h = NewBoolArray(4);
  BoolArray l = NewBoolArray(4);
  // Set comes before the write to h; seeing that write through p.high is what proves sharing.
  p.Set(h, l);
  (*h)[2] = true;
  EXPECT_TRUE((*p.high)[2]);  // the record holds the arrays by reference
  EXPECT_EQ(p.low, l);
}

TEST(SimulatorFiles, ALevelFileGivesTheRecordAndMachineValues) {
  std::string error;
  // The lowPattern needs 8 entries: 2 notes per beat times 4 beats per pattern.
  auto f = LevelFile::Parse(R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":1,
      "beatsPerPattern":4,"toleranceScale":1},"machine":{"bpm":90,"notesPerBeat":2,"loopRepetitionLimit":1,
      "lowPattern":[true,false,false,false,false,false,false,false]}})",
                            "f.json", error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->level.heroName, HeroName::Tumbo);
  EXPECT_EQ(f->machine.bpm, 90);
  EXPECT_EQ(f->machine.loopRepetitionLimit, 1);
  EXPECT_TRUE(f->machine.lowPattern[0]);
  // The file leaves highPattern out, and it is filled with false to the same length of 8.
  EXPECT_EQ(f->machine.highPattern, std::vector<bool>(8, false));

  // A level fault reads as in the table, with "level" as the record's name. The highPattern case
  // gives no notesPerBeat, yet 8 entries are demanded for 4 beats, so the default is 2 notes per
  // beat.
  const std::pair<const char*, const char*> bad[] = {
      {"{", "f.json: not valid JSON"},
      {R"({"machine":{}})", "f.json: must be an object with a \"level\" record (and optional \"machine\" values)"},
      {R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":0,"beatsPerPattern":4,"toleranceScale":1}})",
       "f.json: record level: field timeScale must be greater than 0 (got 0)"},
      {R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":1,"beatsPerPattern":4,"toleranceScale":1},"machine":{"bpm":0}})",
       "f.json: record machine: field bpm must be from 1 to 600 (got 0)"},
      {R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":1,"beatsPerPattern":4,"toleranceScale":1},"machine":{"notesPerBeat":1000000}})",
       "f.json: record machine: field notesPerBeat must be from 1 to 16 (got 1000000)"},
      {R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":1,"beatsPerPattern":4,"toleranceScale":1},"machine":{"highPattern":[true]}})",
       "f.json: record machine: field highPattern must have notesPerBeat x beatsPerPattern = 8 entries (got 1)"},
      {R"({"level":{"heroName":"Tumbo","difficulty":"Easy","patternLimit":3,"timeScale":1,"beatsPerPattern":4,"toleranceScale":1},"extra":1})",
       "f.json: field extra is not a known field"},
  };
  for (auto [text, message] : bad) {
    error.clear();
    EXPECT_FALSE(LevelFile::Parse(text, "f.json", error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(SimulatorFiles, AnInputScriptListsTimesAndTypes) {
  std::string error;
  // The second time is a whole number, which is accepted as seconds just like 4.7.
  auto s = ParseSimInputs(R"([{"time":4.7,"type":"High"},{"time":5,"type":"Low"}])", "i.json", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->size(), 2u);
  EXPECT_EQ((*s)[0].time, 4.7);
  EXPECT_EQ((*s)[1].type, UserInputType::Low);
  // Entries are counted from 0, so a fault in the second is reported as entry 1. None is a proper
  // UserInputType but not something a player can press, so a script may not use it.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"time":1})", "i.json: must be a JSON list like [{\"time\":4.7,\"type\":\"High\"}]"},
      {R"([{"time":-1,"type":"High"}])", "i.json: entry 0: field time must be a number of seconds, at least 0"},
      {R"([{"time":1,"type":"High"},{"time":1,"type":"None"}])", "i.json: entry 1: field type must be High or Low"},
      {R"([{"time":1,"type":"High","key":"Left"}])", "i.json: entry 0: field key is not a known field"},
  };
  for (auto [text, message] : bad) {
    error.clear();
    EXPECT_FALSE(ParseSimInputs(text, "i.json", error)) << text;
    EXPECT_EQ(error, message);
  }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LevelStart : public LevelFixture {};

TEST_F(LevelStart, WithoutAChosenLevelTheTestLevelPlays) {
  LogCapture log;
  // The scene is loaded directly instead of through StartLevel, so no level has been chosen and
  // the scene must fall back on its testedLevelSO and store it in AppState.
  SceneManager::SetBuildList({{"Level", [] { LevelScene::Build(); }}});
  SceneManager::LoadSceneNow("Level");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Testing LevelSO"));
  ASSERT_TRUE(AppState::levelSO);
  EXPECT_EQ(*AppState::levelSO, level().testedLevelSO);
  EXPECT_EQ(level().testedLevelSO.heroName, HeroName::Kirra);
  // The machine and hero are checked after one frame has run with the fallback level.
  backend->StepFrame();
  EXPECT_EQ(machine().patternLimit, level().testedLevelSO.patternLimit);
  EXPECT_EQ(Hero::Instance->heroName, HeroName::Kirra);
}

TEST_F(LevelStart, TheFirstLevelWaitsForTheHelpSpeech) {
  // Registered before the level starts, since the clip's length sets the delay: a start at 20.0
  // plus 3.25 s of speech puts the first Click at 23.25.
  Resources::RegisterClip("Sounds/HelpDesktop", 3.25f);
  StartLevel(MakeLevel(HeroName::Tumbo, LevelDifficulty::Easy), {}, 20.0);
  RunUntil(30.0);
  auto phases = Events("phase");
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases[0]["phase"], "Click");
  EXPECT_EQ(phases[0]["t"].get<double>(), 23.25);
  bool help = false;
  // The speech must begin at the start time itself, not when the machine does; the recorded clip
  // name has no folder.
  for (const auto& p : backend->plays()) help = help || (p.source == "speech" && p.clip == "HelpDesktop" && p.time == 20.0);
  EXPECT_TRUE(help);
  // Any other level waits half a second.
  Restart();
  // Same hero, next difficulty: 20.0 plus 0.5 gives 20.5. Reading event 0 relies on Restart having
  // dropped the first run's events.
  StartLevel(MakeLevel(HeroName::Tumbo, LevelDifficulty::Medium), {}, 20.0);
  RunUntil(21.0);
  EXPECT_EQ(Events("phase")[0]["t"].get<double>(), 20.5);
}

}  // namespace
}  // namespace hopsa::test
