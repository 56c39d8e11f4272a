#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

// A button that tints a list of graphics with its state's colour (the
// buttons of the character and equipment cards). With the colour-tint
// transition, a state change cross-fades every graphic of the list to the
// state's colour times the colour multiplier, alpha included, over the
// colour block's fade duration on the unscaled clock (at once when
// instant); its own target graphic is tinted only when it is in the list.
// Nothing changes while its node is inactive. A missing entry logs
// "<node name>: Graphic Reference is null" and is skipped. Clearing the
// state at once (disabling) turns every graphic white at once. Main thread.
class ZQTintTransitionButton final : public Platform::Button {
public:
    std::vector<Platform::Handle<Platform::Graphic>> graphics;

    [[nodiscard]] const std::vector<Platform::Handle<Platform::Graphic>>& Graphics() const noexcept {
        return graphics;
    }
    // The colour block's colour for `state`; opaque black for a state it has none for.
    [[nodiscard]] Platform::Graphics::Color ColorOf(Platform::SelectionState state) const noexcept;

protected:
    void DoStateTransition(Platform::SelectionState state, bool instant) override;
    void InstantClearState() override;
};

}  // namespace Corvalis::UI
