// The player's options: a round trip through the preference store, and a
// damaged store that changes nothing beyond the damaged value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/MemoryPreferences.h"
#include "engine/Services.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {
namespace {

TEST(PlayerOptions, DefaultsJudgeAsAlwaysAndRoundTripEveryValue) {
  MemoryPreferences empty;
  PlayerOptions d = PlayerOptions::Read(empty);
  EXPECT_FALSE(d.judgeByTimestamp);
  EXPECT_EQ(d.audioOffsetMs, 0);
  EXPECT_EQ(d.highKey, Key::Left);
  EXPECT_EQ(d.lowKey, Key::Right);

  PlayerOptions o;
  o.judgeByTimestamp = true;
  o.audioOffsetMs = 40;
  o.visualOffsetMs = -12.5f;
  o.highKey = Key::A;
  o.lowKey = Key::D;
  o.highButton = Key::PadLeftShoulder;
  o.lowButton = Key::PadRightShoulder;
  o.largerNotes = o.highContrast = o.reducedMotion = true;
  o.musicVolume = 0.25f;
  o.voiceVolume = 0.5f;
  o.effectsVolume = 0;
  MemoryPreferences prefs;
  o.Write(prefs);
  PlayerOptions r = PlayerOptions::Read(prefs);
  EXPECT_TRUE(r.judgeByTimestamp);
  EXPECT_EQ(r.audioOffsetMs, 40);
  EXPECT_EQ(r.visualOffsetMs, -12.5f);
  EXPECT_EQ(r.highKey, Key::A);
  EXPECT_EQ(r.lowKey, Key::D);
  EXPECT_EQ(r.highButton, Key::PadLeftShoulder);
  EXPECT_EQ(r.lowButton, Key::PadRightShoulder);
  EXPECT_TRUE(r.largerNotes && r.highContrast && r.reducedMotion);
  EXPECT_EQ(r.musicVolume, 0.25f);
  EXPECT_EQ(r.voiceVolume, 0.5f);
  EXPECT_EQ(r.effectsVolume, 0);
}

// Each damaged value is logged and read as its default; the good value
// stored beside it survives.
TEST(PlayerOptions, DamagedValuesFallBackOneByOne) {
  struct Case {
    const char* what;
    void (*damage)(MemoryPreferences&);
    const char* logged;
  };
  const Case cases[] = {
      {"offset out of range", [](MemoryPreferences& p) { p.SetFloat("audioOffsetMs", 900); },
       "audioOffsetMs is outside"},
      {"volume above one", [](MemoryPreferences& p) { p.SetFloat("musicVolume", 3); }, "musicVolume is outside"},
      {"flag neither 0 nor 1", [](MemoryPreferences& p) { p.SetInt("largerNotes", 7); }, "largerNotes is not 0 or 1"},
      {"unknown key name", [](MemoryPreferences& p) { p.SetString("highKey", "Banana"); }, "highKey names no key"},
      {"a button where a key belongs", [](MemoryPreferences& p) { p.SetString("lowKey", "PadA"); },
       "lowKey names no key"},
      {"a key where a button belongs", [](MemoryPreferences& p) { p.SetString("highButton", "Space"); },
       "highButton names no gamepad button"},
      {"both inputs on one key",
       [](MemoryPreferences& p) {
         p.SetString("highKey", "Space");
         p.SetString("lowKey", "Space");
       },
       "name the same key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPreferences prefs;
    prefs.SetFloat("voiceVolume", 0.5f);  // a good neighbour
    c.damage(prefs);
    LogCapture log;
    PlayerOptions r = PlayerOptions::Read(prefs);
    EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    PlayerOptions d;
    EXPECT_EQ(r.audioOffsetMs, d.audioOffsetMs);
    EXPECT_EQ(r.musicVolume, d.musicVolume);
    EXPECT_EQ(r.largerNotes, d.largerNotes);
    EXPECT_EQ(r.highKey, d.highKey);
    EXPECT_EQ(r.lowKey, d.lowKey);
    EXPECT_EQ(r.highButton, d.highButton);
    EXPECT_EQ(r.voiceVolume, 0.5f);
  }
}

// Options given as text (a command line's NAME=VALUE) are stored in the kind
// they are read in; a name that is no option or a value of the wrong kind is
// refused and stores nothing.
TEST(PlayerOptions, StoreTextTakesEachOptionInItsKind) {
  MemoryPreferences prefs;
  EXPECT_TRUE(PlayerOptions::StoreText(prefs, "largerNotes", "1"));
  EXPECT_TRUE(PlayerOptions::StoreText(prefs, "visualOffsetMs", "-12.5"));
  EXPECT_TRUE(PlayerOptions::StoreText(prefs, "highKey", "A"));
  EXPECT_TRUE(PlayerOptions::StoreText(prefs, "lowButton", "PadY"));
  const PlayerOptions r = PlayerOptions::Read(prefs);
  EXPECT_TRUE(r.largerNotes);
  EXPECT_EQ(r.visualOffsetMs, -12.5f);
  EXPECT_EQ(r.highKey, Key::A);
  EXPECT_EQ(r.lowButton, Key::PadY);

  const std::pair<const char*, const char*> refused[] = {
      {"loudness", "1"}, {"largerNotes", "yes"}, {"musicVolume", ""}, {"audioOffsetMs", "40ms"}, {"highKey", ""}};
  for (const auto& [name, value] : refused) {
    MemoryPreferences empty;
    EXPECT_FALSE(PlayerOptions::StoreText(empty, name, value)) << name << "=" << value;
    EXPECT_TRUE(empty.values().empty()) << name << "=" << value;
  }
}

// Apply makes the options current and stores them; the system's wish for
// reduced motion is the default only until the player has chosen.
TEST(PlayerOptions, ApplyStoresAndSystemMotionIsOnlyADefault) {
  auto prefs = std::make_shared<MemoryPreferences>();
  Services::SetPreferences(prefs);
  PlayerOptions::SetSystemReducedMotion(true);
  EXPECT_TRUE(PlayerOptions::Current().reducedMotion);

  PlayerOptions o = PlayerOptions::Current();
  o.reducedMotion = false;
  o.effectsVolume = 0.75f;
  PlayerOptions::Apply(o);
  EXPECT_FALSE(PlayerOptions::Current().reducedMotion);
  PlayerOptions::Reload();
  EXPECT_FALSE(PlayerOptions::Current().reducedMotion);  // the player's choice, read back
  EXPECT_EQ(PlayerOptions::Current().effectsVolume, 0.75f);

  PlayerOptions::SetSystemReducedMotion(false);
  Services::SetPreferences(std::make_shared<MemoryPreferences>());
  PlayerOptions::Reload();
}

}  // namespace
}  // namespace hopsa
