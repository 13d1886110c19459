#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The judgement display: the message on a green (hit) or red panel, with a
// picture beside it that says the same without reading (a star for a hit, a
// clock for the wrong moment, a tapping finger for no press, the swapped bird
// and drum for the wrong key), all fading.
class Result : public Component {
 public:
  static inline Ref<Result> Instance;
  Ref<GameObject> imageGO;
  Ref<Image> image;
  Ref<GameObject> textGO;
  Ref<Text> text;
  Ref<Image> picture;
  const Sprite* hitPicture = nullptr;
  const Sprite* timePicture = nullptr;
  const Sprite* missedPicture = nullptr;
  const Sprite* wrongKeyPicture = nullptr;
  // Dark enough for white text at over 4.5:1.
  Color hitColor = Color(0.05f, 0.45f, 0.15f, 1);
  Color wrongColor = Color(0.75f, 0.08f, 0.08f, 1);
  SequenceRef imageSequence;
  SequenceRef textSequence;
  SequenceRef pictureSequence;

  void Play(bool correct, const std::string& message);
  // The picture of a judgement message (null for a text it does not know).
  const Sprite* PictureOf(bool correct, std::string_view message) const;
  void Awake() override;
};

}  // namespace hopsa
