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
  panel->color = correct ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
  label->color = Color::White();
  const float d = 0.7f * Machine::CurrentTick();
  // Earlier sequences are left running: the newest fade wins as it runs last.
  imageSequence = Tweens::NewSequence();
  imageSequence->Append(Tweens::Handle(Tweens::Fade(*panel, 0.3f, d)));
  textSequence = Tweens::NewSequence();
  textSequence->Append(Tweens::Handle(Tweens::Fade(*label, 0.3f, d)));
}

}  // namespace hopsa
