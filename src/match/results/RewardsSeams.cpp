/*
 * Holds the installed reward-card provider and card-pack catalogue and forwards the static calls
 * to them, and plays the pack's idle sound. The two seams treat a missing implementation
 * differently: the provider call throws, while the catalogue calls answer as for an unknown pack.
 */
#include "match/results/RewardsSeams.h"

#include "core/audio/AudioEvent.h"
#include "match/view/AudioEvents.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {
namespace {

// Not owned and without a lock: the installer keeps the object alive while it is installed.
IRewardCardProvider* installedProvider = nullptr;

}  // namespace

std::vector<RewardCardData> RewardCardProvider::GetRewardCardsFromProductsEarned(
    const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost) {
    if (installedProvider == nullptr) {
        throw Platform::InvalidOperationException("No reward-card provider is installed.");
    }
    return installedProvider->GetRewardCardsFromProductsEarned(changes, gemCost);
}

void RewardCardProvider::Install(IRewardCardProvider* provider) noexcept { installedProvider = provider; }

void GachaPackSounds::PlayWiggleSound() {
    if (!IsEnabled) return;
    if (Orvex::Audio::AudioEvent* idle = ::Corvalis::Match::AudioEvents::PackIdleEvent()) {
        // The result of the trigger is dropped on purpose, as the animation does not depend on it.
        static_cast<void>(idle->Trigger(1, 0));
    }
}

}  // namespace Orvex::Gacha

namespace Corvalis::Match {
namespace {

IGachaPackCatalogue* installedCatalogue = nullptr;

}  // namespace

bool GachaPackCatalogue::HasGachaPack(const std::string& gachaId) {
    return installedCatalogue != nullptr && installedCatalogue->HasGachaPack(gachaId);
}

std::optional<GachaPackLooks> GachaPackCatalogue::GetGachaPackLooks(const std::string& gachaId) {
    // An empty result also covers a missing catalogue, so a caller cannot tell that from an
    // unknown pack.
    return installedCatalogue != nullptr ? installedCatalogue->GetGachaPackLooks(gachaId) : std::nullopt;
}

void GachaPackCatalogue::Install(IGachaPackCatalogue* catalogue) noexcept { installedCatalogue = catalogue; }

}  // namespace Corvalis::Match
