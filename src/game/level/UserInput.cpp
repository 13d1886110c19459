#include "game/level/UserInput.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "game/level/Hero.h"
#include "game/level/InputAlert.h"
#include "game/level/Machine.h"
#include "game/options/PlayerOptions.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

namespace {
// The press of one input this frame: its key or its button (the earlier of
// the two when both went down).
bool Pressed(Key key, Key button, double& time) {
  const bool k = Input::GetKeyDown(key), b = Input::GetKeyDown(button);
  if (k && b)
    time = std::min(Input::GetKeyDownTime(key), Input::GetKeyDownTime(button));
  else if (k)
    time = Input::GetKeyDownTime(key);
  else if (b)
    time = Input::GetKeyDownTime(button);
  return k || b;
}

// This frame's bound presses into `press`/`time`; low wins when both inputs go down together.
void ReadBindings(UserInputType& press, double& time) {
  const PlayerOptions& o = PlayerOptions::Current();
  double t = 0;
  if (Pressed(o.highKey, o.highButton, t)) {
    press = UserInputType::High;
    time = t;
  }
  if (Pressed(o.lowKey, o.lowButton, t)) {
    press = UserInputType::Low;
    time = t;
  }
}
}  // namespace

void UserInput::Awake() { Instance = this; }
void UserInput::Start() { inputType = Type::None; }

bool UserInput::HeroHopping() {
  Hero* hero = Hero::Instance.get();
  return hero && hero->hopping();
}

void UserInput::HighPointerDown() {
  if (Active) {
    inputType = Type::High;
    pressTime = Input::GetPointerDownTime();
  } else if (HeroHopping()) {
    hopInput_ = Type::High;
    hopInputTime_ = Input::GetPointerDownTime();
  }
}
void UserInput::LowPointerDown() {
  if (Active) {
    inputType = Type::Low;
    pressTime = Input::GetPointerDownTime();
  } else if (HeroHopping()) {
    hopInput_ = Type::Low;
    hopInputTime_ = Input::GetPointerDownTime();
  }
}

void UserInput::Update() { Collect(); }

void UserInput::Collect() {
  if (collectedFrame_ == Time::frameCount) return;
  collectedFrame_ = Time::frameCount;
  if (!Active) {
    // During a hop the press of the next note may come early, inside its
    // window: that press is judged; any other press is ignored.
    Type press = hopInput_;
    double time = hopInputTime_;
    hopInput_ = Type::None;
    if (!HeroHopping()) return;  // a pending pointer input stays pending
    ReadBindings(press, time);
    if (press == Type::None) return;
    Machine* machine = Machine::Instance.get();
    if (machine) machine->OpenDueWindows(time);
    if (machine && machine->UnjudgedWindowOpen()) {
      Pass(press, time);
    } else if (Trace::Enabled()) {
      Trace::Event("ignored").Str("type", EnumName(press)).Emit();
    }
    return;
  }
  hopInput_ = Type::None;
  // A key or button replaces a pointer input.
  ReadBindings(inputType, pressTime);
  if (inputType == Type::None) return;
  Pass(inputType, pressTime);
  inputType = Type::None;
}

void UserInput::Pass(Type press, double time) {
  Machine* machine = Machine::Instance.get();
  if (!machine) return;
  // The press meets the windows as of its time (this frame's clock unless
  // judging by timestamp), whichever of the machine and the input steps runs
  // first in the frame.
  machine->OpenDueWindows(time);
  // Judging by timestamp, the trace also tells when the press was pressed.
  const bool stamped = Machine::JudgingByTimestamp();
  if (machine->retardBlock || machine->autoPlay) {
    if (Trace::Enabled()) {
      auto e = Trace::Event("refused");
      e.Str("type", EnumName(press));
      if (stamped) e.Num("pressed", time);
      e.Emit();
    }
    if (InputAlert* alert = InputAlert::Instance.get()) alert->Show();
    return;
  }
  if (Trace::Enabled()) {
    auto e = Trace::Event("input");
    e.Str("type", EnumName(press));
    if (stamped) e.Num("pressed", time);
    e.Emit();
  }
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayInputSound(AudioPlayer::SoundTypeOf(press));
  machine->Input(press, time);
}

}  // namespace hopsa
