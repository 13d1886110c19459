#pragma once
#include "engine/Math.h"

namespace hopsa::settings {

// The settings menu's colours; authored values replace these defaults.
struct Colors {
  Color menuForegroundClosed{1, 1, 1, 1};           // bar button, avatar and user name, menu closed
  Color menuForegroundOpened{0, 0, 0, 1};           // the same, menu open
  Color formInputPlaceholderDefault{0.6509434f, 0.6509434f, 0.6509434f, 1};
  Color formInputPlaceholderWarning{1, 0, 0.3953943f, 1};  // a field left empty at a login attempt
  Color buttonEnabled{1, 1, 1, 1};                  // login button label
  Color buttonDisabled{0.5f, 0.5f, 0.5f, 1};        // login button label and menu button while disabled
  Color menuBackground{0.4588236f, 0.7098039f, 0.654902f, 1};  // the area behind the open menu
};

}  // namespace hopsa::settings
