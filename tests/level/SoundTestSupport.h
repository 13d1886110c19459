#pragma once
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/SoundLibrarySO.h"

namespace hopsa::test {

// The game's sound output as the tests lay it out: an "AudioPlayer" object
// with a looping "music" source on a 30 s test clip and the default library.
inline AudioPlayer& MakeTestAudioPlayer(float musicVolume = 1, float metronomeVolume = 0.7f) {
  GameObject& o = GameObject::Create("AudioPlayer");
  o.AddComponent<AudioSource>([musicVolume](AudioSource& s) {
    s.sourceName = "music";
    s.clip = Resources::RegisterClip("Test/Music", 30);
    s.loop = true;
    s.volume = musicVolume;
  });
  return o.AddComponent<AudioPlayer>([metronomeVolume](AudioPlayer& a) {
    a.library = SoundLibrarySO::Default();
    a.metronomeVolume = metronomeVolume;
  });
}

}  // namespace hopsa::test
