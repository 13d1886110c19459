#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/options/Calibration.h"

namespace hopsa {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;

// "Calibration": an adult and the child tap along with a steady beat, first
// a click they hear (the sound's delay to the ear), then a small flashing
// mark with no sound (the picture's delay to the eye). Each measured round
// is stored in PlayerOptions (audioOffsetMs, visualOffsetMs); a round whose
// taps spread too widely is refused with a spoken, friendly request to try
// again. Reachable from Home; leads on to the controls screen.
void BuildCalibrationScene();

// The screen's behaviour: the rounds, the taps (the bound keys and gamepad
// buttons of the two inputs, or a press anywhere on the screen) and the results.
class CalibrationScreen : public Component {
 public:
  static constexpr const char* kScene = "Calibration";
  static constexpr double kBeat = 0.6;    // seconds between beats (100 per minute)
  static constexpr double kLeadIn = 1.2;  // from the start of a round to its first beat
  static constexpr double kFlash = 0.1;   // how long the mark stays lit
  static constexpr double kPause = 1.5;   // between the sound's round and the picture's

  enum class Phase { Idle, Audio, Pause, Visual };

  // Laid out by the scene.
  Ref<Text> status;        // what to do, or what happened
  Ref<Text> audioValue;    // "+35 ms", or "+35 ms ±6" just after its round
  Ref<Text> visualValue;
  Ref<Button> startButton;
  Ref<GameObject> idleLayer;   // the values, the status and the buttons, hidden during a round
  Ref<GameObject> roundLayer;  // shown during a round: the tap area, the mark, the tap dots
  Ref<Text> roundText;
  Ref<GameObject> flashMark;
  std::vector<Ref<Image>> tapDots;

  Phase phase() const { return phase_; }
  // Both rounds, sound first.
  void StartRounds();
  // Both offsets back to 0.
  void ResetOffsets();
  // A tap pressed at `pressTime` on the engine clock (the tap area calls it
  // on a press; the keys are read in Update).
  void Tap(double pressTime);
  const calibration::Result& lastResult() const { return last_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BeginRound(Phase phase);
  void EndRound();
  void ShowValues();
  void ShowIdle();
  void ShowTaps();
  void Refuse(const std::string& text, const char* voice);

  Phase phase_ = Phase::Idle;
  calibration::Round round_;
  calibration::Result last_;
  // The spread of the round that measured each stored offset, while this
  // screen lives (a stored offset from an earlier visit shows without one).
  float audioSpreadMs_ = -1, visualSpreadMs_ = -1;
  double roundStart_ = 0;
  double phaseEnd_ = 0;
  int nextBeat_ = 0;
  double flashOffAt_ = -1;
  int taps_ = 0;
  bool cancelled_ = false;
  int listener_ = 0;
  Ref<AudioSource> clicks_;
  const AudioClip* click_ = nullptr;
};

}  // namespace hopsa
