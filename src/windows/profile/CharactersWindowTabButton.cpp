/*
 * Switches a tab's selected look on or off; an empty handle is ignored.
 */
#include "windows/profile/CharactersWindowTabButton.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

void CharactersWindowTabButton::UpdateTabButton(bool isSelected) {
    if (Platform::GameObject* look = selectedButton.Get()) look->SetActive(isSelected);
}

}  // namespace Corvalis::UI
