#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The alert for an input refused during the count-in or a machine tact: the
// text, a listening ear beside it and a soft sound. Each showing stays two
// seconds, then fades over one machine tick; a new showing replaces the
// pending fade of the one before.
class InputAlert : public Component {
 public:
  static inline Ref<InputAlert> Instance;
  Ref<Text> text;
  Ref<Image> picture;  // shown and faded with the text

  void Show();
  void SetTransparent();
  void SetVisible();
  void Awake() override;
  void Start() override;

 private:
  TweenRef fade_;         // the pending fade of the latest showing
  TweenRef pictureFade_;  // and its picture's
};

}  // namespace hopsa
