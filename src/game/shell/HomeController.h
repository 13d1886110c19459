#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/events/SettingsEvent.h"

namespace hopsa {

class Button;

// The home scene's controller. The save-game code switches the play control
// off while a load runs or the settings menu is open, and on again after.
// When the scene starts the play control takes the keyboard focus, so Enter
// (or Space) starts the game without a mouse; it takes it back whenever the
// settings menu closes.
class HomeController : public Component {
  HOPSA_TYPE(HomeController, Component)
 public:
  // The controller of the home scene shown last; each new home scene takes over.
  static inline Ref<HomeController> Instance;

  Ref<Button> button;  // authored: the play control

  void SetButtonEnabled(bool enabled);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void MenuCloseHandler(const settings::events::SettingsEventResponse& r);
};

}  // namespace hopsa
