#pragma once
// Looking UI components up by name or path, as scripts and tests do:
//   ui::Find<ui::Text>(scene, "HUD/Cash")           active objects only
//   ui::Find<ui::Button>(panel.transform(), "Row 0/Plus")   below an object, inactive too
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

template <typename T>
T* Find(const Scene& scene, std::string_view path, bool includeInactive = false) {
  SceneObject* o = includeInactive ? scene.FindIncludingInactive(path) : scene.Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}

template <typename T>
T* Find(const Transform& from, std::string_view path) {
  Transform* t = from.Find(path);
  return t ? t->object().GetComponent<T>() : nullptr;
}

}  // namespace engine::ui
