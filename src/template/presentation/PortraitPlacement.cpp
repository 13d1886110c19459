/*
 * Each object keeps two rectangles, and the one matching the screen's shape is written into its
 * RectTransform. Awake records the landscape values and enters the object in a shared list; Set,
 * which the other layout helpers end in, stores the portrait values and applies them at once. From
 * then on ApplyAll walks the list at most once per frame, and Apply returns early while the screen
 * size is unchanged.
 */
#include "template/presentation/PortraitPlacement.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"

namespace hopsa {
namespace {
std::vector<PortraitPlacement*>& All() {
  static std::vector<PortraitPlacement*> all;
  return all;
}
int gAppliedFrame = -1;

PortraitPlacement::Placement Of(const RectTransform& r) {
  return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
}
void Put(RectTransform& r, const PortraitPlacement::Placement& p) {
  r.anchorMin = p.anchorMin;
  r.anchorMax = p.anchorMax;
  r.pivot = p.pivot;
  r.anchoredPosition = p.anchoredPosition;
  r.sizeDelta = p.sizeDelta;
}
// Reuses a component already there, so the landscape values it recorded first survive a second
// layout call.
PortraitPlacement& On(GameObject& o) {
  PortraitPlacement* p = o.GetComponent<PortraitPlacement>();
  return p ? *p : o.AddComponent<PortraitPlacement>();
}
// Works from the recorded landscape values, not the current ones, so repeated calls do not
// multiply the scale. Anchors and pivot stay as they are.
void ScaleChildren(GameObject& parent, float k, float text) {
  for (GameObject* child : parent.children()) {
    if (child->GetComponent<RectTransform>()) {
      PortraitPlacement& p = On(*child);
      PortraitPlacement::Placement q = p.landscape();
      q.anchoredPosition = q.anchoredPosition * k;
      q.sizeDelta = q.sizeDelta * k;
      p.Set(q, text);
    }
    // Also descends through children without a RectTransform. The factor stays `k` at every depth
    // because offsets are relative to the parent.
    ScaleChildren(*child, k, text);
  }
}
}  // namespace

PortraitPlacement& PortraitPlacement::Set(const Placement& portrait, float textScale) {
  portrait_ = portrait;
  textScale_ = textScale;
  // Without this, Apply would return early on an unchanged screen size and the new placement would
  // not show.
  placed_ = false;
  Apply();
  return *this;
}

PortraitPlacement& PortraitPlacement::Centered(Vec2 pos, Vec2 size, float textScale) {
  Placement p;
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  return Set(p, textScale);
}

void PortraitPlacement::Scaled(GameObject& root, const Placement& portrait, float textScale) {
  PortraitPlacement& p = On(root);
  const float from = p.landscape().sizeDelta.y;
  // A root 80 high in landscape and 200 in portrait gives 2.5; a height of zero or less on either
  // side gives 1.
  const float k = from > 0 && portrait.sizeDelta.y > 0 ? portrait.sizeDelta.y / from : 1;
  const float text = textScale > 0 ? textScale : k;
  p.Set(portrait, text);
  ScaleChildren(root, k, text);
}

void PortraitPlacement::ScaledCentered(GameObject& root, Vec2 pos, Vec2 size, float textScale) {
  Placement p;
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  Scaled(root, p, textScale);
}

void PortraitPlacement::ScaledBy(GameObject& root, Vec2 pos, float scale) {
  const RectTransform* r = root.GetComponent<RectTransform>();
  ScaledCentered(root, pos, (r ? r->sizeDelta : Vec2{100, 100}) * scale);
}

float PortraitPlacement::ColumnShrink(float height) {
  const Vec2 s = Canvas::ScreenSize();
  if (s.x <= 0 || height <= 0) return 1;
  // On a 768 x 1024 screen this is about 1707, so a column 2000 high shrinks to about 0.85.
  const float room = Canvas::kReferenceWidth * s.y / s.x;  // the screen's height in design pixels
  return room < height ? room / height : 1;
}

bool PortraitPlacement::IsPortrait() {
  const Vec2 s = Canvas::ScreenSize();
  return s.y > s.x;
}

void PortraitPlacement::Awake() {
  if (RectTransform* r = gameObject().GetComponent<RectTransform>()) landscape_ = Of(*r);
  if (Text* t = gameObject().GetComponent<Text>()) landscapeText_ = t->fontSize;
  if (Button* b = gameObject().GetComponent<Button>()) landscapeCaption_ = b->captionSize;
  if (Toggle* t = gameObject().GetComponent<Toggle>()) landscapeToggle_ = t->fontSize;
  portrait_ = landscape_;
  All().push_back(this);
  gAppliedFrame = -1;  // a new scene's placements are placed in its first frame
}

void PortraitPlacement::OnDestroy() {
  // The list holds raw pointers, so a destroyed placement must leave it before the next ApplyAll.
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void PortraitPlacement::ApplyAll() {
  if (gAppliedFrame == Time::frameCount) return;
  gAppliedFrame = Time::frameCount;
  for (PortraitPlacement* p : All()) p->Apply();
}

void PortraitPlacement::Apply() {
  const Vec2 screen = Canvas::ScreenSize();
  if (placed_ && screen.x == placedFor_.x && screen.y == placedFor_.y) return;
  RectTransform* r = gameObject().GetComponent<RectTransform>();
  if (!r) return;
  // Set only once a rectangle is found, so an object without one is tried again on the next call.
  placed_ = true;
  placedFor_ = screen;
  float k = 1;
  if (IsPortrait()) {
    const PortraitColumn* column = gameObject().GetComponentInParent<PortraitColumn>();
    const float shrink = ColumnShrink(column ? column->height : Canvas::kReferenceWidth);
    Placement p = portrait_;
    p.anchoredPosition = p.anchoredPosition * shrink;
    p.sizeDelta = p.sizeDelta * shrink;
    Put(*r, p);
    k = textScale_ * shrink;
  } else {
    Put(*r, landscape_);
  }
  // Sizes derive from the landscape ones, so switching back with `k` at 1 restores them exactly.
  if (Text* t = gameObject().GetComponent<Text>()) t->fontSize = landscapeText_ * k;
  if (Button* b = gameObject().GetComponent<Button>()) b->captionSize = landscapeCaption_ * k;
  if (Toggle* t = gameObject().GetComponent<Toggle>()) t->fontSize = landscapeToggle_ * k;
}

}  // namespace hopsa
