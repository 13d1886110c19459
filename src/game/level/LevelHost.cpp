/*
 * Reports which hero and difficulty are running and uninstalls the shell's handlers. Running asks
 * the live Hero and Level at each call rather than the chosen record, so it gives nothing unless
 * both exist.
 */
#include "game/level/LevelHost.h"

#include <string>

#include "engine/Log.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"

namespace hopsa {

std::optional<LevelHost::Run> LevelHost::Running(const char* caller) {
  Hero* hero = Hero::Instance.get();
  Level* level = Level::Instance.get();
  if (!hero || !level) {
    Log::Error(std::string(caller) + ": no level is running");
    return std::nullopt;
  }
  return Run{hero->heroName, level->difficulty};
}

void LevelHost::Clear() {
  highScoreOf = nullptr;
  levelCompleted = nullptr;
  freestyleGameOver = nullptr;
  startLevelSelect = nullptr;
}

}  // namespace hopsa
