#include "scenes/LevelSelectScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/level/LevelLibrarySO.h"
#include "game/shell/Character.h"
#include "game/shell/LevelSelect.h"
#include "game/shell/LevelSelectHeroImage.h"
#include "game/shell/StartHomeButton.h"
#include "scenes/GameScenes.h"
#include "template/presentation/PortraitPlacement.h"

namespace hopsa {
namespace {
constexpr Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr Color kTitle{0.12f, 0.2f, 0.45f, 1};

// Layout in design pixels (1280x720, y up from the centre).
constexpr float kCardSpacing = 240;
constexpr Vec2 kPictureCentre{0, 118};
constexpr Vec2 kPictureSize{200, 254};
constexpr float kButtonSize = 100;
// Easy and Medium side by side, Hard and Nightmare below, Freestyle at the bottom.
constexpr std::array<Vec2, Character::kDifficulties> kButtonCentres{
    Vec2{-54, -70}, Vec2{54, -70}, Vec2{-54, -178}, Vec2{54, -178}, Vec2{0, -286}};

// Portrait: one card per row, its picture at the left and the five buttons
// in a line right of it, each 180 design pixels (55 CSS px on a phone 390 CSS
// px wide, more on every wider one), the rows within 1280 x 1280.
constexpr float kPortraitRowHeight = 230;
constexpr float kPortraitFirstRowY = 400;
constexpr float kPortraitButtonSize = 180;
constexpr Vec2 kPortraitPicture{-530, 0};
constexpr Vec2 kPortraitPictureSize{180, 229};
constexpr float kPortraitFirstButtonX = -330;
constexpr float kPortraitButtonStep = 210;

// Read once per run: the table is authored data and never changes.
std::shared_ptr<const LevelLibrarySO> Library() {
  static std::shared_ptr<const LevelLibrarySO> library = [] {
    std::string error;
    auto loaded = LevelLibrarySO::Load(LevelLibrarySO::kDefaultPath, error);
    if (!loaded) {
      Log::Error(error);
      return std::shared_ptr<const LevelLibrarySO>();
    }
    return std::make_shared<const LevelLibrarySO>(std::move(*loaded));
  }();
  return library;
}

// A difficulty button of a card. It asks the card's Character at press time,
// so the buttons can be laid out before the card that takes them.
Button& DifficultyButton(GameObject& card, LevelDifficulty difficulty) {
  const int index = static_cast<int>(difficulty);
  const std::string name = EnumName(difficulty);
  GameObject& o = GameObject::Create(name, &card);
  const Vec2 centre = kButtonCentres[static_cast<size_t>(index)];
  o.AddComponent<RectTransform>([centre](RectTransform& r) { r.Centered(centre, {kButtonSize, kButtonSize}); });
  Button& button = o.AddComponent<Button>([&name](Button& b) {
    b.sprite = Resources::LoadSprite("Images/LevelSelect/Difficulty" + name);
    if (!b.sprite) {
      b.caption = std::string(1, name[0]);
      b.color = Color{1, 0.85f, 0.3f, 1};
    }
  });
  Ref<GameObject> cardRef = &card;
  button.onClick.AddListener([cardRef, index] {
    if (!cardRef) return;
    if (auto* character = cardRef->GetComponent<Character>()) character->StartLevel(index);
  });
  // The padlock, shown by the card while the button is locked.
  GameObject& padlock = GameObject::Create(Character::kLockedChild, &o);
  padlock.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  padlock.AddComponent<Image>([](Image& i) {
    i.sprite = Resources::LoadSprite("Images/LevelSelect/Locked");
    i.raycastTarget = false;
    if (!i.sprite) i.color = Color{0.3f, 0.3f, 0.35f, 0.6f};
  });
  // The tick, shown by the card once the level is completed.
  GameObject& tick = GameObject::Create(Character::kCompletedChild, &o);
  tick.AddComponent<RectTransform>([](RectTransform& r) {
    r.Anchor({1, 1}, {1, 1});
    r.anchoredPosition = Vec2(-10, -10);
    r.sizeDelta = Vec2(44, 44);
  });
  tick.AddComponent<Image>([](Image& i) {
    i.sprite = Resources::LoadSprite("Images/LevelSelect/Completed");
    i.raycastTarget = false;
  });
  tick.SetActive(false);
  const float scale = kPortraitButtonSize / kButtonSize;
  PortraitPlacement::ScaledCentered(
      o, {kPortraitFirstButtonX + kPortraitButtonStep * static_cast<float>(index), 0}, {kButtonSize * scale, kButtonSize * scale});
  return button;
}

void Card(GameObject& row, HeroName hero, float x) {
  const std::string name = EnumName(hero);
  GameObject& card = GameObject::Create(name, &row);
  card.AddComponent<RectTransform>([x](RectTransform& r) { r.Centered({x, 0}, {kCardSpacing, 720}); });
  const float rowY = kPortraitFirstRowY - kPortraitRowHeight * static_cast<float>(hero);
  card.AddComponent<PortraitPlacement>().Centered({0, rowY}, {1280, kPortraitRowHeight});

  GameObject& picture = GameObject::Create("Picture", &card);
  picture.AddComponent<RectTransform>([](RectTransform& r) { r.Centered(kPictureCentre, kPictureSize); });
  picture.AddComponent<Image>([&name](Image& i) {
    i.sprite = Resources::LoadSprite("Images/LevelSelect/Card" + name);
    i.preserveAspect = true;
  });
  picture.AddComponent<LevelSelectHeroImage>([&card](LevelSelectHeroImage& h) { h.character = &card; });
  picture.AddComponent<PortraitPlacement>().Centered(kPortraitPicture, kPortraitPictureSize);

  std::array<Button*, Character::kDifficulties> b{};
  for (int i = 0; i < Character::kDifficulties; ++i)
    b[static_cast<size_t>(i)] = &DifficultyButton(card, static_cast<LevelDifficulty>(i));
  card.AddComponent<Character>([&](Character& c) {
    c.levelLibrary = Library();
    c.heroName = hero;
    c.easy = b[0];
    c.medium = b[1];
    c.hard = b[2];
    c.nightmare = b[3];
    c.freestyle = b[4];
  });
}
}  // namespace

void BuildLevelSelectScene() {
  GameObject& canvas = scene_parts::MenuBase(kSky, "Images/Level/BackgroundFar");

  GameObject& title = GameObject::Create("Title", &canvas);
  title.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, 308}, {700, 60}); });
  title.AddComponent<Text>([](Text& t) {
    t.text = "Vyber si kamaráda";
    t.fontSize = 44;
    t.bold = true;
    t.color = kTitle;
  });
  title.AddComponent<PortraitPlacement>().Centered({0, 570}, {1200, 100}, 1.6f);

  // Every direct child of the row is a card, as LevelSelect expects.
  GameObject& row = GameObject::Create("LevelSelect", &canvas);
  row.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  row.AddComponent<LevelSelect>();
  for (int h = 0; h < 5; ++h)
    Card(row, static_cast<HeroName>(h), (static_cast<float>(h) - 2) * kCardSpacing);

  scene_parts::HomeButton(canvas);
}

}  // namespace hopsa
