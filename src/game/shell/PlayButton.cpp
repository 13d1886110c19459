#include "game/shell/PlayButton.h"

#include "engine/Log.h"
#include "game/shell/AppController.h"

namespace hopsa {

void PlayButton::Click() {
  if (AppController* app = AppController::Instance.get())
    app->StartLevel();
  else
    Log::Error("No AppController: the level cannot start");
}

}  // namespace hopsa
