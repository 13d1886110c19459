#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The judgement display: the message on a green (hit) or red panel, fading.
class Result : public Component {
 public:
  static inline Ref<Result> Instance;
  Ref<GameObject> imageGO;
  Ref<Image> image;
  Ref<GameObject> textGO;
  Ref<Text> text;
  SequenceRef imageSequence;
  SequenceRef textSequence;

  void Play(bool correct, const std::string& message);
  void Awake() override;
};

}  // namespace hopsa
