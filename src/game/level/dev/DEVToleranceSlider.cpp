/*
 * Writes a slider's value to the machine's toleranceScale and shows it in a label. Start finds
 * both controls, subscribes, and sends the first value through the same handler as later changes.
 */
#include "game/level/dev/DEVToleranceSlider.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/level/Machine.h"

namespace hopsa {

void DEVToleranceSlider::Start() {
  text = textGO ? textGO->GetComponent<Text>() : nullptr;
  slider = gameObject().GetComponent<Slider>();
  if (!slider) {
    Log::Warning("DEVToleranceSlider: no slider on " + gameObject().name);
    return;
  }
  slider->onValueChanged.AddListener([self = Ref<DEVToleranceSlider>(this)](float v) {
    if (self) self->OnValueChange(v);
  });
  OnValueChange(slider->value());
}

// Reads the slider itself and ignores the argument; the label is refreshed even when no machine
// takes the value.
void DEVToleranceSlider::OnValueChange(float) {
  if (!slider) return;
  if (Machine::Instance)
    Machine::Instance->toleranceScale = slider->value();
  else
    Log::Warning("DEVToleranceSlider: there is no machine to take the tolerance");
  SetText();
}

void DEVToleranceSlider::SetText() {
  if (text && slider) text->text = "Tolerance: " + Trace::FormatFloat(slider->value());
}

}  // namespace hopsa
