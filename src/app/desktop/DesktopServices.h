#pragma once

namespace hopsa {

// Installs the platform services of a desktop run.
//  - Windowed: preferences as a JSON file and analytics as JSON lines under
//    the XDG folders, credentials in the Secret Service, libcurl HTTP, URLs
//    opened by xdg-open.
//  - Headless (tests, the level simulator): libcurl HTTP, so a run can talk to
//    a local portal, and the in-memory defaults for everything else, so a run
//    never reads or changes the player's files or keyring.
void InstallDesktopServices(bool headless);

}  // namespace hopsa
