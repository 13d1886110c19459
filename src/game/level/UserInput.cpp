#include "game/level/UserInput.h"

#include "engine/Input.h"
#include "engine/Trace.h"
#include "game/level/InputAlert.h"
#include "game/level/Machine.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

void UserInput::Awake() { Instance = this; }
void UserInput::Start() { inputType = Type::None; }

void UserInput::HighPointerDown() {
  if (Active) inputType = Type::High;
}
void UserInput::LowPointerDown() {
  if (Active) inputType = Type::Low;
}

void UserInput::Update() {
  if (!Active) return;  // a pending pointer input stays pending
  // A key replaces a pointer input; right wins when both keys go down together.
  if (Input::GetKeyDown(Key::Left)) inputType = Type::High;
  if (Input::GetKeyDown(Key::Right)) inputType = Type::Low;
  if (inputType == Type::None) return;

  Machine* machine = Machine::Instance.get();
  if (machine && (machine->retardBlock || machine->autoPlay)) {
    if (Trace::Enabled()) Trace::Event("refused").Str("type", EnumName(inputType)).Emit();
    if (InputAlert* alert = InputAlert::Instance.get()) alert->Show();
  } else if (machine) {
    if (Trace::Enabled()) Trace::Event("input").Str("type", EnumName(inputType)).Emit();
    if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayInputSound(AudioPlayer::SoundTypeOf(inputType));
    machine->Input(inputType);
  }
  inputType = Type::None;
}

}  // namespace hopsa
