#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Orvex::Corvalis::Stats {
class IVisualizableStats;
}

namespace Corvalis::Characters {
class Equipment;
namespace UI {
class EquipmentDescription;
}
}  // namespace Corvalis::Characters

namespace Corvalis::UI {

// The stat lines of an equipment piece: one line per stat the piece raises
// (force, speed, jump, stamina, skill; stats at level 0 left out), as many
// as the panel has lines, each "<stat name>: <color=#2BE2FF>+<value>" with
// the stat's icon and shown only for a non-zero value; later lines hidden.
// Main thread.
class EquipmentDescriptionPanel final : public Platform::Component {
public:
    // Set in the scene; an empty entry is skipped.
    std::vector<Platform::Handle<Characters::UI::EquipmentDescription>> equipmentDescriptions;

    // Null hides every line.
    void UpdateEquipmentDescriptions(Characters::Equipment* equipment);
    void HideDescriptionsFromIndex(std::size_t index);
    // The piece's raised stats in line order, each record kept alive by its pointer.
    [[nodiscard]] static std::vector<std::shared_ptr<Orvex::Corvalis::Stats::IVisualizableStats>> GetStats(
        Characters::Equipment& equipment);
};

}  // namespace Corvalis::UI
