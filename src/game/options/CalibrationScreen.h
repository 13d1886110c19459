#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/options/Calibration.h"

namespace hopsa {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;

// The calibration screen's behaviour: the rounds, the taps (the bound keys and
// gamepad buttons of the two inputs, or a press anywhere on the screen) and
// the results, which it stores in PlayerOptions (audioOffsetMs,
// visualOffsetMs). The scene (scenes/CalibrationScene.h) lays it out and
// gives it what it asks of the game's sound output, which the options do not
// know.
class CalibrationScreen : public Component {
  HOPSA_TYPE(CalibrationScreen, Component)
 public:
  static constexpr const char* kScene = "Calibration";
  static constexpr double kBeat = 0.6;    // seconds between beats (100 per minute)
  static constexpr double kLeadIn = 1.2;  // from the start of a round to its first beat
  static constexpr double kFlash = 0.1;   // how long the mark stays lit
  static constexpr double kPause = 1.5;   // between the sound's round and the picture's

  enum class Phase { Idle, Audio, Pause, Visual };

  static constexpr Color kDotEmpty{1, 1, 1, 0.9f};  // a beat's dot before its tap
  static constexpr Color kDotFull{0.2f, 0.65f, 0.3f, 1};

  // Given by the scene: quiet the menu music for the rounds, and ask aloud
  // (the voice clip's resource path) to try again.
  std::function<void()> quietMusic;
  std::function<void(const char* voice)> askAgain;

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
