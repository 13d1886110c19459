/*
 * Copies a toggle's state into the machine's patternEditorMode, once in Awake and again at each
 * change.
 */
#include "game/level/dev/DEVToggleEditorMode.h"

#include "engine/Log.h"
#include "game/level/Machine.h"

namespace hopsa {

void DEVToggleEditorMode::Awake() {
  toggle = gameObject().GetComponent<Toggle>();
  if (!toggle) {
    Log::Warning("DEVToggleEditorMode: no toggle on " + gameObject().name);
    return;
  }
  toggle->onValueChanged.AddListener([self = Ref<DEVToggleEditorMode>(this)](bool on) {
    if (self) self->SetMode(on);
  });
  SetMode(toggle->isOn());
}

void DEVToggleEditorMode::SetMode(bool on) {
  // An authored object that has no Machine component gives null here; the level's machine is not
  // tried in its place.
  Machine* m = machine ? machine->GetComponent<Machine>() : Machine::Instance.get();
  if (!m) {
    Log::Warning("DEVToggleEditorMode: there is no machine to switch");
    return;
  }
  m->patternEditorMode = on;
}

}  // namespace hopsa
