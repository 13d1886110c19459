#pragma once
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "game/level/NoteConfig.h"

namespace hopsa {

// The two note lanes: the machine's and the player's.
class Notes : public Component {
 public:
  static inline Ref<Notes> Instance;
  Ref<GameObject> automatParent;  // authored: the machine's lane
  Ref<GameObject> humanParent;    // authored: the player's lane
  // Authored: builds one note object (with a Note component) under the given lane.
  std::function<GameObject&(GameObject& lane)> noteTemplate;
  float speed = 4;  // scene units per second at timeScale 1
  // Authored: a dark picture; in the high-contrast look it lies behind each
  // lane as a band kPlateWidth x kPlateHeight units, so notes stand on a calm
  // dark plate whatever the background.
  const Sprite* contrastPlate = nullptr;
  static constexpr float kPlateWidth = 26;  // twice the 16:9 view, for any widened view
  static constexpr float kPlateHeight = 1.3f;

  void NewNote(const std::shared_ptr<NoteConfig>& config, bool automat);
  void Clear();
  void Awake() override;
  void Start() override;
};

}  // namespace hopsa
