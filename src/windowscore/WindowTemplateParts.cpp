/*
 * Builds the child nodes of a window template under a given parent and hands back the text or
 * button component, so the caller can go on setting it up.
 */
#include "windowscore/WindowTemplateParts.h"

#include <utility>

#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI::WindowTemplateParts {

Platform::TextComponentBase* AddText(Platform::GameObject& parent, std::string name) {
    return Platform::Prefab::CreateChild(parent, std::move(name))->AddComponent<Platform::UiText>();
}

Platform::Button* AddButton(Platform::GameObject& parent, std::string name, bool active) {
    Platform::GameObject* node = Platform::Prefab::CreateChild(parent, std::move(name));
    // Comes before the components are added, so they join a node that is already inactive.
    if (!active) node->SetActive(false);
    node->AddComponent<Platform::Image>();
    return node->AddComponent<Platform::Button>();
}

}  // namespace Corvalis::UI::WindowTemplateParts
