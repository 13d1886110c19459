#include "template/presentation/Jingle.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"

namespace hopsa::animation {

void Jingle::Awake() {
  animator_ = gameObject().GetComponentInChildren<Animator>();
  audioSource_ = gameObject().GetComponentInChildren<AudioSource>();
  Time::timeScale = 1;
}

void Jingle::Start() {
  // There is no editor runtime: DEFAULT plays wherever the game runs.
  const bool plays = playback != Playback::DISABLED;
  if (plays)
    Invoke(0.1, [this] { PlayAfterDelay(); });
  else
    LoadNextScene();

  // An end event of an animator on this very object ends the jingle; one on
  // a child object goes through its JingleAnimation.
  if (Animator* a = animator_.get(); a && &a->gameObject() == &gameObject())
    a->onStateEnd = [ref = Ref<Jingle>(this)](const std::string& state) {
      if (state == "Jingle" && ref) ref->JingleComplete_AnimCallback();
    };
}

void Jingle::PlayAfterDelay() {
  if (Animator* a = animator_.get()) a->Play("Jingle", 0);
  if (AudioSource* s = audioSource_.get()) s->Play();
}

void Jingle::Update() {
  // A lifted first touch skips everywhere: a phone's browser page and a
  // desktop touch screen deliver taps as touches, not as clicks.
  const bool tapped = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
  if (Application::isMobilePlatform()) {
    if (tapped) StopAnimation();
  } else if (tapped || Input::GetMouseButtonUp(0) || Input::GetKeyUp(Key::Space)) {
    StopAnimation();
  }
}

void Jingle::StopAnimation() {
  CancelInvoke();
  if (AudioSource* s = audioSource_.get()) s->Stop();
  if (Animator* a = animator_.get()) a->Stop();
  LoadNextScene();
}

void Jingle::LoadNextScene() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1); }

}  // namespace hopsa::animation
