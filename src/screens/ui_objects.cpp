/*
 * Helpers that tolerate absent scene interface objects: each resolves its reference or pointer
 * first and does nothing, or returns false or null, when there is no object. SpriteOf looks for
 * components in the same order as SetSprite, so it reads back from the place the sprite was
 * stored.
 */
#include "screens/ui_objects.h"

namespace sortie::ui {

using platform::GameObject;
using platform::Ref;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

bool IsActive(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o && o->activeSelf();
}

void SetSprite(const Ref<GameObject>& object, platform::TextureRef sprite) {
  GameObject* o = object.Get();
  if (!o) return;
  // An object with both components gets the sprite on its button only; its image is left
  // unchanged.
  if (auto* b = o->GetComponent<platform::UiButton>()) b->texture = std::move(sprite);
  else if (auto* i = o->GetComponent<platform::UiImage>()) i->texture = std::move(sprite);
}

platform::TextureRef SpriteOf(const GameObject* object) {
  if (!object) return nullptr;
  if (auto* b = object->GetComponent<platform::UiButton>()) return b->texture;
  if (auto* i = object->GetComponent<platform::UiImage>()) return i->texture;
  return nullptr;
}

void SetText(const Ref<platform::UiText>& text, std::string value) {
  if (platform::UiText* t = text.Get()) t->text = std::move(value);
}

void BindClick(GameObject* object, platform::Component* target, std::string method) {
  if (!object) return;
  auto* b = object->GetComponent<platform::UiButton>();
  if (!b) return;
  // The target is resolved at each click, so binding a null target gives a button that does
  // nothing.
  b->onClick = [t = Ref<platform::Component>(target), method = std::move(method)] {
    if (platform::Component* c = t.Get()) c->ReceiveMessage(method);
  };
}

}  // namespace sortie::ui
