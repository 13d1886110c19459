#include "game/level/dev/DEVSpeedSlider.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/level/Machine.h"

namespace hopsa {

void DEVSpeedSlider::Awake() {
  if (machineGO) machine = machineGO->GetComponent<Machine>();
  text = textGO ? textGO->GetComponent<Text>() : nullptr;
  slider = gameObject().GetComponent<Slider>();
  if (!slider) {
    Log::Warning("DEVSpeedSlider: no slider on " + gameObject().name);
    return;
  }
  slider->onValueChanged.AddListener([self = Ref<DEVSpeedSlider>(this)](float v) {
    if (self) self->OnValueChange(v);
  });
  SetSpeed();
}

void DEVSpeedSlider::OnValueChange(float) { SetSpeed(); }

void DEVSpeedSlider::SetSpeed() {
  if (!slider) return;
  const float value = slider->value();
  // Zero or less would stop or reverse the clock; such a range is an authoring mistake.
  if (!(value > 0)) {
    Log::Warning("DEVSpeedSlider: speed " + Trace::FormatFloat(value) + " ignored, it must be greater than 0");
    return;
  }
  // Without an authored machine object the panel tunes the level's machine,
  // which may be created after the panel.
  if (!machine && !machineGO) machine = Machine::Instance;
  if (machine)
    machine->timeScale = 1 / value;
  else
    Log::Warning("DEVSpeedSlider: there is no machine to take the speed");
  SetText();
}

void DEVSpeedSlider::SetText() {
  if (text && slider) text->text = "Speed Scale: " + Trace::FormatFloat(slider->value());
}

}  // namespace hopsa
