#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {

// Owns the moves between the scenes and starts the progress and its
// persistence. One controller lives for the whole run: the first one created
// stays (across scene loads), a copy in a later scene removes itself at once.
// Every move first stops all running tweens without completing them, so no
// animation of the old scene calls back into a scene that is going away. The
// moves need no controller instance: a scene started on its own (the
// simulator, tests) makes the same moves.
class AppController : public Component {
 public:
  static inline Ref<AppController> Instance;

  static constexpr const char* kHome = "Home";
  static constexpr const char* kLevelSelect = "Level Select";
  static constexpr const char* kLevel = "Level";

  // Runs the level chosen in AppState::levelSO.
  static void StartLevel();
  // Back to the hero cards (after a level, and from the home play control);
  // starts the menu music.
  static void StartLevelSelect();
  // Back to the home screen; starts the menu music.
  static void StartHome();
  // Connects the level scene to the shell (LevelHost): the level reads the
  // best scores of AppState and reports its end to it, then asks for the way
  // back to Level Select. The level scene's layout calls it; calling it again
  // changes nothing.
  static void HostLevel();

  void Awake() override;
  void Start() override;

 private:
  bool duplicate_ = false;
};

}  // namespace hopsa
