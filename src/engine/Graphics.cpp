/*
 * Builds each frame from the live components and holds the coordinate maths for cameras, sprites,
 * box colliders and UI rectangles. Components enter a registry in Awake and leave it in OnDestroy,
 * and Draw has Record walk those registries into a draw list before deciding whether to draw it.
 * Record publishes the target's screen size first, because viewports, the UI scale and every
 * screen rectangle are derived from it. The scratch vectors and both frame lists are shared by all
 * calls, so recording must not be nested or run on two threads.
 */
#include "engine/Graphics.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"

namespace hopsa {
namespace {
template <class T>
void Remove(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
bool Visible(const Component* c) { return !c->IsDestroyed() && c->isActiveAndEnabled(); }

std::vector<SpriteRenderer*> gSpriteScratch;
std::vector<UIDrawItem> gUIScratch;
std::vector<Canvas*> gCanvasScratch;

// The frame being recorded and the last one drawn, with the renderer it went to.
DrawList gFrame, gShown;
// 0 matches no renderer, as serials start at 1.
uint64_t gShownOn = 0;
bool gInvalid = true;

// An object's elements go in before those of its children, so children are drawn over their
// parent. An inactive object drops its whole subtree, while a disabled element drops only itself.
void CollectTree(GameObject& o, std::vector<UIDrawItem>& out) {
  if (!o.activeSelf() || o.IsDestroyed()) return;
  for (auto& c : o.components()) {
    auto* e = ObjectCast<UIElement>(c.get());
    if (e && e->enabled() && !e->IsDestroyed()) out.push_back({e, e->rect().ScreenRect()});
  }
  for (auto* child : o.children()) CollectTree(*child, out);
}
}  // namespace

std::vector<SpriteRenderer*>& Graphics::SpriteRenderers() {
  static std::vector<SpriteRenderer*> v;
  return v;
}
std::vector<Canvas*>& Graphics::Canvases() {
  static std::vector<Canvas*> v;
  return v;
}
std::vector<Camera*>& Graphics::Cameras() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<BoxCollider2D*>& Graphics::Colliders() {
  static std::vector<BoxCollider2D*> v;
  return v;
}

void Graphics::CollectSprites(std::vector<SpriteRenderer*>& out) {
  out.clear();
  for (auto* s : SpriteRenderers())
    if (s->sprite && Visible(s)) out.push_back(s);
  std::sort(out.begin(), out.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort does not keep the order of equals. Without this tie-break, sprites with the same
    // sortingOrder could swap between frames, flicker and make an unchanged frame look changed.
    return a->gameObject().creationIndex() < b->gameObject().creationIndex();
  });
}

void Graphics::CollectUI(std::vector<UIDrawItem>& out) {
  out.clear();
  gCanvasScratch.clear();
  for (auto* c : Canvases())
    if (Visible(c)) gCanvasScratch.push_back(c);
  std::sort(gCanvasScratch.begin(), gCanvasScratch.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject().creationIndex() < b->gameObject().creationIndex();
  });
  for (auto* c : gCanvasScratch) CollectTree(c->gameObject(), out);
}

