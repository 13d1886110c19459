#pragma once
#include <vector>

#include "engine/Audio.h"

namespace hopsa {

// Clips played through Web Audio: each voice is a buffer source with its own
// gain, all through one master gain node. The audio context is made with
// latencyHint "interactive" and resumed by the page's first key, click or
// touch (browsers keep it silent until then). A clip's sound is fetched and
// decoded when the clip is first played (or announced with Prepare); a play
// asked for before it is decoded is left out.
class WebAudioDevice : public IAudioDevice {
 public:
  bool ok() const;
  // Starts loading the clip's sound so that its first play is in time.
  void Prepare(const AudioClip& clip);

  int Play(const AudioClip& clip, float volume, bool loop) override;
  // Web Audio's start(when): the delay from the frame's engine time to the
  // due time is kept on the audio clock, so the beat does not follow the
  // frames. The start sample is not reported (the context's own clock).
  ScheduledStart PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) override;
  // One render quantum of Web Audio at 48 kHz.
  double MixAhead() const override { return 128.0 / 48000.0; }
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;

  // What the browser reports as the delay from a start to the speaker (s).
  double OutputLatency() const override;

 private:
  std::vector<char> known_;  // by clip id: the JS side knows its sound
};

}  // namespace hopsa
