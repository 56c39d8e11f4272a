/*
 * Reports the back button as the Escape key going down, on Android and in the editor only. On
 * other platforms, or without a current engine, the answer is false whatever the key does.
 */
#include "ui/DeviceInput.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace Orvex::UI {

bool DeviceInput::BackButtonPressed() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (engine == nullptr) return false;
    const Platform::ApplicationInfo& app = engine->App();
    const bool phoneOrEditor = app.platform == Platform::RuntimePlatform::Android || app.isEditor ||
                               app.platform == Platform::RuntimePlatform::WindowsEditor ||
                               app.platform == Platform::RuntimePlatform::LinuxEditor;
    return phoneOrEditor && Platform::Input::GetKeyDown(Platform::KeyCode::Escape);
}

}  // namespace Orvex::UI
