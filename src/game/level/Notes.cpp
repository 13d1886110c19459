#include "game/level/Notes.h"

#include <algorithm>

#include "engine/SpriteRenderer.h"
#include "game/level/Note.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {

void Notes::Awake() { Instance = this; }

void Notes::Start() {
  if (!PlayerOptions::Current().highContrast || !contrastPlate) return;
  for (GameObject* lane : {automatParent.get(), humanParent.get()}) {
    if (!lane) continue;
    GameObject& plate = GameObject::Create("ContrastPlate", lane);
    // Centred on the screen (the lane's origin is the hit line), wide enough
    // for a widened view, tall enough for larger notes.
    plate.transform.localPosition = Vec3(-lane->transform.localPosition.x, 0, 0);
    const float w = static_cast<float>(std::max(1, contrastPlate->width)) / SpriteRenderer::kPixelsPerUnit;
    const float h = static_cast<float>(std::max(1, contrastPlate->height)) / SpriteRenderer::kPixelsPerUnit;
    plate.transform.localScale = Vec3(kPlateWidth / w, kPlateHeight / h, 1);
    plate.AddComponent<SpriteRenderer>([this](SpriteRenderer& s) {
      s.sprite = contrastPlate;
      s.color = Color(1, 1, 1, 0.85f);
      s.sortingOrder = 0;  // above the background, below the turn lights and the notes
    });
  }
}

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
