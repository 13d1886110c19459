/*
 * Fits the design ratio into the main camera's view in three steps: CalculateCameraDimensions
 * measures the view, RecalculateDimensions derives the frame and the bands, and RelocateStrips
 * places the sprites. Each step reads the fields written by the one before, so the order is fixed.
 * Update repeats the last two only when the view has changed.
 */
#include "template/presentation/SafeFrame.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Trace.h"

namespace hopsa::safeframe {

void SafeFrame::Awake() {
  if (!SI) SI = this;
  if (SI.get() != this) {
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());
  FindStrips();
  showStrips = true;
  Recompute();
}

void SafeFrame::Update() {
  if (!CalculateCameraDimensions()) return;
  Vec2 d = cameraDimensions_ - cameraDimensionsLast_;
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  // Holds the last size laid out, not the last frame's, so a slow drift adds up until it passes
  // the threshold of 0.00001 world units. It starts at zero, so the first Update lays out again,
  // also when Awake found no camera.
  cameraDimensionsLast_ = cameraDimensions_;
  RecalculateDimensions();
  RelocateStrips();
}

void SafeFrame::Recompute() {
  if (!CalculateCameraDimensions()) return;
  RecalculateDimensions();
  RelocateStrips();
}

void SafeFrame::FindStrips() {
  std::vector<SpriteRenderer*> found;
  gameObject().GetComponentsInChildren(found);
  strip_.assign(found.begin(), found.end());
}

bool SafeFrame::CalculateCameraDimensions() {
  Camera* camera = Camera::main();
  if (!camera) return false;
  float s = camera->orthographicSize;
  float a = camera->aspect();
  // orthographicSize is half the view's height: size 5 at aspect 1.5 gives 15 x 10.
  cameraDimensions_ = {2 * s * a, 2 * s};
  return true;
}

bool SafeFrame::CameraIsWider() const {
  Camera* camera = Camera::main();
  float aspect = camera ? camera->aspect() : cameraDimensions_.x / cameraDimensions_.y;
  return aspect < inputDimensions.x / inputDimensions.y;
}

void SafeFrame::RecalculateDimensions() {
  const float W = cameraDimensions_.x, H = cameraDimensions_.y;
  const float X = inputDimensions.x, Y = inputDimensions.y;
  if (CameraIsWider()) {
    // The width limits the frame. A 12 x 9 view at 16:9 gives scale 0.75, a 12 x 6.75 frame and
    // strips 12 long and 1.125 thick.
    scaleRatio_ = W / X;
    frameDimensions_ = {X * scaleRatio_, Y * scaleRatio_};
    stripDimensions_ = {W, (H - Y * scaleRatio_) * 0.5f};
  } else {
    // The height limits it. A 20 x 9 view gives scale 1, a 16 x 9 frame and strips 9 long and 2
    // thick.
    scaleRatio_ = H / Y;
    frameDimensions_ = {X * scaleRatio_, Y * scaleRatio_};
    stripDimensions_ = {H, (W - X * scaleRatio_) * 0.5f};
  }
}

namespace {
// Turns a strip to an absolute angle whatever its parents' rotation.
void SetWorldRotation(Transform& t, float degrees) {
  // With world angle 30 and local 10 the parents give 20; asking for 90 sets local 70.
  float parents = t.WorldRotationZ() - t.localRotationZ;
  t.localRotationZ = degrees - parents;
}
}  // namespace

void SafeFrame::RelocateStrips() {
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!(inputDimensions.x > 0) || !(inputDimensions.y > 0)) {
    Log::Warning("Wrong input dimensions " + Trace::FormatFloat(inputDimensions.x) + ", " +
                 Trace::FormatFloat(inputDimensions.y) + " !");
    return;
  }
  // Strips added to the tree after this component woke are picked up here.
  if (strip_.size() < 2) FindStrips();
  const float w = frameDimensions_.x, h = frameDimensions_.y;
  const Vec3 scale{stripDimensions_.x, stripDimensions_.y, 0};
  struct Placement {
    Vec3 position;
    float rotation;
  };
  Placement places[2];
  if (CameraIsWider()) {
    places[0] = {{0, h / 2, 0}, 0};
    places[1] = {{0, -h / 2, 0}, 180};
  } else {
    // At -90 degrees the strip's up points right. In the 20 x 9 view it starts at x = 8 and
    // reaches 10, the view's edge.
    places[0] = {{w / 2, 0, 0}, -90};
    places[1] = {{-w / 2, 0, 0}, 90};
  }
  for (size_t i = 0; i < 2 && i < strip_.size(); ++i) {
    SpriteRenderer* s = strip_[i].get();
    if (!s) continue;
    Transform& t = s->transform();
    t.localPosition = places[i].position;
    SetWorldRotation(t, places[i].rotation);
    t.localScale = scale;
  }
  for (auto& s : strip_)
    if (s) s->SetEnabled(showStrips);
}

}  // namespace hopsa::safeframe
