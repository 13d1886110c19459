#pragma once
// Shared set-up for the widget tests: a headless backend on a manual clock,
// a renderer that records what the widgets draw, and a canvas to put them on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {

// Keeps every draw call of the last frame. Text is measured as half the font
// size per UTF-8 character, which is enough for layout checks.
class RecordingRenderer : public IRenderer {
 public:
  enum class Kind { Sprite, Fill, Outline, Text };
  struct Call {
    Kind kind;
    Rect rect;
    Color color;
    std::string text;
  };
  std::vector<Call> calls;

  Vec2 ScreenSize() const override { return {1280, 720}; }
  void Clear(Color) override { calls.clear(); }
  void DrawSprite(const Sprite&, const Rect& dst, float, Color tint, bool) override {
    calls.push_back({Kind::Sprite, dst, tint, {}});
  }
  void FillRect(const Rect& dst, Color c) override { calls.push_back({Kind::Fill, dst, c, {}}); }
  void OutlineRect(const Rect& dst, Color c, float) override { calls.push_back({Kind::Outline, dst, c, {}}); }
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override {
    calls.push_back({Kind::Text, box, style.color, std::string(text)});
  }
  Vec2 MeasureText(std::string_view text, float size, bool) override {
    float chars = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) chars += 1;
    return {chars * size * 0.5f, size};
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.kind == Kind::Text) out.push_back(c.text);
    return out;
  }
  // Index of the first call drawing `text`, or -1.
  int IndexOfText(const std::string& text) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == Kind::Text && calls[i].text == text) return static_cast<int>(i);
    return -1;
  }
  std::vector<Call> FillsOf(Color c) const {
    std::vector<Call> out;
    for (auto& call : calls)
      if (call.kind == Kind::Fill && call.color == c) out.push_back(call);
    return out;
  }
};

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    auto r = std::make_unique<RecordingRenderer>();
    renderer = r.get();
    backend.SetRenderer(std::move(r));
    backend.Attach();
    Canvas::SetScreenSize({1280, 720});
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { World::Reset(); }

  // A widget centred at `pos` (design pixels from the screen centre, y up).
  template <class T, class Init>
  T& Make(Vec2 pos, Vec2 size, Init&& init) {
    GameObject& o = GameObject::Create("Widget", canvas);
    o.AddComponent<RectTransform>().Centered(pos, size);
    return o.AddComponent<T>(std::forward<Init>(init));
  }
  template <class T>
  T& Make(Vec2 pos, Vec2 size) {
    return Make<T>(pos, size, [](T&) {});
  }

  double Now() const { return Time::timeAsDouble; }
  // A click: press in the next frame, release in the one after.
  void Click(Vec2 p) {
    backend.Click(Now(), p);
    backend.StepFrames(2);
  }
  void Press(Key k) {
    backend.KeyPress(Now(), k);
    backend.StepFrames(2);
  }
  void Type(const std::string& utf8) {
    InputScript::Event e;
    e.kind = InputScript::Event::Kind::Text;
    e.text = utf8;
    backend.At(Now(), e);
    backend.StepFrame();
  }
  void Mouse(InputScript::Event::Kind kind, Vec2 p) {
    InputScript::Event e;
    e.kind = kind;
    e.position = p;
    backend.At(Now(), e);
    backend.StepFrame();
  }

  HeadlessBackend backend;
  RecordingRenderer* renderer = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace hopsa::test
