#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::UI {

void ReloadableComponent::OnEnable() {
    if (runOnEnable) lastEnableReload_ = ReloadComponentAsync();
}

}  // namespace Orvex::UI
