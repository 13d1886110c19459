/*
 * Builds a picture on its own canvas at the first request to show it, and afterwards only switches
 * that object on and off.
 */
#include "game/shell/SaveWaitingMark.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

void SaveWaitingMark::Awake() {
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void SaveWaitingMark::Show(bool shown) {
  if (!instance) {
    // Hiding a mark that was never shown builds nothing.
    if (!shown) return;
    GameObject& root = GameObject::Create("SaveWaiting");
    root.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = kSortingOrder; });
    root.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    GameObject& picture = GameObject::Create("Cloud", &root);
    picture.AddComponent<RectTransform>([](RectTransform& r) {
      r.anchorMin = r.anchorMax = {1, 1};
      r.pivot = {1, 1};
      // Measured from the top right corner: 440 + 16 = 456, so 468 leaves a gap of 12.
      r.anchoredPosition = {-468, -20};  // the menu bar is 440 wide, 16 from the edge
      r.sizeDelta = {112, 84};
    });
    picture.AddComponent<Image>([](Image& i) {
      i.sprite = Resources::LoadSprite("Images/Settings/SaveWaiting");
      if (!i.sprite) i.color = Color{1, 1, 1, 0.8f};
      i.preserveAspect = true;
      i.raycastTarget = false;
    });
    // Awake must have set instance by the time this returns, because the line after the block uses
    // it.
    root.AddComponent<SaveWaitingMark>();
  }
  instance->gameObject().SetActive(shown);
}

bool SaveWaitingMark::Shown() { return instance && instance->gameObject().activeSelf(); }

}  // namespace hopsa
