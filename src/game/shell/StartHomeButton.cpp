/*
 * Takes the player back to the home scene on a click or a press of Escape, both through StartHome,
 * which also sounds the click.
 */
#include "game/shell/StartHomeButton.h"

#include "engine/Input.h"
#include "game/shell/AppController.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

void StartHomeButton::Click() { StartHome(); }

void StartHomeButton::StartHome() {
  AppController::StartHome();
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayFx(AudioPlayer::SoundType::ButtonClick);
}

void StartHomeButton::Update() {
  if (Input::GetKeyDown(Key::Escape)) StartHome();
}

}  // namespace hopsa
