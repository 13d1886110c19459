#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {
class Animator;
class AudioSource;
}

namespace hopsa::animation {

// The intro: plays the portal's jingle animation (state "Jingle") with its
// sound once, 0.1 s after the intro scene starts, lets the player skip it
// (tap, click or Space, on release) and then loads the next scene in build
// order. It ends by whichever comes first: the animation's end, a skip, or its
// start when it does not play.
class Jingle : public Component {
  HOPSA_TYPE(Jingle, Component)
 public:
  enum class Playback : int32_t {
    DEFAULT = 0,   // play, except inside an editor
    DISABLED = 1,  // never play
    ALWAYS = 2,    // play, also inside an editor
  };

  Playback playback = Playback::DEFAULT;

  // The animation's end event on this object.
  void JingleComplete_AnimCallback() { StopAnimation(); }
  // Ends the jingle: no pending start, sound and animation stopped, next scene.
  void StopAnimation();

  void Awake() override;
  void Start() override;
  void Update() override;

  Animator* animator() const { return animator_.get(); }
  AudioSource* audioSource() const { return audioSource_.get(); }

 private:
  void PlayAfterDelay();
  void LoadNextScene();

  Ref<Animator> animator_;
  Ref<AudioSource> audioSource_;
};

}  // namespace hopsa::animation
