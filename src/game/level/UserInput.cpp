#include "game/level/UserInput.h"

#include "engine/Input.h"
#include "engine/Trace.h"
#include "game/level/Hero.h"
#include "game/level/InputAlert.h"
#include "game/level/Machine.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

void UserInput::Awake() { Instance = this; }
void UserInput::Start() { inputType = Type::None; }

bool UserInput::HeroHopping() {
  Hero* hero = Hero::Instance.get();
  return hero && hero->hopping();
}

void UserInput::HighPointerDown() {
  if (Active)
    inputType = Type::High;
  else if (HeroHopping())
    hopInput_ = Type::High;
}
void UserInput::LowPointerDown() {
  if (Active)
    inputType = Type::Low;
  else if (HeroHopping())
    hopInput_ = Type::Low;
}

void UserInput::Update() {
  if (!Active) {
    // During a hop the press of the next note may come early, inside its
    // window: that press is judged; any other press is ignored.
    Type press = hopInput_;
    hopInput_ = Type::None;
    if (!HeroHopping()) return;  // a pending pointer input stays pending
    if (Input::GetKeyDown(Key::Left)) press = Type::High;
    if (Input::GetKeyDown(Key::Right)) press = Type::Low;
    if (press == Type::None) return;
    Machine* machine = Machine::Instance.get();
    if (machine) machine->OpenDueWindows();
    if (machine && machine->UnjudgedWindowOpen()) {
      Pass(press);
    } else if (Trace::Enabled()) {
      Trace::Event("ignored").Str("type", EnumName(press)).Emit();
    }
    return;
  }
  hopInput_ = Type::None;
  // A key replaces a pointer input; right wins when both keys go down together.
  if (Input::GetKeyDown(Key::Left)) inputType = Type::High;
  if (Input::GetKeyDown(Key::Right)) inputType = Type::Low;
  if (inputType == Type::None) return;
  Pass(inputType);
  inputType = Type::None;
}

void UserInput::Pass(Type press) {
  Machine* machine = Machine::Instance.get();
  if (!machine) return;
  // The press meets the windows as of this frame's clock, whichever of the
  // machine and the input steps runs first in the frame.
  machine->OpenDueWindows();
  if (machine->retardBlock || machine->autoPlay) {
    if (Trace::Enabled()) Trace::Event("refused").Str("type", EnumName(press)).Emit();
    if (InputAlert* alert = InputAlert::Instance.get()) alert->Show();
    return;
  }
  if (Trace::Enabled()) Trace::Event("input").Str("type", EnumName(press)).Emit();
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayInputSound(AudioPlayer::SoundTypeOf(press));
  machine->Input(press);
}

}  // namespace hopsa
