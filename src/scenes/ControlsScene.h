#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace hopsa {

class Button;
class GameObject;
class Text;
class Toggle;
struct PlayerOptions;

// "Controls": which key and which gamepad button play the high and the low
// note ("press the key you want", the same key for both refused), back to
// the arrows with one press, and the player's options for seeing, hearing
// and motion. Everything is stored in PlayerOptions at once.
void BuildControlsScene();

// The Czech name of a key or gamepad button, as the screen shows it.
std::string KeyLabel(Key key);

class ControlsScreen : public Component {
  HOPSA_TYPE(ControlsScreen, Component)
 public:
  static constexpr const char* kScene = "Controls";
  enum class Which { None, High, Low };

  Ref<Button> highButton;  // its caption names the bindings of high
  Ref<Button> lowButton;
  Ref<Text> message;
  Ref<GameObject> homeButton;  // hidden while a key is awaited

  // The next key or gamepad button pressed becomes `input`'s (Escape or a
  // press on the screen cancels).
  void BeginCapture(Which input);
  Which capturing() const { return capturing_; }
  // Both inputs back to the arrows and their default gamepad buttons.
  void ResetControls();
  // The caption of an input's binding button.
  static std::string BindingCaption(const PlayerOptions& o, Which input);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Assign(Key key);
  void EndCapture();
  void ShowBindings();
  Which capturing_ = Which::None;
  int captureFrame_ = -1;
  int homeBackFrame_ = -1;
};

}  // namespace hopsa
