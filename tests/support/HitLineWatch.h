#pragma once
// Where each machine note crosses the hit line: after every frame, Look()
// reads the machine lane's notes and, for a note that passed x = 0 since the
// last frame, records the moment between the two frames when it did (from
// its drawn positions, linearly). The sound tests and the sound-to-sight
// benchmark hold these moments against the notes' sounds.
#include <map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/level/Note.h"
#include "game/level/NoteConfig.h"

namespace hopsa::test {

class HitLineWatch {
 public:
  // A machine note's play time -> when it reached the hit line.
  std::map<double, double> crossed;

  void Look() {
    GameObject* lane = World::Get().Find("MachineLane");
    if (!lane) return;
    for (GameObject* child : lane->children()) {
      Note* n = child->GetComponent<Note>();
      if (!n || !n->config) continue;
      const double x = n->transform().localPosition.x;
      auto [it, fresh] = last_.try_emplace(n->config->PlayTime, Time::timeAsDouble, x);
      if (fresh) continue;
      const auto [t0, x0] = it->second;
      if (x0 > 0 && x <= 0) crossed[n->config->PlayTime] = t0 + (Time::timeAsDouble - t0) * x0 / (x0 - x);
      it->second = {Time::timeAsDouble, x};
    }
  }
  void Clear() {
    crossed.clear();
    last_.clear();
  }

 private:
  std::map<double, std::pair<double, double>> last_;  // play time -> (time, x) at the last look
};

}  // namespace hopsa::test
