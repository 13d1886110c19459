#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

// The open list's stand-in on the overlay canvas: it covers the whole screen,
// so it takes every press while the list is open, and draws the list. Closing
// the list only cuts the tie to its owner; the stand-in then lets presses
// through, draws nothing and removes itself in its next Update. The control
// itself never destroys objects, so closing is safe from any call-back,
// OnDisable and OnDestroy included.
class Dropdown::ListOverlay : public UIElement {
  HOPSA_TYPE(ListOverlay, UIElement)
 public:
  Ref<Dropdown> owner;

  Dropdown* live() const {
    Dropdown* d = owner.get();
    return d && !d->IsDestroyed() && d->isActiveAndEnabled() ? d : nullptr;
  }
  bool HandlesPointer() const override { return true; }
  bool HitTest(Vec2, const Rect&) const override { return live() != nullptr; }
  void OnPointerDown(const PointerEvent& e) override {
    Dropdown* d = live();
    if (!d) return;
    pressedItem_ = d->ItemAt(e.position);
    if (pressedItem_ < 0) d->Hide();  // a press outside the list closes it
  }
  void OnPointerClick(const PointerEvent& e) override {
    Dropdown* d = live();
    if (!d || pressedItem_ < 0) return;
    // Pressed and released on the same row: a slip onto a neighbour picks nothing.
    if (d->ItemAt(e.position) == pressedItem_) d->Pick(pressedItem_);
  }
  void Update() override {
    if (!live()) Destroy(&gameObject());
  }
  void DrawUI(IRenderer& renderer, const Rect&) override {
    if (Dropdown* d = live()) d->DrawList(renderer);
  }

 private:
  int pressedItem_ = -1;
};

namespace {
int ClampIndex(int i, size_t count) {
  if (count == 0) return 0;
  return std::clamp(i, 0, static_cast<int>(count) - 1);
}
}  // namespace

int Dropdown::value() const { return ClampIndex(value_, options.size()); }

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = ClampIndex(index, options.size());
  highlight_ = value_;
}

void Dropdown::SetValue(int index) {
  int before = value();
  SetValueWithoutNotify(index);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

std::string Dropdown::captionText() const { return options.empty() ? std::string() : options[value()]; }

void Dropdown::RefreshShownValue() {
  value_ = value();
  highlight_ = ClampIndex(highlight_, options.size());
  if (options.empty()) Hide();
}

bool Dropdown::IsExpanded() const {
  GameObject* o = overlay_.get();
  return o && !o->IsDestroyed() && o->activeInHierarchy();
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty() || !interactable || !isActiveAndEnabled()) return;
  Hide();  // drops a stand-in that someone else switched off
  highlight_ = value();
  GameObject& o = GameObject::Create(gameObject().name + " List");
  o.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = kListSortingOrder; });
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<ListOverlay>([this](ListOverlay& l) { l.owner = this; });
  overlay_ = &o;
}

void Dropdown::Hide() {
  if (GameObject* o = overlay_.get())
    if (auto* l = o->GetComponent<ListOverlay>()) l->owner.reset();
  overlay_.reset();
}

void Dropdown::Pick(int index) {
  Hide();
  SetValue(index);
}

float Dropdown::ItemHeightPixels() const {
  return itemHeight > 0 ? itemHeight * Canvas::ScaleFactor() : rect().ScreenRect().h;
}

Rect Dropdown::ListRect() const {
  Rect box = rect().ScreenRect();
  float h = ItemHeightPixels() * static_cast<float>(options.size());
  float screenH = Canvas::ScreenSize().y;
  float below = box.y + box.h, above = box.y - h;
  float y;
  if (below + h <= screenH)
    y = below;
  else if (above >= 0)
    y = above;
  else  // fits on neither side: keep as much of it on screen as possible
    y = std::max(0.0f, screenH - h);
  return Rect{box.x, y, box.w, h};
}

Rect Dropdown::ItemRect(int index) const {
  Rect list = ListRect();
  float ih = ItemHeightPixels();
  return Rect{list.x, list.y + ih * static_cast<float>(index), list.w, ih};
}

int Dropdown::ItemAt(Vec2 p) const {
  for (int i = 0; i < static_cast<int>(options.size()); ++i)
    if (ItemRect(i).Contains(p)) return i;
  return -1;
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!interactable) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnSubmit() {
  if (IsExpanded())
    Pick(highlight_);
  else
    Show();
}

bool Dropdown::OnMove(int dx, int dy) {
  if (!IsExpanded()) return false;
  // dy is +1 for Up: up the list means a lower index.
  if (dy != 0) highlight_ = ClampIndex(highlight_ - dy, options.size());
  return true;  // the focus stays on the open list
}

void Dropdown::Update() {
  // Escape or the gamepad's B closes the open list.
  if (IsExpanded() && (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::PadB))) Hide();
}

void Dropdown::OnDisable() { Hide(); }
void Dropdown::OnDestroy() {
  Hide();
  Selectable::OnDestroy();
}

void Dropdown::DrawUI(IRenderer& renderer, const Rect& r) {
  float s = Canvas::ScaleFactor();
  renderer.FillRect(r, TintFor(boxColor));
  renderer.OutlineRect(r, outlineColor, outlineThickness * s);
  float pad = 14 * s;
  float arrowW = r.h * 0.5f;
  TextStyle st;
  st.size = fontSize * s;
  st.color = textColor;
  st.align = TextAlign::Left;
  std::string caption = captionText();
  if (!caption.empty())
    renderer.DrawText(caption, Rect{r.x + pad, r.y, std::max(0.0f, r.w - 3 * pad - arrowW), r.h}, st);
  // A downward triangle from shrinking rows, right-aligned.
  constexpr int kRows = 6;
  float rowH = arrowW * 0.5f / kRows;
  float ax = r.x + r.w - pad - arrowW, ay = r.y + (r.h - rowH * kRows) / 2;
  for (int i = 0; i < kRows; ++i) {
    float w = arrowW * static_cast<float>(kRows - i) / kRows;
    // Rows overlap by half a row so rounding to pixels leaves no gaps.
    renderer.FillRect(Rect{ax + (arrowW - w) / 2, ay + rowH * static_cast<float>(i), w, rowH * 1.5f},
                      TintFor(arrowColor));
  }
}

void Dropdown::DrawList(IRenderer& renderer) {
  float s = Canvas::ScaleFactor();
  Rect list = ListRect();
  renderer.FillRect(list, listColor);
  float pad = 14 * s;
  float mark = ItemHeightPixels() * 0.25f;
  TextStyle st;
  st.size = fontSize * s;
  st.color = textColor;
  st.align = TextAlign::Left;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    Rect row = ItemRect(i);
    if (i == highlight_) renderer.FillRect(row, highlightColor);
    if (i == value())
      renderer.FillRect(Rect{row.x + pad, row.y + (row.h - mark) / 2, mark, mark}, chosenMarkColor);
    float textX = row.x + 2 * pad + mark;
    renderer.DrawText(options[static_cast<size_t>(i)], Rect{textX, row.y, std::max(0.0f, row.x + row.w - pad - textX), row.h}, st);
  }
  renderer.OutlineRect(list, outlineColor, outlineThickness * s);
}

}  // namespace hopsa
