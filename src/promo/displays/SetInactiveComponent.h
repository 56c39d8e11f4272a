#pragma once

#include <string_view>

#include "platform/tasks/Task.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// Shows or hides its own node on each reload: the node is active exactly
// when `isInactive` is clear. Leaves IsReady as it is; completes at once
// with true. Main thread only.
class SetInactiveComponent final : public UI::ReloadableComponent {
public:
    // Set in the layout or by a set.
    bool isInactive = false;

    // Setter for sets.
    void SetShouldDeactivate(bool value) { isInactive = value; }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // SetShouldDeactivate.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;
};

}  // namespace Orvex::PromoSystem
