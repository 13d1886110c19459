#include "game/level/Hero.h"

#include "engine/Tween.h"
#include "game/level/LevelHost.h"
#include "game/level/Machine.h"
#include "game/level/UserInput.h"
#include "game/options/PlayerOptions.h"
#include "game/sound/SoundLibrarySO.h"

namespace hopsa {

std::vector<Hero::Name> Hero::NameList() { return {Name::Tumbo, Name::Kirra, Name::Oskel, Name::Vesna, Name::Lidka}; }

void Hero::Awake() {
  Instance = this;
  // The hero voice and note clips are the running hero's, asked at each play.
  SoundLibrarySO::runningHero = [] {
    Hero* hero = Instance.get();
    return hero ? hero->heroName : Name::Kirra;
  };
  falling = false;
  if (GameObject* figure = heroAnimation.get()) {
    animator = figure->GetComponent<Animator>();
    spriteRenderer = figure->GetComponent<SpriteRenderer>();
  }
}

void Hero::Start() {
  restY_ = gameObject().transform.localPosition.y;
  // Standing on screen until the machine's start makes it run (during the
  // first level's spoken help too).
  if (Animator* a = animator.get(); a && a->HasState("Idle")) a->Play("Idle");
  if (LevelHost::levelSO) heroName = LevelHost::levelSO->heroName;
}

void Hero::Update() {
  const float scale = Machine::CurrentTimeScale();
  if (Animator* a = animator.get(); a && scale > 0) a->speed = 1.0f / scale;
}

// The animation is authored with Kirra's frames; show the running hero's
// picture of the same frame, at that hero's height.
void Hero::LateUpdate() {
  SpriteRenderer* sr = spriteRenderer.get();
  Animator* a = animator.get();
  if (sr && a) sr->sprite = HeroSprite(a->currentSprite());
  if (GameObject* figure = heroAnimation.get()) {
    auto it = positionY.find(heroName);
    figure->transform.localPosition = Vec3(0, it != positionY.end() ? it->second : 0.0f, 0);
  }
}

// "Images/Characters/" + hero + "/" + hero + the frame's name without "Kirra";
// a missing picture leaves the figure without one for that frame.
const Sprite* Hero::HeroSprite(const Sprite* frame) {
  if (!frame) return nullptr;
  auto key = std::make_pair(frame, heroName);
  if (auto it = swapped_.find(key); it != swapped_.end()) return it->second;
  std::string rest = frame->name;
  const std::string kirra = EnumName(defaultHeroName);
  for (auto p = rest.find(kirra); p != std::string::npos; p = rest.find(kirra)) rest.erase(p, kirra.size());
  const std::string name = EnumName(heroName);
  const Sprite* sprite = Resources::LoadSprite("Images/Characters/" + name + "/" + name + rest);
  swapped_.emplace(key, sprite);
  return sprite;
}

void Hero::Run() {
  falling = false;
  hopping_ = false;
  if (Animator* a = animator.get(); a && a->HasState("Run")) a->Play("Run");
  if (UserInput* input = UserInput::Instance.get()) input->Active = true;
}

// A hit: up to the hop height over d and back over d, then run (input resumes
// after 2 x d). A wrong input: down to the dip height and back, over d / 2
// each, while the fall starts. A hit during a hop restarts the hop from the
// current height, so a quick run of hits reads as a run of hops.
//
// With reduced motion (PlayerOptions::reducedMotion) a hop and a dip go half
// as far from the rest height, over the same time: the figure moves half as
// fast and the rhythm of hops stays the same.
void Hero::Jump(bool correct) {
  const float d = jumpTime * Machine::CurrentTimeScale();
  const bool soft = PlayerOptions::Current().reducedMotion;
  auto height = [this, soft](float full) { return soft ? restY_ + (full - restY_) * kSoftHop : full; };
  if (correct) {
    MoveAndReturn(height(kHopHeight), d, d, true);
  } else {
    MoveAndReturn(height(kDipHeight), d * 0.5f, d * 0.5f, false);
    StartRoutine(Fall());
  }
}

void Hero::MoveAndReturn(float turn, float out, float back, bool hop) {
  if (move_) move_->Kill();
  hopping_ = hop;
  Tween& t = Tweens::LocalMoveY(gameObject(), turn, out).OnComplete(*this, [this, back, hop] { ReturnToRest(back, hop); });
  move_ = Tweens::Handle(t);
}

void Hero::ReturnToRest(float back, bool hop) {
  Tween& t = Tweens::LocalMoveY(gameObject(), restY_, back);
  if (hop) t.OnComplete(*this, [this] { CorrectJumpCompleted(); });
  move_ = Tweens::Handle(t);
}

void Hero::CorrectJumpCompleted() { Run(); }

Routine Hero::Fall() {
  falling = true;
  hopping_ = false;
  if (Animator* a = animator.get(); a && a->HasState("Fall")) a->Play("Fall");
  co_await Wait(fallTime * Machine::CurrentTimeScale());
  falling = false;
  if (Machine* m = Machine::Instance.get()) m->StartRoutine(m->StartMachine(true, 0));
}

}  // namespace hopsa
