/*
 * Keeps a drop-down list and the running hero's name in step, both ways. A pick is parsed back
 * into a name and written to the hero; each late update selects the entry that matches the hero.
 * Without a Dropdown on the same object, neither direction runs.
 */
#include "game/level/dev/DEVHeroDropdown.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/level/Hero.h"
#include "game/common/GameTypes.h"

namespace hopsa {

void DEVHeroDropdown::Awake() { dropdown = gameObject().GetComponent<Dropdown>(); }

void DEVHeroDropdown::Start() {
  if (!dropdown) {
    Log::Warning("DEVHeroDropdown: no drop-down list on " + gameObject().name);
    return;
  }
  std::vector<std::string> names;
  for (Hero::Name n : Hero::NameList()) names.push_back(EnumName(n));
  dropdown->AddOptions(names);
  // The Ref is tested at call time, so the handler does nothing once it is empty.
  dropdown->onValueChanged.AddListener([self = Ref<DEVHeroDropdown>(this)](int index) {
    if (self) self->ValueChanged(index);
  });
}

void DEVHeroDropdown::ValueChanged(int index) {
  if (!dropdown) return;
  // The caption is parsed, not the index, so option texts must stay as EnumName writes them.
  const std::string text = dropdown->captionText();
  auto name = ParseEnum<Hero::Name>(text);
  if (!name) {
    Log::Warning("DEVHeroDropdown: \"" + text + "\" is not a hero name");
    return;
  }
  if (!Hero::Instance) {
    Log::Warning("DEVHeroDropdown: there is no hero to dress as " + text);
    return;
  }
  Hero::Instance->heroName = *name;
}

// The list shows the hero that is running: the level sets the hero after the
// list was filled, and nothing else tells the list about it.
void DEVHeroDropdown::LateUpdate() {
  // An expanded list is left alone while the user chooses.
  if (!dropdown || !Hero::Instance || dropdown->IsExpanded()) return;
  const std::string running = EnumName(Hero::Instance->heroName);
  if (dropdown->captionText() == running) return;
  // Selecting without notifying keeps ValueChanged from writing the name back to the hero.
  for (size_t i = 0; i < dropdown->options.size(); ++i)
    if (dropdown->options[i] == running) dropdown->SetValueWithoutNotify(static_cast<int>(i));
}

}  // namespace hopsa
