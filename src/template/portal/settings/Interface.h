#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIElement.h"

namespace hopsa::settings {

// The scene elements the settings menu drives, in five groups. Each group's
// root `body` is a child of the settings object, and its elements are found
// among the children of `body` by position (numbered from 0 in the order the
// scene lays them out):
//
//   group        body = child   elements
//   Background   0              area: the image on body
//   Menu         1              button: image of child 0; avatar: image of child 1;
//                               textFieldUser: text of child 2
//   FormLogin    2              inputFieldUser: input field of child 3;
//                               inputFieldPassword: input field of child 4;
//                               buttonTextField: text of child 0 of child 5 (the login button)
//   FormLogout   3              userTextField: text of child 2
//   Console      4              textField: the text on body
//
// An element the layout lacks stays absent; the menu skips what is absent.
struct Interface {
  struct Background {
    static inline Ref<GameObject> body;
    static inline Ref<Image> area;
  };
  struct Menu {
    static inline Ref<GameObject> body;
    static inline Ref<Image> button;
    static inline Ref<Image> avatar;
    static inline Ref<Text> textFieldUser;
  };
  struct FormLogin {
    static inline Ref<GameObject> body;
    static inline Ref<InputField> inputFieldUser;
    static inline Ref<InputField> inputFieldPassword;
    static inline Ref<Text> buttonTextField;
  };
  struct FormLogout {
    static inline Ref<GameObject> body;
    static inline Ref<Text> userTextField;
  };
  struct Console {
    static inline Ref<GameObject> body;
    static inline Ref<Text> textField;
  };

  // Binds all five groups from the settings object: InitMenu, InitForms,
  // InitConsole (which also empties the console text), InitBackground.
  static void InitComponents(GameObject& settings);
  static void InitMenu(GameObject& settings);
  static void InitForms(GameObject& settings);
  static void InitConsole(GameObject& settings);
  static void InitBackground(GameObject& settings);

  // Child `index` of `parent`, or null when it has fewer children.
  static GameObject* Child(GameObject* parent, size_t index);
};

}  // namespace hopsa::settings
