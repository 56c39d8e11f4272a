#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "promo/engine/DataAccess.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// Writes data-access results into a layout's component on each reload: for
// every entry of `DataAccessDictionary`, in its order, the entry's tree is
// resolved and its result written into the named property of the entry's
// own target or, without one, of `TargetComponent`. Writes go only through
// the target class's own property table (DataAccessTarget): a name it does
// not list writes nothing (DataAccess::Process logs it), and so does an
// entry with no target at all; a `TargetComponent` that is not a
// DataAccessTarget is logged and counts as none. Completes at once with true. Main thread only.
class DataAccessComponent final : public UI::ReloadableComponent {
public:
    // Set in the layout. The target is weak: a destroyed one reads as none.
    DataAccessDictionary DataAccessDictionary;
    Platform::Handle<Platform::Component> TargetComponent;

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
};

}  // namespace Orvex::PromoSystem
