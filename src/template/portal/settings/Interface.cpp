/*
 * Walks the settings object's children by position and stores what it finds in the static
 * references of Interface. Null passes through both Child and On, so a gap in the layout empties
 * the references that depend on it and the binding goes on. Because the references are static,
 * binding another settings object replaces the earlier ones.
 */
#include "template/portal/settings/Interface.h"

namespace hopsa::settings {
namespace {
template <class T>
T* On(GameObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

GameObject* Interface::Child(GameObject* parent, size_t index) {
  if (!parent || index >= parent->children().size()) return nullptr;
  return parent->children()[index];
}

void Interface::InitComponents(GameObject& settings) {
  InitMenu(settings);
  InitForms(settings);
  InitConsole(settings);
  InitBackground(settings);
}

void Interface::InitMenu(GameObject& settings) {
  GameObject* body = Child(&settings, 1);
  Menu::body = body;
  Menu::button = On<Image>(Child(body, 0));
  Menu::avatar = On<Image>(Child(body, 1));
  Menu::textFieldUser = On<Text>(Child(body, 2));
}

void Interface::InitForms(GameObject& settings) {
  GameObject* login = Child(&settings, 2);
  FormLogin::body = login;
  FormLogin::inputFieldUser = On<InputField>(Child(login, 3));
  FormLogin::inputFieldPassword = On<InputField>(Child(login, 4));
  // Two levels down: if the form has only five children, the inner Child gives null, the outer one
  // passes it on and the reference stays empty.
  FormLogin::buttonTextField = On<Text>(Child(Child(login, 5), 0));
  GameObject* logout = Child(&settings, 3);
  FormLogout::body = logout;
  FormLogout::userTextField = On<Text>(Child(logout, 2));
}

void Interface::InitConsole(GameObject& settings) {
  GameObject* body = Child(&settings, 4);
  Console::body = body;
  Console::textField = On<Text>(body);
  // Removes text left in the layout, so the console starts blank.
  if (Text* t = Console::textField.get()) t->text.clear();
}

void Interface::InitBackground(GameObject& settings) {
  GameObject* body = Child(&settings, 0);
  Background::body = body;
  Background::area = On<Image>(body);
}

}  // namespace hopsa::settings
