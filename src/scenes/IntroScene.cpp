#include "scenes/IntroScene.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "scenes/GameScenes.h"
#include "template/presentation/Jingle.h"
#include "template/presentation/JingleAnimation.h"
#include "template/presentation/ResizeView.h"
#include "template/portal/ZubrakStartup.h"

namespace hopsa {

void BuildIntroScene() {
  // The logo spans the 16:9 design width: on narrower screens (a phone held
  // upright) the view grows in height instead of cutting the logo's ends.
  scene_parts::Camera(Color::White()).AddComponent<ResizeView>();
  // Tells the page the game is ready, and takes its mute until the bootstrap exists.
  GameObject::Create("ZubrakStartup").AddComponent<ZubrakStartup>();
  // The jingle looks for its animator and sound among its children when it
  // wakes, so the animated child is laid out before the jingle is added.
  GameObject& jingle = GameObject::Create("Jingle");
  GameObject& logo = GameObject::Create("Logo", &jingle);
  logo.AddComponent<SpriteRenderer>();
  logo.AddComponent<Animator>([](Animator& a) { a.controller = "Jingle"; });
  logo.AddComponent<AudioSource>([](AudioSource& s) {
    s.clip = Resources::LoadClip("Sounds/Jingle");
    s.sourceName = "jingle";
    s.group = SoundGroup::Music;
  });
  jingle.AddComponent<animation::Jingle>(
      [](animation::Jingle& j) { j.playback = animation::Jingle::Playback::DEFAULT; });
  logo.AddComponent<animation::JingleAnimation>();
}

}  // namespace hopsa
