#pragma once

namespace hopsa {

class GameObject;

namespace scene_parts {
// The settings menu object: its own canvas above the scene's, with the
// children the menu binds by position (0 background, 1 menu bar, 2 login
// form, 3 logout form, 4 console; 5 the register check). It hosts
// SettingsEvent, so the home scene creates it first: before the bootstrap
// (whose INIT the menu must hear) and before everything that registers on
// SettingsEvent at creation (the application controller, the director).
GameObject& SettingsMenu();

// A new portal session for the save game when the token died while the
// player was logged in: the settings menu's automatic login from the stored
// credentials where the menu lives (true: LOGIN_AUTO follows); in a browser
// the page is asked for its token again (false: the save game's next try
// uses it).
bool RenewPortalSession();
}  // namespace scene_parts

}  // namespace hopsa
