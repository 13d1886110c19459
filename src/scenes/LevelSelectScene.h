#pragma once

namespace hopsa {

// "Level Select": five hero cards in a row, each with its five difficulty
// buttons below (locked ones grey with a padlock), and the home button.
void BuildLevelSelectScene();

}  // namespace hopsa
