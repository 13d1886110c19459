#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <array>
#include <filesystem>

#include "app/ProcessRunner.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SoftwarePictures.h"

namespace hopsa {
namespace {

// Channels as bytes, for readable comparisons.
struct Px {
  int r, g, b, a;
};
Px At(const OffscreenRenderer& o, int x, int y) {
  Color c = o.PixelAt(x, y);
  auto q = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
bool IsRed(Px p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool IsBlue(Px p) { return p.b > 200 && p.r < 40 && p.g < 40; }
bool IsBlack(Px p) { return p.r < 10 && p.g < 10 && p.b < 10; }

class OffscreenRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    oldRoot_ = Resources::Root();
    // A 40x20 picture: left half red, right half blue.
    std::filesystem::create_directories(dir_.path() / "Images/Test");
    SdlSurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), (dir_.path() / "Images/Test/Halves.png").c_str()), 0);
    Resources::SetRoot(dir_.path().string());
    halves_ = Resources::LoadSprite("Images/Test/Halves");
    ASSERT_NE(halves_, nullptr);
    ASSERT_TRUE(out_.ok());
    out_.Clear(Color::Black());
  }
  void TearDown() override { Resources::SetRoot(oldRoot_); }

  // Saves a w×h picture with `fill` (x, y → RGBA bytes) and loads it as a sprite.
  template <typename Fill>
  const Sprite* MakePicture(const char* name, int w, int h, Fill fill) {
    SdlSurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Px c = fill(x, y);
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = static_cast<Uint8>(c.r), p[1] = static_cast<Uint8>(c.g), p[2] = static_cast<Uint8>(c.b),
        p[3] = static_cast<Uint8>(c.a);
      }
    std::string res = std::string("Images/Test/") + name;
    if (IMG_SavePNG(s.get(), (dir_.path() / (res + ".png")).c_str()) != 0) return nullptr;
    return Resources::LoadSprite(res);
  }

  // Leftmost and rightmost columns with a bright pixel inside `box`.
  std::pair<int, int> InkColumns(const Rect& box) {
    int first = -1, last = -1;
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
      for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        if (At(out_, x, y).r > 128) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  test::TempDir dir_;
  std::string oldRoot_;
  const Sprite* halves_ = nullptr;
  OffscreenRenderer out_{640, 360};
};

TEST_F(OffscreenRendererTest, DrawsSpritesPlainFlippedTintedAndRotated) {
  EXPECT_EQ(out_.ScreenSize(), (Vec2{640, 360}));
  out_.DrawSprite(*halves_, {100, 100, 80, 40}, 0, Color::White(), false);
  EXPECT_TRUE(IsRed(At(out_, 110, 120)));
  EXPECT_TRUE(IsBlue(At(out_, 170, 120)));
  EXPECT_TRUE(IsBlack(At(out_, 95, 120)));   // nothing drawn outside the rectangle
  EXPECT_TRUE(IsBlack(At(out_, 185, 120)));

  out_.DrawSprite(*halves_, {300, 100, 80, 40}, 0, Color::White(), true);
  EXPECT_TRUE(IsBlue(At(out_, 310, 120)));
  EXPECT_TRUE(IsRed(At(out_, 370, 120)));

  // Half alpha over black, and a tint that keeps only green (the picture has none).
  out_.DrawSprite(*halves_, {100, 200, 80, 40}, 0, Color{1, 1, 1, 0.5f}, false);
  Px half = At(out_, 110, 220);
  EXPECT_NEAR(half.r, 128, 3);
  out_.DrawSprite(*halves_, {300, 200, 80, 40}, 0, Color{0, 1, 0, 1}, false);
  EXPECT_TRUE(IsBlack(At(out_, 310, 220)));

  // Engine rotation is counter-clockwise with y up: a quarter turn brings the
  // left (red) half below the centre on screen.
  out_.DrawSprite(*halves_, {480, 100, 80, 40}, 90, Color::White(), false);
  EXPECT_TRUE(IsRed(At(out_, 520, 135)));
  EXPECT_TRUE(IsBlue(At(out_, 520, 105)));
}