void Graphics::Record(IRenderer& target, DrawList& frame) {
  frame.Reset(target.ScreenSize());
  Canvas::SetScreenSize(frame.screen);
  DrawRecorder r(target, frame);
  Camera* cam = Camera::main();
  // Without a usable camera the screen is cleared to black and sprites are skipped, but the UI is
  // still drawn.
  r.Clear(cam ? cam->backgroundColor : Color::Black());
  if (cam) {
    CollectSprites(gSpriteScratch);
    float ppu = cam->PixelsPerUnit();
    for (auto* s : gSpriteScratch) {
      Vec3 p = s->transform().WorldPosition();
      Vec2 size = s->WorldSize();
      Vec2 c = cam->WorldToScreen(p);
      float w = std::abs(size.x) * ppu, h = std::abs(size.y) * ppu;
      // WorldSize is negative when the object is mirrored by its scale. The two flips cancel:
      // flipX with a scale of -1 gives true != true, so the picture is drawn unflipped.
      bool flip = s->flipX != (size.x < 0);
      r.SetLayer(s->layer, s->gameObject().creationIndex());
      r.DrawSprite(*s->sprite, Rect{c.x - w / 2, c.y - h / 2, w, h}, s->transform().WorldRotationZ(), s->color, flip);
    }
  }
  // Keeps the last world sprite's layer and owner from sticking to sprites drawn by the UI.
  r.SetLayer(0);
  CollectUI(gUIScratch);
  for (auto& item : gUIScratch) item.element->DrawUI(r, item.rect);
  if (Selectable* sel = EventSystem::selected(); sel && Visible(sel)) {
    Rect fr = sel->rect().ScreenRect();
    float pad = 6 * Canvas::ScaleFactor();
    Rect outer{fr.x - pad, fr.y - pad, fr.w + 2 * pad, fr.h + 2 * pad};
    // A dark edge on both sides of the yellow ring keeps it visible on light
    // panels and in greyscale, not only on the sky.
    const float edge = 2 * Canvas::ScaleFactor();
    const Color dark{0.12f, 0.1f, 0.2f, 1};
    // At scale factor 1, an element at x = 100 gets the outer dark frame at 92, the yellow one at
    // 94 and the inner dark one at 100.
    r.OutlineRect(Rect{outer.x - edge, outer.y - edge, outer.w + 2 * edge, outer.h + 2 * edge}, dark, edge);
    r.OutlineRect(outer, Color{1, 0.85f, 0.1f, 1}, 6 * Canvas::ScaleFactor());
    const float in = 6 * Canvas::ScaleFactor();
    r.OutlineRect(Rect{outer.x + in, outer.y + in, outer.w - 2 * in, outer.h - 2 * in}, dark, edge);
  }
}

bool Graphics::Draw(IRenderer& r) {
  Record(r, gFrame);
  // What is on the target already is this very frame: nothing to draw or show.
  if (!gInvalid && gShownOn == r.serial() && !r.Stale() && gFrame == gShown) return false;
  r.DrawFrame(gFrame);
  // The frame just drawn becomes the reference for the next comparison, and the old reference's
  // storage is reused for recording.
  std::swap(gFrame, gShown);
  gShownOn = r.serial();
  gInvalid = false;
  return true;
}

void Graphics::Invalidate() { gInvalid = true; }

// ---- Camera ----

Camera* Camera::main() {
  // Registry order decides: of several usable cameras, the one that woke first wins.
  for (auto* c : Graphics::Cameras())
    if (Visible(c)) return c;
  return nullptr;
}
void Camera::Awake() { Graphics::Cameras().push_back(this); }
void Camera::OnDestroy() { Remove(Graphics::Cameras(), this); }

// Flips y from bottom-left to top-left origin. On a 720 pixel high screen, a rect with y 0 and h
// 0.5 (the lower half) starts at pixel (1 - 0 - 0.5) * 720 = 360.
Rect Camera::ViewportPixels() const {
  Vec2 s = Canvas::ScreenSize();
  return Rect{rect.x * s.x, (1 - rect.y - rect.h) * s.y, rect.w * s.x, rect.h * s.y};
}
float Camera::aspect() const {
  Rect v = ViewportPixels();
  return v.h > 0 ? v.w / v.h : 16.0f / 9.0f;
}
float Camera::PixelsPerUnit() const {
  Rect v = ViewportPixels();
  // The viewport's height covers twice orthographicSize: 720 pixels at the default 3.6 give 100
  // pixels per unit.
  return orthographicSize > 0 ? v.h / (2 * orthographicSize) : 1;
}
// The camera's position lands on the viewport's centre. World y grows upwards and screen y
// downwards, hence the minus; z and the camera's rotation play no part.
Vec2 Camera::WorldToScreen(Vec3 w) const {
  Rect v = ViewportPixels();
  Vec3 c = transform().WorldPosition();
  float ppu = PixelsPerUnit();
  return {v.x + v.w / 2 + (w.x - c.x) * ppu, v.y + v.h / 2 - (w.y - c.y) * ppu};
}
// Inverse of WorldToScreen, on the plane z = 0. The viewport needs a height above 0, since the
// scale is the divisor.
Vec3 Camera::ScreenToWorld(Vec2 s) const {
  Rect v = ViewportPixels();
  Vec3 c = transform().WorldPosition();
  float ppu = PixelsPerUnit();
  return {c.x + (s.x - v.x - v.w / 2) / ppu, c.y - (s.y - v.y - v.h / 2) / ppu, 0};
}

