#pragma once

namespace hopsa {

struct AppOptions;

// Installs the platform services of a desktop run.
//  - Windowed: preferences as a JSON file and analytics as JSON lines under
//    the XDG folders, credentials in the Secret Service, libcurl HTTP, URLs
//    opened by xdg-open.
//  - Headless (tests, the level simulator): libcurl HTTP, so a run can talk to
//    a local portal, and the in-memory defaults for everything else, so a run
//    never reads or changes the player's files or keyring — unless --persist
//    asks for the window's preference file and keyring (a second run can then
//    log in automatically).
// Both get zlib gzip, and trust --ca-file (else HOPSA_CA_FILE) besides the
// system's CAs; TLS peers are always verified.
void InstallDesktopServices(const AppOptions& options);

}  // namespace hopsa