// The software renderer draws a sprite that keeps its size and tint from a
// baked copy from its second drawing on; the copy must look like SDL's own
// drawing of the first.
TEST_F(OffscreenRendererTest, BakedCopiesDrawLikeTheFirstDrawing) {
  const Sprite* glass = MakePicture("Glass", 40, 20, [](int x, int) { return x < 20 ? Px{255, 0, 0, 128} : Px{0, 0, 255, 128}; });
  ASSERT_NE(glass, nullptr);
  struct Case {
    const char* what;
    const Sprite* sprite;
    Rect dst;
    Color tint;
    bool flip;
  };
  const Case cases[] = {
      {"opaque, scaled", halves_, {100, 100, 80, 40}, Color::White(), false},
      {"opaque, own size, half alpha", halves_, {100, 100, 40, 20}, Color{1, 1, 1, 0.5f}, false},
      {"opaque, scaled, tinted, see-through, mirrored", halves_, {100, 100, 80, 40}, Color{1, 0.5f, 0.25f, 0.6f}, true},
      {"translucent, scaled, tinted", glass, {100, 100, 80, 40}, Color{0.5f, 1, 1, 0.8f}, false},
  };
  // The offscreen layout and a desktop window's (no alpha channel), where
  // opaque pictures are kept in the window's layout.
  OffscreenRenderer window(640, 360, SDL_PIXELFORMAT_RGB888);
  const Color ground{0.2f, 0.4f, 0.6f, 1};
  for (OffscreenRenderer* target : {&out_, &window}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (target == &window ? " (window layout)" : ""));
      SdlRenderer& r = *target->sdlRenderer();
      ASSERT_TRUE(r.software());
      const size_t bakedBefore = r.variants().baked();
      Px first[2], second[2];
      for (Px* sample : {first, second}) {
        target->Clear(ground);
        target->DrawSprite(*c.sprite, c.dst, 0, c.tint, c.flip);
        const int y = static_cast<int>(c.dst.y + c.dst.h / 2);
        sample[0] = At(*target, static_cast<int>(c.dst.x + c.dst.w / 4), y);
        sample[1] = At(*target, static_cast<int>(c.dst.x + c.dst.w * 3 / 4), y);
      }
      EXPECT_EQ(r.variants().baked(), bakedBefore + 1);
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(first[i].r, second[i].r, 2) << i;
        EXPECT_NEAR(first[i].g, second[i].g, 2) << i;
        EXPECT_NEAR(first[i].b, second[i].b, 2) << i;
        EXPECT_NEAR(second[i].a, 255, 2);  // SDL's fast blend rounds the target's alpha
      }
      EXPECT_NE(first[0].r, first[1].r);  // the two halves differ, so mirroring shows
    }
  }
  // A plain opaque copy in the window layout.
  window.Clear(Color::Black());
  window.DrawSprite(*halves_, {10, 10, 40, 20}, 0, Color::White(), false);
  EXPECT_TRUE(IsRed(At(window, 15, 20)));
  EXPECT_TRUE(IsBlue(At(window, 45, 20)));
}

// Pictures are trimmed to their visible area; a trimmed picture still lands
// exactly where the whole picture would, mirrored and turned.
TEST_F(OffscreenRendererTest, TrimmedPicturesLandWhereTheWholePictureWould) {
  // 60x40, visible only in x 6..35, y 4..23: red left, blue right.
  const Sprite* framed = MakePicture("Framed", 60, 40, [](int x, int y) {
    if (x < 6 || x >= 36 || y < 4 || y >= 24) return Px{0, 0, 0, 0};
    return x < 21 ? Px{255, 0, 0, 255} : Px{0, 0, 255, 255};
  });
  ASSERT_NE(framed, nullptr);
  // Drawn at twice its size around the centre (160, 140): red's centre is at
  // (-33, -12) from it and blue's at (-3, -12).
  const Rect dst{100, 100, 120, 80};
  struct Case {
    const char* what;
    float rotation;
    bool flip;
    int redX, redY, blueX, blueY;
  };
  const Case cases[] = {
      {"plain", 0, false, 127, 128, 157, 128},
      {"mirrored", 0, true, 193, 128, 163, 128},
      {"a quarter turn", 90, false, 148, 173, 148, 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int drawing = 0; drawing < 2; ++drawing) {  // the first drawing, then the baked copy
      out_.Clear(Color::Black());
      out_.DrawSprite(*framed, dst, c.rotation, Color::White(), c.flip);
      EXPECT_TRUE(IsRed(At(out_, c.redX, c.redY))) << drawing;
      EXPECT_TRUE(IsBlue(At(out_, c.blueX, c.blueY))) << drawing;
      EXPECT_TRUE(IsBlack(At(out_, 205, 175))) << drawing;  // the transparent border stays clear
    }
  }
  // Nothing visible: nothing drawn, no placeholder.
  const Sprite* empty = MakePicture("Empty", 8, 8, [](int, int) { return Px{255, 255, 255, 0}; });
  ASSERT_NE(empty, nullptr);
  out_.Clear(Color::Black());
  out_.DrawSprite(*empty, {0, 0, 64, 64}, 0, Color::White(), false);
  EXPECT_TRUE(IsBlack(At(out_, 32, 32)));
}

