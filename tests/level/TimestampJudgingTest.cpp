// Judging by a press's own time, the audio offset, and the player's bindings
// (keys and gamepad buttons), on the manual clock (64 frames per second).
#include <cmath>
#include <tuple>

#include "LevelTestSupport.h"
#include "engine/MemoryPreferences.h"
#include "game/options/PlayerOptions.h"

namespace hopsa::test {
namespace {

constexpr double kFrame = 1 / LevelFixture::kFps;

class TimestampJudging : public LevelFixture {
 public:
  void TearDown() override {
    LevelFixture::TearDown();
    Services::ResetToDefaults();
    PlayerOptions::Reload();
  }
  static void Use(bool byTimestamp, float audioOffsetMs = 0) {
    PlayerOptions o;
    o.judgeByTimestamp = byTimestamp;
    o.audioOffsetMs = audioOffsetMs;
    PlayerOptions::Apply(o);
  }
  // The non-rest notes of tact 1 (the first player tact).
  std::vector<std::shared_ptr<NoteConfig>> PlayerNotes() {
    std::vector<std::shared_ptr<NoteConfig>> out;
    for (size_t i = 8; i < 16 && i < machine().noteList.size(); ++i)
      if (machine().noteList[i]->InputType != UserInputType::None) out.push_back(machine().noteList[i]);
    return out;
  }
  static Key KeyOf(UserInputType t) { return t == UserInputType::High ? Key::Left : Key::Right; }
  // A press delivered in the first frame at or after `deliver`, stamped `stamp`.
  void StampedPress(double deliver, double stamp, UserInputType t) { backend->KeyPress(deliver, KeyOf(t), stamp); }
  // The clock of the last frame before `t` and of the first at or after it.
  static double FrameBefore(double t) { return std::ceil(t / kFrame - 1) * kFrame; }
  static double FrameFrom(double t) { return std::ceil(t / kFrame) * kFrame; }
};

// A press between two frames: with timestamps its own time decides, in
// either direction; by the frame's clock the delivering frame decides.
TEST_F(TimestampJudging, APressIsJudgedAtItsStampNotItsFrame) {
  const std::vector<std::string> kHit{"HIT"};
  const std::vector<std::string> kLate{"input interval missed", "input not in tolerance interval"};
  struct Case {
    const char* name;
    bool byTimestamp;
    double stampFromEnd;  // the press's time, from the window's end
    bool deliverInside;   // delivered in the last frame before the end (else the first frame after the stamp)
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"4 ms late, delivered in the next frame: a miss", true, 0.004, false, kLate},
      {"4 ms late, delivered while the frame is inside: a miss", true, 0.004, true, kLate},
      {"by frame, 4 ms late but delivered inside: a hit", false, 0.004, true, kHit},
      {"4 ms inside, delivered after the window closed: a hit", true, -0.004, false, kHit},
      {"by frame, 4 ms inside but delivered after the close: a miss", false, -0.004, false, kLate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Use(c.byTimestamp);
    StartLevel(KirraLevel());
    RunUntil(10.0);
    const NoteConfig& n = *PlayerNotes()[0];
    const double stamp = n.End + c.stampFromEnd;
    // Delivered at a frame whose clock is exactly the window's end in the "after" cases (End is on the grid).
    const double deliver = c.deliverInside ? FrameBefore(n.End) : FrameFrom(std::max(stamp, n.End));
    ASSERT_EQ(c.deliverInside, deliver < n.End);
    StampedPress(deliver, stamp, n.InputType);
    RunUntil(n.End + 0.1);
    EXPECT_EQ(Judgements(), c.messages);
    EXPECT_EQ(LivesLeft(), c.messages == kHit ? 3 : 2);
    EXPECT_EQ(n.Completed, c.messages == kHit);
  }
}

// By default a backend that stamps its events judges at the stamps: a press
// 4 ms inside its window whose frame comes only after the window closed is a
// hit. A backend without stamps (a headless script without them) judges by
// frame as before, and a player's stored choice wins either way.
TEST_F(TimestampJudging, ByDefaultAStampingBackendJudgesAtTheStamp) {
  struct Case {
    const char* name;
    bool stampedInput;  // the backend stamps its events
    int stored;         // the player's stored judgeByTimestamp (-1: never chosen)
    bool hit;
  };
  const Case cases[] = {
      {"stamping backend, nothing chosen: at the stamp", true, -1, true},
      {"no stamps, nothing chosen: by frame", false, -1, false},
      {"stamping backend, frame judging chosen", true, 0, false},
      {"no stamps, timestamp judging chosen", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Services::SetPreferences(std::make_shared<MemoryPreferences>());
    if (c.stored >= 0) Services::Preferences().SetInt("judgeByTimestamp", c.stored);
    PlayerOptions::SetStampedInput(c.stampedInput);
    StartLevel(KirraLevel());
    RunUntil(10.0);
    const NoteConfig& n = *PlayerNotes()[0];
    const double stamp = n.End - 0.004;
    StampedPress(FrameFrom(n.End), stamp, n.InputType);
    RunUntil(n.End + 0.1);
    EXPECT_EQ(n.Completed, c.hit);
    EXPECT_EQ(LivesLeft(), c.hit ? 3 : 2);
    PlayerOptions::SetStampedInput(false);
  }
}

// The audio offset moves every window of a tact by the same amount, opening
// and closing, judging by timestamp or by frame.
TEST_F(TimestampJudging, TheAudioOffsetShiftsEveryWindow) {
  constexpr float kOffsetMs = 40;
  constexpr double kOffset = kOffsetMs / 1000.0;
  struct Edge {
    const char* name;
    bool byTimestamp;
    bool opening;      // at the window's start, else at its end
    bool inside;       // the press falls inside the shifted window
  };
  const Edge edges[] = {
      {"stamp 2 ms before the shifted start", true, true, false},
      {"stamp 2 ms after the shifted start", true, true, true},
      {"stamp 2 ms before the shifted end", true, false, true},
      {"stamp 2 ms after the shifted end", true, false, false},
      {"frame before the shifted start (inside the unshifted window)", false, true, false},
      {"first frame at the shifted start", false, true, true},
      {"last frame before the shifted end (past the unshifted end)", false, false, true},
      {"first frame at the shifted end", false, false, false},
  };
  // How many notes the pattern has is known after the first start.
  Use(false, kOffsetMs);
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const size_t count = PlayerNotes().size();
  ASSERT_GE(count, 2u);
  for (size_t which = 0; which < count; ++which) {
    for (const auto& e : edges) {
      SCOPED_TRACE(testing::Message() << "note " << which << ": " << e.name);
      Restart();
      Use(e.byTimestamp, kOffsetMs);
      StartLevel(KirraLevel());
      RunUntil(10.0);
      auto notes = PlayerNotes();
      ASSERT_EQ(notes.size(), count);
      // The notes before are hit at their sound (inside the shifted windows).
      for (size_t k = 0; k < which; ++k) backend->KeyPress(notes[k]->PlayTime + kOffset, KeyOf(notes[k]->InputType));
      const NoteConfig& n = *notes[which];
      const double edge = (e.opening ? n.Start : n.End) + kOffset;
      if (e.byTimestamp) {
        const double stamp = edge + ((e.opening == e.inside) ? 0.002 : -0.002);
        StampedPress(FrameFrom(stamp), stamp, n.InputType);
      } else {
        // The frame grid is finer than the offset: the frame named lies on the other side of the unshifted edge.
        const double at = (e.opening == e.inside) ? FrameFrom(edge) : FrameBefore(edge);
        ASSERT_EQ(e.opening ? at >= n.Start : at >= n.End, true);
        backend->KeyPress(at, KeyOf(n.InputType));
      }
      RunUntil(n.End + kOffset + 0.05);
      for (size_t k = 0; k < which; ++k) EXPECT_TRUE(notes[k]->Completed) << "note " << k;
      EXPECT_EQ(n.Completed, e.inside);
    }
  }
}

// The windows run offset from the machine's sounds (by more than half a tick
// here, so the note index is a tick behind or ahead of the sounding tick);
// the sounds themselves (automat notes, metronome) keep their times and clips.
TEST_F(TimestampJudging, TheMachinesSoundsDoNotMoveWithTheOffset) {
  auto sounds = [this](float offsetMs) {
    Restart();
    Use(false, offsetMs);
    StartLevel(KirraLevel());
    RunUntil(13.9);  // the count-in and the machine's tact; nobody plays
    std::vector<std::tuple<double, std::string>> out;
    for (const auto& p : backend->plays())
      if (p.source == "beat") out.emplace_back(p.time, p.clip);
    return out;
  };
  const auto reference = sounds(0);
  ASSERT_GE(reference.size(), 10u);  // 4 count-in clicks, 4 beats, the notes
  EXPECT_EQ(sounds(200), reference);
  EXPECT_EQ(sounds(-200), reference);
}

// The two inputs answer the player's bound key and button; unbound keys do nothing.
TEST_F(TimestampJudging, BoundKeysAndButtonsDriveTheInputs) {
  struct Case {
    const char* name;
    bool remap;
    Key high, low;  // pressed for high and low notes
    bool hits;
  };
  const Case cases[] = {
      {"default arrows", false, Key::Left, Key::Right, true},
      {"default pad buttons", false, Key::PadX, Key::PadB, true},
      {"remapped keys", true, Key::A, Key::D, true},
      {"remapped pad buttons", true, Key::PadY, Key::PadA, true},
      {"arrows after remapping", true, Key::Left, Key::Right, false},
      {"old pad buttons after remapping", true, Key::PadX, Key::PadB, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    PlayerOptions o;
    if (c.remap) {
      o.highKey = Key::A;
      o.lowKey = Key::D;
      o.highButton = Key::PadY;
      o.lowButton = Key::PadA;
    }
    PlayerOptions::Apply(o);
    StartLevel(KirraLevel());
    RunUntil(10.0);
    auto notes = PlayerNotes();
    for (const auto& n : notes) backend->KeyPress(n->PlayTime, n->InputType == UserInputType::High ? c.high : c.low);
    RunUntil(notes.back()->End + 0.01);
    if (c.hits) {
      EXPECT_EQ(Judgements(), std::vector<std::string>(notes.size(), "HIT"));
      auto inputs = Events("input");
      ASSERT_EQ(inputs.size(), notes.size());
      for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(inputs[i]["type"], EnumName(notes[i]->InputType));
    } else {
      EXPECT_TRUE(Events("input").empty());
      EXPECT_EQ(Judgements(), std::vector<std::string>{"input interval missed"});
    }
  }
}

// A gamepad press's own time reaches the judging as a key's does.
TEST_F(TimestampJudging, AGamepadPressIsJudgedAtItsStamp) {
  Use(true);
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const NoteConfig& n = *PlayerNotes()[0];
  const Key button = n.InputType == UserInputType::High ? Key::PadX : Key::PadB;
  backend->KeyPress(n.End, button, n.End - 0.003);  // delivered as the window closes
  RunUntil(n.End + 0.1);
  EXPECT_EQ(Judgements(), std::vector<std::string>{"HIT"});
  EXPECT_TRUE(n.Completed);
}

}  // namespace
}  // namespace hopsa::test
