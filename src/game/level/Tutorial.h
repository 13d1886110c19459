#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace hopsa {

class Fader;

// The two input hints (left = high, right = low), shown after the first count-in.
class Tutorial : public Component {
 public:
  static inline Ref<Tutorial> Instance;
  Ref<GameObject> left;   // authored
  Ref<GameObject> right;  // authored

  void SetTransparent();
  void FadeIn(float delay);
  void SetTransparentAndFadeIn(float delay);
  void FadeOut();
  void Awake() override;

 private:
  template <class F>
  void Each(F&& f);
};

}  // namespace hopsa
