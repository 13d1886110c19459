// Nothing in a level flashes more than three times in any one second over a
// quarter of the screen, measured on the drawn frames: every frame is drawn
// small (320 x 180), its relative luminance averaged over a grid of 16 x 9
// cells, and every rectangle of cells covering a quarter of the screen (36 to
// 45 of the 144 cells, at every position) is followed over time. A flash is a
// pair of opposing changes of that average by 0.1 or more of the maximum
// luminance where the darker state is below 0.8 (the general flash rule);
// slow fades count once, however long they take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/level/NightmareDarkness.h"
#include "game/options/PlayerOptions.h"
#include "level/LevelTestSupport.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace hopsa::test {
namespace {

constexpr int kW = 320, kH = 180, kCellsX = 16, kCellsY = 9, kCell = 20;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Follows every quarter-screen rectangle of cells through the frames.
class FlashMeter {
 public:
  FlashMeter() {
    for (int h = 1; h <= kCellsY; ++h)
      for (int w = 1; w <= kCellsX; ++w)
        if (w * h >= 36 && w * h <= 45)
          for (int y = 0; y + h <= kCellsY; ++y)
            for (int x = 0; x + w <= kCellsX; ++x) regions_.push_back(Region{x, y, w, h, false, 0, 0, {}});
    for (int i = 0; i < 256; ++i) table_[i] = Linear(i / 255.0);
  }

  void Frame(OffscreenRenderer& picture, double t) {
    picture.PixelAt(0, 0);  // queued drawing reaches the picture
    SDL_Surface* s = picture.surface();
    SDL_LockSurface(s);
    double cells[kCellsY][kCellsX] = {};
    for (int y = 0; y < kH; ++y) {
      const auto* row = static_cast<const Uint32*>(s->pixels) + static_cast<size_t>(y) * (s->pitch / 4);
      for (int x = 0; x < kW; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
        cells[y / kCell][x / kCell] += 0.2126 * table_[r] + 0.7152 * table_[g] + 0.0722 * table_[b];
      }
    }
    SDL_UnlockSurface(s);
    for (auto& row : cells)
      for (double& c : row) c /= kCell * kCell;
    for (Region& r : regions_) {
      double sum = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) sum += cells[y][x];
      Follow(r, sum / (r.w * r.h), t);
    }
  }

  // The most flashes any quarter-screen region made within one second.
  double MaxFlashesPerSecond() const { return maxTransitions_ / 2.0; }
  std::string Where() const { return where_; }

 private:
  struct Region {
    int x, y, w, h;
    bool started = false;
    double extreme = 0;  // the luminance at the last turn, or the running extreme since
    int direction = 0;   // of the last counted change: +1 brighter, -1 darker
    std::deque<double> transitions;
  };

  void Follow(Region& r, double v, double t) {
    if (!r.started) {
      r.started = true;
      r.extreme = v;
      return;
    }
    const double change = v - r.extreme;
    const int dir = change > 0 ? 1 : -1;
    if (r.direction != 0 && dir == r.direction) {
      r.extreme = v;  // still going the same way: the turn lies further on
      return;
    }
    if (std::abs(change) >= 0.1 && std::min(v, r.extreme) < 0.8) {
      r.direction = dir;
      r.extreme = v;
      r.transitions.push_back(t);
      while (!r.transitions.empty() && r.transitions.front() <= t - 1.0) r.transitions.pop_front();
      if (static_cast<int>(r.transitions.size()) > maxTransitions_) {
        maxTransitions_ = static_cast<int>(r.transitions.size());
        char line[120];
        std::snprintf(line, sizeof line, "cells %d,%d %dx%d at t=%.2f", r.x, r.y, r.w, r.h, t);
        where_ = line;
      }
    }
  }

  std::vector<Region> regions_;
  double table_[256];
  int maxTransitions_ = 0;
  std::string where_ = "nowhere";
};

