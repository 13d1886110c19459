#include "game/level/Notes.h"

#include "game/level/Note.h"

namespace hopsa {

void Notes::Awake() { Instance = this; }

void Notes::NewNote(const std::shared_ptr<NoteConfig>& config, bool automat) {
  GameObject* lane = automat ? automatParent.get() : humanParent.get();
  if (!lane || !noteTemplate) return;
  GameObject& copy = noteTemplate(*lane);
  if (Note* n = copy.GetComponent<Note>()) n->Set(config, automat);
}

void Notes::Clear() {
  for (GameObject* lane : {automatParent.get(), humanParent.get()}) {
    if (!lane) continue;
    for (GameObject* child : lane->children())
      if (Note* n = child->GetComponent<Note>(); n && !child->IsDestroyed()) n->DestroyAnimation();
  }
}

}  // namespace hopsa