// ---- SpriteRenderer / BoxCollider2D ----

void SpriteRenderer::Awake() { Graphics::SpriteRenderers().push_back(this); }
void SpriteRenderer::OnDestroy() { Remove(Graphics::SpriteRenderers(), this); }
Vec2 SpriteRenderer::WorldSize() const {
  if (!sprite) return {0, 0};
  Vec3 sc = transform().WorldScale();
  return {sprite->width / kPixelsPerUnit * sc.x, sprite->height / kPixelsPerUnit * sc.y};
}

void BoxCollider2D::Awake() { Graphics::Colliders().push_back(this); }
void BoxCollider2D::OnDestroy() { Remove(Graphics::Colliders(), this); }
// The offset follows the sign of the scale, so it mirrors with the object, while the size uses its
// magnitude to keep the bounds in order. With size.x 1, offset.x 1 and scale.x -2, the box spans
// c.x - 3 to c.x - 1. Edges count as inside and rotation is ignored.
bool BoxCollider2D::Contains(Vec3 p) const {
  Vec3 c = transform().WorldPosition();
  Vec3 sc = transform().WorldScale();
  float w = size.x * std::abs(sc.x), h = size.y * std::abs(sc.y);
  float cx = c.x + offset.x * sc.x, cy = c.y + offset.y * sc.y;
  return p.x >= cx - w / 2 && p.x <= cx + w / 2 && p.y >= cy - h / 2 && p.y <= cy + h / 2;
}

// ---- Canvas / RectTransform ----
namespace {
Vec2 gScreen{1280, 720};
}
// An empty size is ignored and the last good one kept, so the scale factor stays above 0.
void Canvas::SetScreenSize(Vec2 size) {
  if (size.x > 0 && size.y > 0) gScreen = size;
}
Vec2 Canvas::ScreenSize() { return gScreen; }
// The smaller ratio wins, so the whole reference area fits on the screen in both directions.
float Canvas::ScaleFactor() { return std::min(gScreen.x / kReferenceWidth, gScreen.y / kReferenceHeight); }
Rect Canvas::ScreenRect() { return Rect{0, 0, gScreen.x, gScreen.y}; }
void Canvas::Awake() { Graphics::Canvases().push_back(this); }
void Canvas::OnDestroy() { Remove(Graphics::Canvases(), this); }

// Resolves the parent first, recursively; a parent without a RectTransform counts as the full
// screen. Anchors are fractions of the parent measured from its bottom-left. At scale factor 1 on
// 1280x720, anchors (0.5, 0), pivot (0.5, 0), sizeDelta (200, 50) and anchoredPosition (0, 10)
// give x 540, y 660, 200 by 50.
Rect RectTransform::ScreenRect() const {
  Rect parent = Canvas::ScreenRect();
  Vec2 scale{1, 1};
  if (GameObject* p = gameObject().parent()) {
    if (auto* pr = p->GetComponent<RectTransform>()) parent = pr->ScreenRect();
  }
  float s = Canvas::ScaleFactor();
  float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
  float ayBottom = parent.y + parent.h - anchorMin.y * parent.h;
  float ayTop = parent.y + parent.h - anchorMax.y * parent.h;
  // sizeDelta is added to the span between the anchors: it is the full size when they coincide and
  // a margin when they are apart.
  float w = (ax1 - ax0) + sizeDelta.x * s;
  float h = (ayBottom - ayTop) + sizeDelta.y * s;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
  float py = ayBottom - (ayBottom - ayTop) * pivot.y - anchoredPosition.y * s;
  Vec3 ls = transform().localScale;
  scale = {ls.x, ls.y};
  // Scaling after the pivot point is fixed makes the element grow around its pivot. Children see
  // the scaled rectangle as their parent, but their own sizeDelta is not scaled by it.
  w *= scale.x;
  h *= scale.y;
  return Rect{px - w * pivot.x, py - h * (1 - pivot.y), w, h};
}

}  // namespace hopsa
