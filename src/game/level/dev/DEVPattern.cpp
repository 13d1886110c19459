/*
 * Turns two rows of toggles into the machine's high and low patterns. Start binds every toggle and
 * sends a first reading; after that a change to any toggle rereads both rows whole, so no per-tick
 * state has to be kept in step.
 */
#include "game/level/dev/DEVPattern.h"

#include "engine/Log.h"
#include "engine/ui/Toggle.h"
#include "game/level/Machine.h"

namespace hopsa {

namespace {

// One entry per child of `row`, in child order; a child without a toggle is a rest.
BoolArray ReadRow(const Ref<GameObject>& row) {
  BoolArray out = NewBoolArray(0);
  if (!row) return out;
  for (GameObject* child : row->children()) {
    Toggle* t = child->GetComponent<Toggle>();
    // A child without a toggle still adds an entry, which keeps index equal to tick: on, no
    // toggle, on reads as true, false, true.
    out->push_back(t && t->isOn());
  }
  return out;
}

template <class F>
void ForEachToggle(const Ref<GameObject>& row, F&& f) {
  if (!row) return;
  for (GameObject* child : row->children())
    if (Toggle* t = child->GetComponent<Toggle>()) f(*t);
}

}  // namespace

void DEVPattern::Start() {
  Ref<DEVPattern> self = this;
  auto bind = [&](Toggle& t) {
    t.onValueChanged.AddListener([self](bool on) {
      if (self) self->OnChange(on);
    });
  };
  ForEachToggle(high, bind);
  ForEachToggle(low, bind);
  SetPattern();
}

void DEVPattern::OnChange(bool) { SetPattern(); }

void DEVPattern::SetPattern() {
  highPattern = ReadRow(high);
  lowPattern = ReadRow(low);
  if (!Machine::Instance) {
    Log::Warning("DEVPattern: there is no machine to take the pattern");
    return;
  }
  Machine::Instance->highPattern = highPattern;
  Machine::Instance->lowPattern = lowPattern;
}

}  // namespace hopsa
