/*
 * Animates the star and sparks from two tweened numbers. Start hides the images; Play shows the
 * star, resets both numbers to 0 and runs them to 1 side by side, SetPop sizing the star and
 * SetBurst moving and fading the sparks.
 */
#include "game/level/presentation/Celebration.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

void Celebration::Awake() { Instance = this; }

void Celebration::Start() {
  if (Image* s = star.get()) s->color.a = 0;
  for (auto& spark : sparks)
    if (Image* s = spark.get()) s->color.a = 0;
}

void Celebration::Play() {
  playing_ = true;
  if (Image* s = star.get()) s->color.a = 1;
  SetPop(0);
  SetBurst(0);
  Tweens::To(*this, [this] { return pop_; }, [this](float v) { SetPop(v); }, 1, 0.35f).SetEase(Ease::OutBack);
  Tweens::To(*this, [this] { return burst_; }, [this](float v) { SetBurst(v); }, 1, 0.8f).SetEase(Ease::OutQuad);
}

void Celebration::SetPop(float t) {
  pop_ = t;
  if (Image* s = star.get()) {
    // OutBack carries t past 1 before settling, so the star briefly exceeds starSize; with 340 it
    // starts at 340 * 0.15 = 51.
    const float size = std::max(0.0f, starSize * (0.15f + 0.85f * t));
    s->rect().sizeDelta = Vec2(size, size);
  }
}

void Celebration::SetBurst(float t) {
  burst_ = t;
  const size_t n = sparks.size();
  for (size_t i = 0; i < n; ++i) {
    Image* s = sparks[i].get();
    if (!s) continue;
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 centre = star ? star->rect().anchoredPosition : Vec2(0, 0);
    // The 0.6 flattens the circle to an ellipse: 430 sideways, 258 vertically at t = 1.
    s->rect().anchoredPosition = Vec2(centre.x + std::cos(a) * sparkDistance * t,
                                      centre.y + std::sin(a) * sparkDistance * 0.6f * t);
    s->color.a = t < 1 ? 1 - t * t : 0;
  }
}

}  // namespace hopsa
