#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "game/level/InputArea.h"

namespace hopsa {

// While the spoken help of the first level plays, each input area lights up
// from the moment the voice names it (the high one, then the low one) to the
// end of the help. The moments come with the help clips
// (Sounds/HelpCues.json: seconds into each help line); the help's own timing
// is untouched. Without the file nothing lights.
class HelpLights : public Component {
 public:
  static inline Ref<HelpLights> Instance;
  Ref<InputArea> high;
  Ref<InputArea> low;
  float litFill = 0.3f;        // alpha of the area's fill while lit
  float litOutline = 14;       // outline thickness while lit (design pixels)

  // The help `clip` starts now.
  void Begin(const AudioClip* clip);

  void Awake() override;
  void Update() override;

 private:
  struct Area {
    Color fill;
    float outline = 0;
    bool lit = false;
  };
  void Light(InputArea* area, Area& saved, bool on);
  bool running_ = false;
  double start_ = 0, end_ = 0;
  float highAt_ = 0, lowAt_ = 0;
  Area highSaved_, lowSaved_;
};

}  // namespace hopsa
