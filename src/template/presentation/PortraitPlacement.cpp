#include "template/presentation/PortraitPlacement.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"

namespace hopsa {
namespace {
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
PortraitPlacement& On(GameObject& o) {
  PortraitPlacement* p = o.GetComponent<PortraitPlacement>();
  return p ? *p : o.AddComponent<PortraitPlacement>();
}
void ScaleChildren(GameObject& parent, float k) {
  for (GameObject* child : parent.children()) {
    if (child->GetComponent<RectTransform>()) {
      PortraitPlacement& p = On(*child);
      PortraitPlacement::Placement q = p.landscape();
      q.anchoredPosition = q.anchoredPosition * k;
      q.sizeDelta = q.sizeDelta * k;
      p.Set(q, k);
    }
    ScaleChildren(*child, k);
  }
}
}  // namespace

PortraitPlacement& PortraitPlacement::Set(const Placement& portrait, float textScale) {
  portrait_ = portrait;
  textScale_ = textScale;
  shown_ = -1;
  Apply();
  return *this;
}

PortraitPlacement& PortraitPlacement::Centered(Vec2 pos, Vec2 size, float textScale) {
  Placement p;
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  return Set(p, textScale);
}

void PortraitPlacement::Scaled(GameObject& root, const Placement& portrait) {
  PortraitPlacement& p = On(root);
  const float from = p.landscape().sizeDelta.y;
  const float k = from > 0 && portrait.sizeDelta.y > 0 ? portrait.sizeDelta.y / from : 1;
  p.Set(portrait, k);
  ScaleChildren(root, k);
}

void PortraitPlacement::ScaledCentered(GameObject& root, Vec2 pos, Vec2 size) {
  Placement p;
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  Scaled(root, p);
}

bool PortraitPlacement::IsPortrait() {
  const Vec2 s = Canvas::ScreenSize();
  return s.y > s.x;
}

void PortraitPlacement::Awake() {
  if (RectTransform* r = gameObject().GetComponent<RectTransform>()) landscape_ = Of(*r);
  if (Text* t = gameObject().GetComponent<Text>()) landscapeText_ = t->fontSize;
  if (Button* b = gameObject().GetComponent<Button>()) landscapeCaption_ = b->captionSize;
  portrait_ = landscape_;
}

void PortraitPlacement::Apply() {
  const int wanted = IsPortrait() ? 1 : 0;
  if (wanted == shown_) return;
  RectTransform* r = gameObject().GetComponent<RectTransform>();
  if (!r) return;
  shown_ = wanted;
  Put(*r, wanted ? portrait_ : landscape_);
  const float k = wanted ? textScale_ : 1;
  if (Text* t = gameObject().GetComponent<Text>()) t->fontSize = landscapeText_ * k;
  if (Button* b = gameObject().GetComponent<Button>()) b->captionSize = landscapeCaption_ * k;
}

}  // namespace hopsa
