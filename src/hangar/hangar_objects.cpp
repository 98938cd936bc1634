/*
 * Null-tolerant helpers that switch, relabel or repaint authored interface objects, so callers can
 * pass a reference the scene may have left unset.
 */
#include "hangar/hangar_objects.h"

namespace sortie::hangar {

void SetActive(const HangarObjects::ObjectRef& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// The by-value text is moved into the element, so a temporary string needs no second copy.
void SetText(const HangarObjects::TextRef& text, std::string value) {
  if (platform::UiText* t = text.Get()) t->text = std::move(value);
}

void SetImagesUnder(const HangarObjects::ObjectRef& object, const platform::TextureRef& sprite) {
  platform::GameObject* o = object.Get();
  if (!o) return;
  // A button's own face counts as one of its images.
  for (platform::UiButton* b : o->GetComponentsInChildren<platform::UiButton>(true)) b->texture = sprite;
  for (platform::UiImage* i : o->GetComponentsInChildren<platform::UiImage>(true)) i->texture = sprite;
}

}  // namespace sortie::hangar
