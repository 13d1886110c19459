#include "app/common/GameSetup.h"

#include <algorithm>

namespace hopsa {
namespace {
// A function-local list: registrars in other files run during static
// initialisation, in an order nobody controls.
std::vector<GameSetup>& List() {
  static std::vector<GameSetup> list;
  return list;
}
}  // namespace

void GameSetups::Register(GameSetup setup) { List().push_back(std::move(setup)); }

std::vector<GameSetup> GameSetups::All() {
  auto list = List();
  std::stable_sort(list.begin(), list.end(), [](const GameSetup& a, const GameSetup& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  return list;
}

}  // namespace hopsa