// Background strips are drawn side by side at fractional positions; rounded
// edge by edge they neither leave a gap nor overlap, in the first drawing
// and from the baked copy.
TEST_F(OffscreenRendererTest, StripsSideBySideLeaveNoSeam) {
  for (int drawing = 0; drawing < 2; ++drawing) {
    SCOPED_TRACE(drawing);
    out_.Clear(Color::Black());
    for (float x : {10.4f, 90.4f, 170.4f}) out_.DrawSprite(*halves_, {x, 0, 80, 40}, 0, Color::White(), false);
    EXPECT_TRUE(IsBlack(At(out_, 9, 20)));
    for (int x = 10; x < 250; ++x) ASSERT_FALSE(IsBlack(At(out_, x, 20))) << x;
    EXPECT_TRUE(IsBlack(At(out_, 250, 20)));
  }
}

TEST_F(OffscreenRendererTest, FadesBakeNothingAndCopiesStayWithinTheirLimits) {
  const Sprite* glass = MakePicture("Glass", 40, 20, [](int, int) { return Px{255, 0, 0, 128}; });
  ASSERT_NE(glass, nullptr);
  soft::VariantCache& cache = out_.sdlRenderer()->variants();
  for (int i = 1; i <= 30; ++i) out_.DrawSprite(*glass, {0, 0, 80, 40}, 0, Color{1, 1, 1, i / 31.0f}, false);
  EXPECT_EQ(cache.baked(), 0u);
  EXPECT_EQ(cache.size(), 0u);  // combinations seen once wait in a fixed ring, not in the cache
  // An opaque picture fading shares one copy without alpha, whatever the alpha.
  for (int i = 1; i <= 30; ++i) out_.DrawSprite(*halves_, {0, 0, 80, 40}, 0, Color{1, 1, 1, i / 31.0f}, false);
  EXPECT_EQ(cache.baked(), 1u);

  cache.SetLimits(4, 3 * 80 * 40 * 4);
  EXPECT_LE(cache.size(), 4u);
  for (int w = 60; w < 70; ++w)
    for (int i = 0; i < 2; ++i) out_.DrawSprite(*halves_, {0, 0, static_cast<float>(w), 40}, 0, Color::White(), false);
  EXPECT_LE(cache.size(), 4u);
  EXPECT_LE(cache.bytes(), 3u * 80 * 40 * 4);
  EXPECT_GE(cache.baked(), 1u);
}

