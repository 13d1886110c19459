/*
 * Shows the newest judgement: Play sets message, colours and picture at once, then fades them to
 * 0.3 alpha over a time scaled by the machine's current tick. Awake looks up the image and text
 * that were not already set; Play does nothing if either is still absent, while the picture is
 * optional.
 */
#include "game/level/Result.h"

#include "game/level/Machine.h"

namespace hopsa {

void Result::Awake() {
  Instance = this;
  if (!image)
    if (GameObject* g = imageGO.get()) image = g->GetComponent<Image>();
  if (!text)
    if (GameObject* g = textGO.get()) text = g->GetComponent<Text>();
}

void Result::Play(bool correct, const std::string& message) {
  Image* panel = image.get();
  Text* label = text.get();
  if (!panel || !label) return;
  label->text = message;
  // Assigning the whole colour also brings back the alpha that an earlier fade lowered.
  panel->color = correct ? hitColor : wrongColor;
  label->color = Color::White();
  Image* icon = picture.get();
  if (icon) {
    icon->sprite = PictureOf(correct, message);
    icon->color = Color::White();
  }
  const float d = 0.7f * Machine::CurrentTick();
  // Earlier sequences are left running: the newest fade wins as it runs last.
  imageSequence = Tweens::NewSequence();
  imageSequence->Append(Tweens::Handle(Tweens::Fade(*panel, 0.3f, d)));
  textSequence = Tweens::NewSequence();
  textSequence->Append(Tweens::Handle(Tweens::Fade(*label, 0.3f, d)));
  if (icon) {
    pictureSequence = Tweens::NewSequence();
    pictureSequence->Append(Tweens::Handle(Tweens::Fade(*icon, 0.3f, d)));
  }
}

// Compares the exact message text, so a caller that rewords a message gets timePicture instead;
// for a hit the message is ignored.
const Sprite* Result::PictureOf(bool correct, std::string_view message) const {
  if (correct) return hitPicture;
  if (message == "input interval missed") return missedPicture;
  if (message == "wrong input type") return wrongKeyPicture;
  return timePicture;  // outside every window, or again in a window already hit
}

}  // namespace hopsa
