#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// The running figure: runs, hops on every hit, dips and falls on a wrong input,
// falls on a missed note; the end of a fall restarts the machine. Its animation
// is authored with Kirra's frames and shown with the running hero's sprites.
class Hero : public Component {
  HOPSA_TYPE(Hero, Component)
 public:
  using Name = HeroName;
  static inline Ref<Hero> Instance;
  // True from the start to the end of a fall: judging applies one penalty per fall.
  static inline bool falling = false;
  static std::vector<Name> NameList();  // all five, in value order

  // Authored.
  Ref<GameObject> heroAnimation;  // child with the Animator and the SpriteRenderer
  float jumpTime = 0.1f;          // half a hop at timeScale 1
  float fallTime = 1.5f;          // a fall at timeScale 1

  static constexpr Name defaultHeroName = Name::Kirra;
  Name heroName = Name::Kirra;
  const std::map<Name, float> positionY{
      {Name::Tumbo, 0.0f}, {Name::Kirra, 0.0f}, {Name::Oskel, 0.38f}, {Name::Vesna, 0.44f}, {Name::Lidka, 0.38f}};

  void Run();
  void Jump(bool correct);
  Routine Fall();
  void CorrectJumpCompleted();
  // True from a hit's hop until the hero runs again (input is off meanwhile,
  // except a press inside a note's window that is not yet judged).
  bool hopping() const { return hopping_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  Ref<Animator> animator;
  Ref<SpriteRenderer> spriteRenderer;
  const Sprite* HeroSprite(const Sprite* frame);
  // Moves the hero to `turn` over `out` seconds and back to its rest height
  // over `back` seconds, from wherever it is (a hop may restart mid-air).
  void MoveAndReturn(float turn, float out, float back, bool hop);
  void ReturnToRest(float back, bool hop);
  static constexpr float kHopHeight = -1.5f;  // a hop rises to this local height
  static constexpr float kDipHeight = -2.5f;  // a stumble sinks to this one
  static constexpr float kSoftHop = 0.5f;     // reduced motion: this part of the way to either
  float restY_ = 0;     // the authored local height, taken at start
  bool hopping_ = false;
  std::shared_ptr<Tween> move_;  // the running hop or dip step
  // The hero's picture of each animation frame, looked up once: the swap then
  // costs no resource lookup (and no allocation) per frame.
  std::map<std::pair<const Sprite*, Name>, const Sprite*> swapped_;
};

}  // namespace hopsa
