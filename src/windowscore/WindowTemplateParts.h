#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Platform {
class Button;
class TextComponentBase;
}  // namespace Platform

// The parts every window template builder uses. Main thread, inside a
// template's builder.
namespace Corvalis::UI::WindowTemplateParts {

// The template's root as a window: a canvas, its canvas group, then the
// window component T.
template <class T>
T* AddWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    return root.AddComponent<T>();
}

// A child `name` holding a text.
Platform::TextComponentBase* AddText(Platform::GameObject& parent, std::string name);

// A child `name` holding a picture and, over it, a button; the child starts
// inactive unless `active`.
Platform::Button* AddButton(Platform::GameObject& parent, std::string name, bool active = true);

}  // namespace Corvalis::UI::WindowTemplateParts
