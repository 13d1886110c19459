#pragma once

namespace hopsa {
struct Sprite;
}

namespace hopsa::settings {

// The settings menu's authored pictures (white shapes, tinted by Colors).
struct Sprites {
  const Sprite* menuOpen = nullptr;        // menu button while the menu is closed
  const Sprite* menuClose = nullptr;       // menu button while the menu is open
  const Sprite* avatarSigned = nullptr;    // avatar when a player is logged in
  const Sprite* avatarUnsigned = nullptr;  // avatar when nobody is logged in
};

}  // namespace hopsa::settings
