#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::UI {

// A tab of the characters window: its selected look shows while selected.
class CharactersWindowTabButton final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> selectedButton;

    void UpdateTabButton(bool isSelected);
};

}  // namespace Corvalis::UI
