#pragma once

namespace Orvex::UI {

// The phone's buttons as the window manager reads them.
class DeviceInput {
public:
    DeviceInput() = delete;

    // True only on the phone platform (or in the editor) in a frame in which
    // the back button, which arrives as the escape key, went down.
    [[nodiscard]] static bool BackButtonPressed();
};

}  // namespace Orvex::UI