class Flashes : public LevelFixture {
 public:
  OffscreenRenderer* picture = nullptr;
  void TearDown() override {
    LevelFixture::TearDown();
    Canvas::SetScreenSize({1280, 720});
    Services::ResetToDefaults();
    PlayerOptions::Reload();
  }
  void Draw(const LevelSO& level, const PlayerOptions& options = {}) {
    Restart();
    Services::ResetToDefaults();
    PlayerOptions::Reload();
    PlayerOptions::Apply(options);
    auto r = std::make_unique<OffscreenRenderer>(kW, kH);
    picture = r.get();
    backend->SetRenderer(std::move(r));
    Canvas::SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
    StartLevel(level);
  }
  // Steps and measures until `until`, or until the level's end has played out.
  template <typename EachFrame>
  double Measure(FlashMeter& meter, double until, EachFrame each) {
    // The end's celebration or fall plays out in the second and a half after it.
    auto ended = [this] {
      for (const char* e : {"completed", "gameover"})
        if (auto v = Events(e); !v.empty() && Time::timeAsDouble > v[0]["t"].get<double>() + 1.5) return true;
      return false;
    };
    while (Time::timeAsDouble < until && !ended()) {
      each();
      backend->StepFrame();
      meter.Frame(*picture, Time::timeAsDouble);
    }
    return meter.MaxFlashesPerSecond();
  }
  double Measure(FlashMeter& meter, double until) {
    return Measure(meter, until, [] {});
  }
};

// The meter itself: the Nightmare overlay switched on and off four times a
// second is caught; switched once a second it is not.
TEST_F(Flashes, TheMeterCatchesAFullScreenFlicker) {
  const struct {
    double hz;
    bool over;
  } cases[] = {{4, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " Hz");
    Draw(KirraLevel(LevelDifficulty::Hard));
    backend->StepFrame();
    SpriteRenderer& overlay = *NightmareDarkness::Instance->spriteRenderer;
    NightmareDarkness::Instance->gameObject().SetActive(true);
    FlashMeter meter;
    const double start = Time::timeAsDouble;
    const double flashes = Measure(meter, start + 3, [&] {
      const double phase = (Time::timeAsDouble - start) * c.hz;
      overlay.color.a = phase - std::floor(phase) < 0.5 ? 0.95f : 0;
    });
    EXPECT_EQ(flashes > 3, c.over) << flashes << " flashes a second, " << meter.Where();
  }
}

// The levels as players meet them: the first level's spoken help lighting
// each input area and its completion's celebration; Nightmare's darkness with
// nobody playing (misses, falls, restarts until the game is over); a fast
// level played well, in the normal look and in the high-contrast look with
// larger notes and reduced motion.
TEST_F(Flashes, NoLevelFlashesMoreThanThreeTimesASecondOverAQuarterOfTheScreen) {
  PlayerOptions seeing;
  seeing.highContrast = true;
  seeing.largerNotes = true;
  seeing.reducedMotion = true;
  const struct {
    const char* what;
    LevelSO level;
    PlayerOptions options;
    bool autoplay;
    double seconds;
  } runs[] = {
      {"first level with its help, played to the end", MakeLevel(HeroName::Tumbo, LevelDifficulty::Easy, 2), {}, true,
       70},
      {"Nightmare, nobody plays", KirraLevel(LevelDifficulty::Nightmare), {}, false, 60},
      {"fast Hard level, played well", KirraLevel(LevelDifficulty::Hard, 2, 0.6f), {}, true, 40},
      {"fast Hard level, high contrast, larger notes, reduced motion", KirraLevel(LevelDifficulty::Hard, 2, 0.6f),
       seeing, true, 40},
  };
  std::string report;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    Draw(run.level, run.options);
    if (run.autoplay) AddAutoPlayer();
    FlashMeter meter;
    const double start = Time::timeAsDouble;
    const double flashes = Measure(meter, start + run.seconds);
    EXPECT_LE(flashes, 3.0) << meter.Where();
    const char* end = !Events("completed").empty() ? "completed" : !Events("gameover").empty() ? "game over" : "time";
    char line[240];
    std::snprintf(line, sizeof line,
                  "%s (%.1f s, ended by %s): at most %.1f flashes in any second over a quarter of the screen (%s)\n",
                  run.what, Time::timeAsDouble - start, end, flashes, meter.Where().c_str());
    report += line;
  }
  std::printf("%s", report.c_str());
}

}  // namespace
}  // namespace hopsa::test