TEST(SoftwarePictures, ScalingKeepsEdgesTheirColourAndBakesTintAndMirror) {
  // White on the left, transparent black on the right.
  SdlSurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  auto* px = static_cast<Uint32*>(src->pixels);
  px[0] = 0xFFFFFFFFu;
  px[1] = 0x00000000u;

  SdlSurfacePtr wide = soft::MakeVariant(src.get(), 8, 1, soft::Tint{}, false);
  ASSERT_TRUE(wide);
  const auto* w = static_cast<const Uint32*>(wide->pixels);
  bool sawPartial = false;
  for (int x = 0; x < 8; ++x) {
    const Uint32 a = w[x] >> 24;
    if (a == 0) continue;
    sawPartial |= a < 255;
    EXPECT_EQ(w[x] & 0xFFFFFFu, 0xFFFFFFu) << x;  // no grey fringe from the transparent pixel
  }
  EXPECT_TRUE(sawPartial);

  SdlSurfacePtr tinted = soft::MakeVariant(src.get(), 2, 1, soft::Tint{255, 128, 0, 128}, true);
  ASSERT_TRUE(tinted);
  const auto* t = static_cast<const Uint32*>(tinted->pixels);
  EXPECT_EQ(t[0], 0u);
  EXPECT_EQ(t[1], 0x80FF8000u);

  SdlSurfacePtr trimmedAway(SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(trimmedAway.get(), nullptr, 0);
  EXPECT_EQ(soft::VisibleArea(trimmedAway.get()).w, 0);
  static_cast<Uint32*>(trimmedAway->pixels)[2 * 5 + 3] = 0x01000000u;
  const SDL_Rect one = soft::VisibleArea(trimmedAway.get());
  EXPECT_EQ((std::array{one.x, one.y, one.w, one.h}), (std::array{3, 2, 1, 1}));
}

TEST_F(OffscreenRendererTest, FillsAndOutlinesWithAlphaBlending) {
  out_.FillRect({10, 10, 50, 50}, Color{1, 1, 1, 0.5f});
  Px p = At(out_, 30, 30);
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_NEAR(p.g, 128, 3);
  EXPECT_TRUE(IsBlack(At(out_, 61, 30)));

  // A translucent frame: its bands do not overlap, so the corners are as light as the edges.
  out_.OutlineRect({100, 100, 100, 60}, Color{1, 0, 0, 0.5f}, 4);
  Px corner = At(out_, 101, 101), edge = At(out_, 150, 101), side = At(out_, 101, 130);
  EXPECT_NEAR(corner.r, 128, 3);
  EXPECT_EQ(corner.r, edge.r);
  EXPECT_EQ(corner.r, side.r);
  EXPECT_TRUE(IsBlack(At(out_, 150, 130)));  // inside stays untouched
  EXPECT_TRUE(IsBlack(At(out_, 150, 105)));  // just past the 4-pixel band
}

TEST_F(OffscreenRendererTest, DrawsTextAlignedTintedAndMeasured) {
  TextStyle st;
  st.size = 40;
  st.color = Color::White();
  st.bold = true;
  Vec2 size = out_.MeasureText("Hopsa", 40, true);
  EXPECT_GT(size.x, 60);
  EXPECT_GT(size.y, 30);

  const Rect leftBox{0, 0, 640, 60}, centreBox{0, 100, 640, 60}, rightBox{0, 200, 640, 60};
  st.align = TextAlign::Left;
  out_.DrawText("Hopsa", leftBox, st);
  st.align = TextAlign::Center;
  out_.DrawText("Hopsa", centreBox, st);
  st.align = TextAlign::Right;
  out_.DrawText("Hopsa", rightBox, st);

  auto [l0, l1] = InkColumns(leftBox);
  auto [c0, c1] = InkColumns(centreBox);
  auto [r0, r1] = InkColumns(rightBox);
  ASSERT_GE(l0, 0);
  EXPECT_LT(l0, 8);
  EXPECT_NEAR((c0 + c1) / 2.0, 320, 6);
  EXPECT_GT(r1, 640 - 8);
  // The ink is about as wide as the measured text (side bearings aside).
  EXPECT_NEAR(c1 - c0, size.x, 8);

  // Text is tinted, not rendered anew per colour.
  size_t before = out_.sdlRenderer()->textCache().size();
  st.align = TextAlign::Center;
  st.color = Color{1, 0, 0, 1};
  out_.DrawText("Hopsa", {0, 300, 640, 60}, st);
  EXPECT_EQ(out_.sdlRenderer()->textCache().size(), before);
  bool sawRed = false;
  for (int x = 250; x < 390 && !sawRed; ++x)
    for (int y = 300; y < 360 && !sawRed; ++y) sawRed = IsRed(At(out_, x, y));
  EXPECT_TRUE(sawRed);
}

TEST_F(OffscreenRendererTest, TextCacheDropsLeastRecentlyUsed) {
  SdlTextCache& cache = out_.sdlRenderer()->textCache();
  cache.SetLimits(8, 64u << 20);
  TextStyle st;
  for (int i = 0; i < 100; ++i) out_.DrawText("Score " + std::to_string(i), {0, 0, 640, 60}, st);
  EXPECT_EQ(cache.size(), 8u);

  // A label drawn every frame stays while changing ones come and go.
  uint64_t hits = cache.hits();
  for (int i = 0; i < 20; ++i) {
    out_.DrawText("Lives", {0, 0, 640, 60}, st);
    out_.DrawText("Score " + std::to_string(1000 + i), {0, 0, 640, 60}, st);
  }
  EXPECT_EQ(cache.hits(), hits + 19);
  EXPECT_LE(cache.size(), 8u);

  cache.SetLimits(100, 1);  // over the byte budget: only the newest stays
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.Get("", 32, false, TextAlign::Left), nullptr);
}

