#include "game/shell/HomeController.h"

#include "engine/ui/Selectable.h"

namespace hopsa {
namespace {
using settings::events::SettingsEvent;
using settings::events::SettingsEventType;
}  // namespace

void HomeController::Awake() {
  Instance = this;
  // Only where the settings menu lives (not in a browser, nor in a scene without it).
  if (network::events::SettingsHost::Find())
    SettingsEvent::AddEventListener(SettingsEventType::MENU_CLOSE, {this, &HomeController::MenuCloseHandler});
}

void HomeController::OnDestroy() {
  if (SettingsEvent::HasInstance())
    SettingsEvent::RemoveEventListener(SettingsEventType::MENU_CLOSE, {this, &HomeController::MenuCloseHandler});
}

void HomeController::MenuCloseHandler(const settings::events::SettingsEventResponse&) {
  if (Button* b = button.get()) b->Select();
}

void HomeController::Start() {
  if (Button* b = button.get()) b->Select();
}

void HomeController::SetButtonEnabled(bool enabled) {
  if (Button* b = button.get()) b->interactable = enabled;
}

}  // namespace hopsa
