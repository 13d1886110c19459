// Every text the level shows a player stands out from what is behind it by at
// least 4.5:1, in every difficulty, measured on the drawn picture: the frame
// is drawn as it stands and again without the text; the pixels where the
// text's own colour shows are its strokes, and the second picture is what lies
// behind them at those pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/GameSetup.h"
#include "app/common/GameStart.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Countdown.h"
#include "game/level/InputAlert.h"
#include "game/level/Result.h"
#include "game/level/Score.h"
#include "level/LevelTestSupport.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace hopsa::test {
namespace {

double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Ratio(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measurement {
  double ratio = 0;  // the contrast that 90 % of the text's stroke pixels reach
  int strokePixels = 0;
};

// The measuring tool: `label` against what is drawn behind it, inside its box.
Measurement MeasureText(OffscreenRenderer& picture, Text& label) {
  const Rect box = label.rect().ScreenRect();
  const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
  const int x1 = std::min(picture.width(), static_cast<int>(box.x + box.w));
  const int y1 = std::min(picture.height(), static_cast<int>(box.y + box.h));
  Graphics::Draw(picture);
  std::vector<Color> with;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) with.push_back(picture.PixelAt(x, y));
  const float alpha = label.color.a;
  label.color.a = 0;
  Graphics::Draw(picture);
  label.color.a = alpha;
  std::vector<double> ratios;
  size_t i = 0;
  const Color ink = label.color;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++i) {
      const Color a = with[i], b = picture.PixelAt(x, y);
      const bool stroke = std::abs(a.r - ink.r) < 0.08f && std::abs(a.g - ink.g) < 0.08f && std::abs(a.b - ink.b) < 0.08f;
      const bool changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
      if (stroke && changed) ratios.push_back(Ratio(a, b));
    }
  Graphics::Draw(picture);  // the picture as it stands again, for a screenshot
  Measurement m;
  m.strokePixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return m;
  std::sort(ratios.begin(), ratios.end());
  m.ratio = ratios[ratios.size() / 10];
  return m;
}

class Contrast : public LevelFixture {
 public:
  OffscreenRenderer* picture = nullptr;
  std::map<std::string, double> worst;  // per text and difficulty, for the report

  void Start(LevelDifficulty d) {
    Restart();
    auto r = std::make_unique<OffscreenRenderer>(1280, 720);
    picture = r.get();
    backend->SetRenderer(std::move(r));
    Canvas::SetScreenSize({1280, 720});
    StartLevel(KirraLevel(d, 3, 1, 1));
  }

  // Steps until `ready` holds after a frame, then measures `label` there.
  template <typename Ready>
  void MeasureWhen(const std::string& what, LevelDifficulty d, Text* label, Ready ready, double until) {
    SCOPED_TRACE(what + " in " + EnumName(d));
    ASSERT_NE(label, nullptr);
    while (!ready() && Time::timeAsDouble < until) backend->StepFrame();
    ASSERT_TRUE(ready()) << "never shown by t=" << until;
    const Measurement m = MeasureText(*picture, *label);
    EXPECT_GT(m.strokePixels, 40) << "\"" << label->text << "\": too few stroke pixels to measure";
    EXPECT_GE(m.ratio, 4.5) << "\"" << label->text << "\"";
    worst[what + " " + EnumName(d)] = m.ratio;
    if (const char* dir = std::getenv("HOPSA_CONTRAST_SHOTS"))
      picture->SavePng(std::string(dir) + "/contrast-" + EnumName(d) + "-" + what + ".png");
  }
};

