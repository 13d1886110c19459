#pragma once
#include <string>
#include <string_view>

#include "engine/Input.h"

namespace hopsa {

class IPreferences;

// What a player (or the adult beside them) chose for timing, controls, seeing,
// hearing and motion. Every value lives in the preference store under the key
// named beside it; a missing value takes the default, a stored value out of
// range is logged once and read as the default, so a damaged preference file
// never changes how the game judges or looks beyond that one value.
//
// The defaults: no offset, arrow keys, and a press judged at its own time
// wherever the input backend stamps its events (the desktop's X server or
// SDL, the browser's DOM events, a headless script whose presses carry
// stamps); by the frame's clock where it has no stamps.
struct PlayerOptions {
  // ---- Timing ----
  bool judgeByTimestamp = false;  // "judgeByTimestamp": a press is judged at its event's time, not its frame's
                                  // (default: on where the backend stamps its events, see SetStampedInput)
  float audioOffsetMs = 0;        // "audioOffsetMs", -250..250: heard late by this much; shifts every input window
  float visualOffsetMs = 0;       // "visualOffsetMs", -250..250: seen late by this much; shifts where notes are drawn

  // ---- Controls: each of the two inputs answers a key and a gamepad button ----
  Key highKey = Key::Left;        // "highKey" (a key name, see KeyName)
  Key lowKey = Key::Right;        // "lowKey"
  Key highButton = Key::PadX;     // "highButton" (a Pad* key name)
  Key lowButton = Key::PadB;      // "lowButton"

  // ---- Seeing ----
  bool largerNotes = false;       // "largerNotes"
  bool highContrast = false;      // "highContrast"

  // ---- Hearing (each 0..1, under the page's master volume) ----
  float musicVolume = 1;          // "musicVolume"
  float voiceVolume = 1;          // "voiceVolume"
  float effectsVolume = 1;        // "effectsVolume"

  // ---- Motion ----
  bool reducedMotion = false;     // "reducedMotion": background stands still, hops are softer

  // The options in force. Read from Services::Preferences() on first use and
  // after Reload(); the platform may have set reducedMotion's default first
  // (SetSystemReducedMotion) from the system's own setting.
  static const PlayerOptions& Current();
  // Makes `options` current and writes them to the preference store (saved).
  static void Apply(const PlayerOptions& options);
  // Forgets the cached values; the next Current() reads the store again.
  static void Reload();
  // The system asks for reduced motion (the browser's prefers-reduced-motion):
  // the default when the player has not chosen.
  static void SetSystemReducedMotion(bool on);
  // The input backend stamps its events with their own time: judging by
  // timestamp is then the default when the player has not chosen. A press
  // inside its window then counts even when the frame that delivers it comes
  // late; by frame, a late frame turns it into a miss.
  static void SetStampedInput(bool on);
  static bool StampedInput();

  // Reading and writing one store, for tests and the two calls above.
  static PlayerOptions Read(const IPreferences& prefs);
  void Write(IPreferences& prefs) const;
  // Stores one option given as text ("largerNotes", "1"; "highKey", "A") in
  // the kind it is read in, for command lines; false, storing nothing, for a
  // name that is no option or a value not of its kind. The range is checked
  // where it is read (Read logs and defaults a value out of range).
  static bool StoreText(IPreferences& prefs, std::string_view name, std::string_view value);
  // Every option's stored name, comma-separated, for messages.
  static std::string Names();
};

}  // namespace hopsa
