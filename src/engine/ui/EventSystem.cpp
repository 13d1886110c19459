/*
 * Turns queued pointer events and key presses into calls on components. Process replays presses
 * and releases first, then drags, then Tab, arrows and submit, all against one shared state
 * holding the focused control, the text focus, the navigation scope and the held pointers. Raycast
 * finds what lies under a point, Handler climbs from there to an object that takes pointers, and
 * Dispatch calls its components. A press is stored per pointer id, so its drags and release go to
 * the object pressed, wherever the pointer is by then.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace hopsa {
namespace {
struct EventState {
  Ref<Selectable> selected;
  Ref<Component> textFocus;
  Ref<GameObject> scope;
  bool navigation = true;
  // One held pointer. The target is null when the press met nothing that handles pointers; the
  // entry still stays until release.
  struct Pressed {
    Ref<GameObject> target;
    Vec2 pressPos;
    Vec2 lastPos;
  };
  std::map<int, Pressed> pressed;
  std::vector<UIDrawItem> scratch;
};
EventState& E() {
  static EventState s;
  return s;
}

// The object that takes the event: the hit object or the nearest parent with
// a component that handles pointers.
GameObject* Handler(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->HandlesPointer() && !c->IsDestroyed() && c->enabled()) return o;
  return nullptr;
}

template <class F>
void Dispatch(GameObject* o, F&& f) {
  // Reaches every active component on the object, not just those that handle pointers. The check
  // runs per component, so one that an earlier handler disabled is skipped.
  if (!o) return;
  // Copy: a handler may add or remove components.
  auto comps = o->components();
  for (auto& c : comps)
    if (!c->IsDestroyed() && c->isActiveAndEnabled()) Guarded("pointer event", [&] { f(*c); });
}

bool BlockedByRaycast(GameObject* hit) {
  // A raycast target without a handler still blocks what lies beneath it.
  return hit != nullptr;
}

// The arrow keys and the gamepad's D-pad move the focus alike.
Vec2 Dir(Key k) {
  // Screen y grows downward, so Up is negative here.
  switch (k) {
    case Key::Left: case Key::PadLeft: return {-1, 0};
    case Key::Right: case Key::PadRight: return {1, 0};
    case Key::Up: case Key::PadUp: return {0, -1};
    case Key::Down: case Key::PadDown: return {0, 1};
    default: return {0, 0};
  }
}

// Under the navigation scope (everything when there is none).
bool InScope(const Selectable& s) {
  GameObject* root = E().scope.get();
  if (!root) return true;
  for (const GameObject* o = &s.gameObject(); o; o = o->parent())
    if (o == root) return true;
  return false;
}

void Navigate(Key k) {
  auto& e = E();
  Selectable* cur = e.selected.get();
  if (!cur || !cur->isActiveAndEnabled()) return;
  Vec2 d = Dir(k);
  // The control gets first say, with y flipped so that Up is +1. Returning true, as an open
  // Dropdown does, keeps the focus where it is.
  if (cur->OnMove(static_cast<int>(d.x), static_cast<int>(-d.y))) return;
  Vec2 from = cur->rect().ScreenRect().Center();
  std::vector<Selectable*> all;
  World::Get().FindObjectsOfType(all);
  Selectable* best = nullptr;
  float bestScore = 1e30f;
  for (auto* s : all) {
    if (s == cur || !s->interactable || !s->isActiveAndEnabled() || !InScope(*s)) continue;
    Vec2 to = s->rect().ScreenRect().Center();
    Vec2 v = to - from;
    float along = v.x * d.x + v.y * d.y;
    // Drops controls behind the current one or level with it, within a pixel.
    if (along <= 1) continue;
    float across = std::abs(v.x * d.y - v.y * d.x);
    // Sideways offset costs double, so a control straight ahead beats a nearer one off to the
    // side. For Right, an offset of (100, 10) scores 100 + 2 * 10 = 120 and wins over (60, 50),
    // which scores 60 + 2 * 50 = 160.
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) e.selected = best;
}

// Tab: the next control in tab order after the focused one (the first when
// the focus is elsewhere). A text box that takes the focus starts its edit,
// so typing goes on there; the box that had it ends its own edit when it
// sees the text focus gone.
void TabForward() {
  auto& e = E();
  std::vector<Selectable*> all;
  World::Get().FindObjectsOfType(all);
  std::erase_if(all, [](Selectable* s) {
    return s->tabOrder < 0 || !s->interactable || !s->isActiveAndEnabled() || !InScope(*s);
  });
  if (all.empty()) return;
  // Stable, so controls with equal tabOrder keep the order in which the world listed them.
  std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) { return a->tabOrder < b->tabOrder; });
  auto at = std::find(all.begin(), all.end(), e.selected.get());
  Selectable* next = (at == all.end() || at + 1 == all.end()) ? all.front() : *(at + 1);
  if (at != all.end() && next == *at) return;  // the only control keeps its edit
  // Must come before ActivateInputField, which sets the text focus to the new field; clearing
  // afterwards would end that edit at once.
  e.textFocus.reset();
  e.selected = next;
  if (auto* field = ObjectCast<InputField>(next)) field->ActivateInputField();
}
}  // namespace

Selectable* EventSystem::selected() { return E().selected.get(); }
void EventSystem::SetSelected(Selectable* s) { E().selected = s; }
void EventSystem::SetKeyboardNavigation(bool on) { E().navigation = on; }
Component* EventSystem::textFocus() { return E().textFocus.get(); }
void EventSystem::SetTextFocus(Component* c) { E().textFocus = c; }
void EventSystem::SetNavigationScope(GameObject* root) { E().scope = root; }
GameObject* EventSystem::navigationScope() { return E().scope.get(); }

bool EventSystem::BackPressed() {
  if (!E().navigation || E().textFocus) return false;
  return Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::PadB);
}

void EventSystem::Reset() {
  auto& e = E();
  e.selected.reset();
  e.textFocus.reset();
  e.scope.reset();
  // Held pointers are forgotten without an OnPointerUp; their later releases find no entry and are
  // ignored.
  e.pressed.clear();
  e.navigation = true;
}

GameObject* EventSystem::Raycast(Vec2 p) {
  auto& e = E();
  Graphics::CollectUI(e.scratch);
  // Walks backwards so that the element collected last, drawn on top, is tested first.
  for (auto it = e.scratch.rbegin(); it != e.scratch.rend(); ++it) {
    UIElement* el = it->element;
    if (!el->raycastTarget) continue;
    if (auto* s = ObjectCast<Selectable>(el); s && !s->interactable) {
      if (el->HitTest(p, it->rect)) return nullptr;  // a disabled control swallows the press
      continue;
    }
    if (el->HitTest(p, it->rect)) return &el->gameObject();
  }
  // Sprite colliders get a turn only when no UI element claimed the point.
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Vec3 w = cam->ScreenToWorld(p);
  GameObject* best = nullptr;
  int bestOrder = -1 << 30;
  uint64_t bestIndex = 0;
  for (auto* c : Graphics::Colliders()) {
    if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->Contains(w)) continue;
    auto* sr = c->gameObject().GetComponent<SpriteRenderer>();
    int order = sr ? sr->sortingOrder : 0;
    uint64_t idx = c->gameObject().creationIndex();
    // The higher sortingOrder wins, and on a tie the object created later. A collider without a
    // SpriteRenderer counts as order 0.
    if (!best || order > bestOrder || (order == bestOrder && idx > bestIndex)) {
      best = &c->gameObject();
      bestOrder = order;
      bestIndex = idx;
    }
  }
  return best;
}

void EventSystem::Process() {
  auto& e = E();
  InputState& in = Input::State();
  for (auto& ev : in.pointerEvents) {
    PointerEvent pe;
    pe.pointerId = ev.pointerId;
    pe.position = ev.position;
    if (ev.down) {
      GameObject* hit = Raycast(ev.position);
      GameObject* target = Handler(hit);
      // Pressing the object that already has the text focus keeps its edit going; a hit on
      // anything else ends it, even a plain image with no handler.
      if (BlockedByRaycast(hit) && e.textFocus && (!target || target != &e.textFocus->gameObject()))
        e.textFocus.reset();
      if (!hit && e.textFocus) e.textFocus.reset();
      e.pressed[ev.pointerId] = {target, ev.position, ev.position};
      pe.pressPosition = ev.position;
      if (target) {
        if (auto* s = target->GetComponent<Selectable>(); s && s->interactable) e.selected = s;
        Dispatch(target, [&](Component& c) { c.OnPointerDown(pe); });
      }
    } else {
      auto it = e.pressed.find(ev.pointerId);
      if (it == e.pressed.end()) continue;
      GameObject* target = it->second.target.get();
      pe.pressPosition = it->second.pressPos;
      // Erased before the handlers run, so they already see the pointer as released.
      e.pressed.erase(it);
      if (!target) continue;
      Dispatch(target, [&](Component& c) { c.OnPointerUp(pe); });
      // A click needs the release to resolve to the pressed object. Both ends go through Handler,
      // so pressing a button's edge and releasing on its child label still counts.
      if (Handler(Raycast(ev.position)) == target) Dispatch(target, [&](Component& c) { c.OnPointerClick(pe); });
    }
  }
  // Drags: a held pointer that moved.
  for (auto& [id, p] : e.pressed) {
    GameObject* target = p.target.get();
    if (!target) continue;
    Vec2 pos = in.mouse;
    // Negative ids follow the mouse; the others need a live touch with that finger id, and without
    // one the drag waits with lastPos unchanged.
    if (id >= 0) {
      bool found = false;
      for (auto& t : in.touches)
        if (t.fingerId == id) {
          pos = t.position;
          found = true;
        }
      if (!found) continue;
    }
    if (pos == p.lastPos) continue;
    PointerEvent pe;
    pe.pointerId = id;
    pe.position = pos;
    pe.pressPosition = p.pressPos;
    // Movement since the last drag sent, not since the press; pressPosition serves for the total.
    pe.delta = pos - p.lastPos;
    p.lastPos = pos;
    Dispatch(target, [&](Component& c) { c.OnDrag(pe); });
  }
  if (!e.navigation) return;
  if (Input::GetKeyDown(Key::Tab)) {
    TabForward();
    // Tab ends the key handling for this frame, so a Return pressed along with it does not submit
    // the newly focused control.
    return;
  }
  if (e.textFocus) return;
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown})
    if (Input::GetKeyDown(k)) Navigate(k);
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::PadA)) {
    // Read after the arrows have moved the focus, so Right and Return in one frame submit the
    // control just reached.
    if (Selectable* s = e.selected.get(); s && s->interactable && s->isActiveAndEnabled())
      Guarded("submit", [&] { s->OnSubmit(); });
  }
}

}  // namespace hopsa
