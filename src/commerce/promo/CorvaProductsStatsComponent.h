#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::UI {
class BaseStatsBar;
}

namespace Orvex::Corvalis::Stats {
class IVisualizableStats;
}

namespace Corvalis::Promo {

enum class StatsComponentProductType : std::int32_t { Character = 0, Equipments = 1, Both = 2 };

// The five stat bars of what a wallet transaction's bundle gives
// ("SetTransactionId"): its character, its equipment or both, as one
// avatar. Each bar shows the stat's visual value out of its visual maximum.
// The bars are set in the layout and held weakly. Main thread.
class CorvaProductsStatsComponent final : public Orvex::UI::ReloadableComponent {
public:
    StatsComponentProductType productType = StatsComponentProductType::Character;
    Platform::Handle<UI::BaseStatsBar> jumpBar;
    Platform::Handle<UI::BaseStatsBar> speedBar;
    Platform::Handle<UI::BaseStatsBar> forceBar;
    Platform::Handle<UI::BaseStatsBar> staminaBar;
    Platform::Handle<UI::BaseStatsBar> skillBar;

    void SetTransactionId(std::string value) { transactionId = std::move(value); }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

    // The bar's value and maximum from the stat (nothing for a missing bar).
    static void SetBarValue(UI::BaseStatsBar* bar, const Orvex::Corvalis::Stats::IVisualizableStats& stats);

private:
    std::string transactionId;
};

}  // namespace Corvalis::Promo
