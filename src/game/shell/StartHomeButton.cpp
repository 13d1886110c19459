#include "game/shell/StartHomeButton.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "game/shell/AppController.h"
#include "game/shell/AudioPlayer.h"

namespace hopsa {

void StartHomeButton::Click() { StartHome(); }

void StartHomeButton::StartHome() {
  if (AppController* app = AppController::Instance.get())
    app->StartHome();
  else
    Log::Error("No AppController: the home screen cannot load");
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayFx(AudioPlayer::SoundType::ButtonClick);
}

void StartHomeButton::Update() {
  if (Input::GetKeyDown(Key::Escape)) StartHome();
}

}  // namespace hopsa
