/*
 * Switches its own scene node off at start; afterwards each toggle event sets the active state
 * directly.
 */
#include "devtools/restore/EnableInDebugBuildOnly.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::DevTools {

void EnableInDebugBuildOnly::Start() { GetGameObject()->SetActive(false); }

void EnableInDebugBuildOnly::Toggle(const Orvex::Corvalis::Events::ToggleDebugVisuals& toggle) {
    GetGameObject()->SetActive(toggle.Enable);
}

}  // namespace Corvalis::DevTools