TEST_F(Contrast, EveryTextReadsAgainstWhatIsBehindItInEveryDifficulty) {
  for (LevelDifficulty d : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard,
                            LevelDifficulty::Nightmare, LevelDifficulty::Freestyle}) {
    Start(d);
    Text* countdown = Countdown::Instance ? Countdown::Instance->text.get() : nullptr;
    Text* alert = InputAlert::Instance ? InputAlert::Instance->text.get() : nullptr;
    Text* judgement = Result::Instance ? Result::Instance->text.get() : nullptr;
    auto shown = [](Text* t, const char* text = nullptr) {
      return [t, text] {
        return t && t->gameObject().activeInHierarchy() && t->color.a >= 0.999f && !t->text.empty() &&
               (!text || t->text == text);
      };
    };
    // The first count-in, with the level's first background, and a press in it.
    MeasureWhen("countdown", d, countdown, shown(countdown), 11);
    Press(Time::timeAsDouble + 0.2, UserInputType::High);
    MeasureWhen("alert", d, alert, shown(alert), 12);
    // Nobody plays the first player tact: a miss.
    MeasureWhen("missed", d, judgement, shown(judgement, "input interval missed"), 20);
    // After the fall the machine counts in again (its numbers stay hidden
    // after the level's first count-in), now in the level's full darkness on
    // Nightmare; a press there, then its first player note is hit.
    auto restarted = [&] { return level().phase == LevelPhase::Click; };
    while (!restarted() && Time::timeAsDouble < 25) backend->StepFrame();
    ASSERT_TRUE(restarted());
    RunUntil(Time::timeAsDouble + 1.0);  // the alert of the first press has faded by now
    Press(Time::timeAsDouble + 0.05, UserInputType::Low);
    MeasureWhen("alert-again", d, alert, [&] { return shown(alert)() && !Events("refused").empty() &&
                                                      Events("refused").back()["t"].get<double>() > 13; }, 27);
    const double restart = Time::timeAsDouble;
    bool pressed = false;
    auto hit = [&] {
      if (!pressed && machine().tactCounter >= 2 && machine().noteList.size() > 8) {
        for (size_t k = 8; k < 16; ++k)
          if (machine().noteList[k]->InputType != UserInputType::None) {
            Press(machine().noteList[k]->PlayTime, machine().noteList[k]->InputType);
            pressed = true;
            break;
          }
      }
      return shown(judgement, "HIT")();
    };
    MeasureWhen("hit", d, judgement, hit, restart + 12);
    if (d == LevelDifficulty::Freestyle) {
      MeasureWhen("score", d, Score::Instance->text.get(), shown(Score::Instance->text.get()), Time::timeAsDouble + 1);
      MeasureWhen("top", d, Score::Instance->top.get(), shown(Score::Instance->top.get()), Time::timeAsDouble + 1);
    }
  }
  std::string report;
  for (const auto& [what, ratio] : worst) report += what + " " + std::to_string(ratio).substr(0, 5) + "\n";
  RecordProperty("contrast", report);
  std::printf("%s", report.c_str());
}

// The menus' texts too: every text shown on Home and Level Select, fresh and
// with some progress.
TEST_F(Contrast, EveryMenuTextReadsAgainstWhatIsBehindIt) {
  Restart();
  auto r = std::make_unique<OffscreenRenderer>(1280, 720);
  picture = r.get();
  backend->SetRenderer(std::move(r));
  Canvas::SetScreenSize({1280, 720});
  SceneManager::SetBuildList(ComposeBuildList(GameSetups::All()));
  for (const char* scene : {"Home", "Level Select"}) {
    SCOPED_TRACE(scene);
    SceneManager::LoadSceneNow(scene);
    backend->StepFrames(30);
    std::vector<Text*> texts;
    World::Get().FindObjectsOfType(texts);
    int measured = 0;
    for (Text* t : texts) {
      if (!t->gameObject().activeInHierarchy() || t->color.a < 0.999f || t->text.empty()) continue;
      const Measurement m = MeasureText(*picture, *t);
      if (m.strokePixels < 40) continue;  // hidden behind something else
      ++measured;
      EXPECT_GE(m.ratio, 4.5) << "\"" << t->text << "\" (" << t->gameObject().name << ")";
      worst[std::string(scene) + " \"" + t->text + "\""] = m.ratio;
    }
    EXPECT_GT(measured, 0);
  }
  std::string report;
  for (const auto& [what, ratio] : worst) report += what + " " + std::to_string(ratio).substr(0, 5) + "\n";
  std::printf("%s", report.c_str());
}

}  // namespace
}  // namespace hopsa::test