// A number (a score that changes every tick) is drawn from one cached picture
// per digit: after the ten digits nothing new is rendered, and the number
// stands where and as wide as the whole line would.
TEST_F(OffscreenRendererTest, NumbersAreDrawnFromCachedDigits) {
  SdlTextCache& cache = out_.sdlRenderer()->textCache();
  TextStyle st;
  st.size = 40;
  st.bold = true;
  st.color = Color::White();
  const Rect box{0, 0, 640, 60};
  for (int i = 0; i < 1000; ++i) out_.DrawText(std::to_string(i), box, st);
  EXPECT_EQ(cache.size(), 10u);
  EXPECT_EQ(cache.misses(), 10u);

  out_.Clear(Color::Black());
  out_.DrawText("2024", box, st);
  const SdlTextCache::Entry* line = cache.Get("2024", 40, true, TextAlign::Left);  // rendered whole, for comparison
  ASSERT_NE(line, nullptr);
  const Vec2 measured = out_.MeasureText("2024", 40, true);
  EXPECT_NEAR(measured.x, line->width, 3);
  EXPECT_EQ(measured.y, line->height);
  auto [first, last] = InkColumns(box);
  ASSERT_GE(first, 0);
  EXPECT_NEAR((first + last) / 2.0, 320, 4);
  EXPECT_NEAR(last - first, line->width, 8);
}

// A sprite thinner than half a pixel (a safe-frame strip of no thickness,
// give or take rounding) draws nothing, turned or not.
TEST_F(OffscreenRendererTest, SpritesUnderHalfAPixelDrawNothing) {
  for (float rotation : {0.0f, 90.0f, 180.0f}) {
    out_.Clear(Color::Black());
    out_.DrawSprite(*halves_, {100, 100, 300, 0.3f}, rotation, Color::White(), false);
    out_.DrawSprite(*halves_, {100, 100, 0.2f, 300}, rotation, Color::White(), false);
    for (int y = 90; y < 410; y += 5)
      for (int x = 90; x < 410; x += 5) ASSERT_TRUE(IsBlack(At(out_, x, y))) << rotation << " at " << x << "," << y;
  }
}

TEST_F(OffscreenRendererTest, SavesThePictureAsPng) {
  out_.FillRect({0, 0, 320, 360}, Color{0, 0.5f, 1, 1});
  auto file = dir_.path() / "shot.png";
  ASSERT_TRUE(out_.SavePng(file.string()));
  SdlSurfacePtr back(IMG_Load(file.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->w, 640);
  EXPECT_EQ(back->h, 360);
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  auto* p = static_cast<const Uint8*>(rgba->pixels) + 10 * rgba->pitch + 10 * 4;
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 255);

  LogCapture log;
  EXPECT_FALSE(out_.SavePng((dir_.path() / "no/such/dir.png").string()));
  EXPECT_TRUE(log.Contains("no/such/dir.png"));
}

TEST_F(OffscreenRendererTest, UnreadablePictureShowsAPlaceholderAndWarnsOnce) {
  std::filesystem::create_directories(dir_.path() / "Images/Broken");
  // A PNG header with a size and nothing after it: Resources accepts it, decoding fails.
  const unsigned char header[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 8, 0, 0, 0, 8};
  {
    std::FILE* f = std::fopen((dir_.path() / "Images/Broken/Bad.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    std::fclose(f);
  }
  const Sprite* bad = Resources::LoadSprite("Images/Broken/Bad");
  ASSERT_NE(bad, nullptr);
  LogCapture log;
  out_.DrawSprite(*bad, {10, 10, 20, 20}, 0, Color::White(), false);
  out_.DrawSprite(*bad, {10, 10, 20, 20}, 0, Color::White(), false);
  Px p = At(out_, 20, 20);
  EXPECT_TRUE(p.r > 200 && p.b > 200 && p.g < 40);
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(log.Contains("Cannot load picture"));
}

}  // namespace
}  // namespace hopsa
