#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/views/IQbxViewHandler.h"
#include "app/views/QbxViewContainer.h"

namespace Orvex::Gacha {
class ICorvaGachaService;
}
namespace Corvalis::Match {
class IRewardsWindowEntry;
}
namespace Platform {
class DiContainer;
}

// The game's wallet views: currencies and collection items shown as reward
// cards in the rewards window, card packs opened, pack cards shown as the
// cards they contain. "Replacing the top window with the rewards window"
// means: the rewards window's registry entry replaces the top window of its
// layer and the named set-up runs on the new window before it enters, with no
// end callback; a handler's open completes once that window has entered, so
// a later handler's rewards window replaces an earlier one's. The services
// are borrowed and outlive the handlers. Main thread only.
namespace Corvalis::Views {

// What the handlers reach.
struct GameQbxViewServices {
    Orvex::Gacha::ICorvaGachaService* GachaService = nullptr;
    Match::IRewardsWindowEntry* RewardsWindow = nullptr;
};

// "currency". An update: publishes "currency_updater" (the counters count to
// the wallet's amounts), then shows the update's currency changes in the
// rewards window. Values: publishes "currency_updater" only.
class CurrencyViewHandler final : public IQbxUpdateViewHandler, public IQbxChangesViewHandler {
public:
    explicit CurrencyViewHandler(Match::IRewardsWindowEntry* rewardsWindow);
    [[nodiscard]] std::string Type() const override { return ProductTypes::Currency; }
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate qbxUpdate) override;
    [[nodiscard]] Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override;

private:
    Match::IRewardsWindowEntry* rewardsWindow_;
};

// "equipment" or "character", as made. An update: shows every change of the
// update in the rewards window. Values are not shown.
class CardViewHandler final : public IQbxUpdateViewHandler {
public:
    CardViewHandler(std::string type, Match::IRewardsWindowEntry* rewardsWindow);
    [[nodiscard]] std::string Type() const override { return type_; }
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate qbxUpdate) override;

private:
    std::string type_;
    Match::IRewardsWindowEntry* rewardsWindow_;
};

// "gacha". One pack id per unit of each value of type "gacha"; the card-pack
// service opens those packs one after another. An update opens its values
// the same way.
class GachaViewHandler final : public IQbxUpdateViewHandler, public IQbxChangesViewHandler {
public:
    explicit GachaViewHandler(Orvex::Gacha::ICorvaGachaService* gachaService);
    [[nodiscard]] std::string Type() const override { return ProductTypes::Gacha; }
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate qbxUpdate) override;
    [[nodiscard]] Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override;

private:
    Orvex::Gacha::ICorvaGachaService* gachaService_;
};

// "gacha_card". One pack id per unit of each value of type "gacha_card"; the
// card-pack service opens them and merges their reward cards into one list,
// which the rewards window then shows. An update opens its values the same way.
class GachaCardViewHandler final : public IQbxUpdateViewHandler, public IQbxChangesViewHandler {
public:
    GachaCardViewHandler(Orvex::Gacha::ICorvaGachaService* gachaService,
                         Match::IRewardsWindowEntry* rewardsWindow);
    [[nodiscard]] std::string Type() const override { return ProductTypes::GachaCard; }
    [[nodiscard]] Platform::Task<void> Open(Orvex::Qbx::QbxUpdate qbxUpdate) override;
    [[nodiscard]] Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override;

private:
    Orvex::Gacha::ICorvaGachaService* gachaService_;
    Match::IRewardsWindowEntry* rewardsWindow_;
};

// The most pack units one open asks the card-pack service for (a pack count
// is a wallet value the server sets). Units beyond it stay in the wallet and
// are opened by a later open; the cut is logged as a warning.
inline constexpr std::size_t MaxPackUnitsPerOpen = 100;

// One pack id per unit of each value of the type, in value order, at most
// MaxPackUnitsPerOpen of them.
[[nodiscard]] std::vector<std::string> PackIdsForType(
    const Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>& values, const std::string& type);

// The game's handler list, in its order: currency, equipment cards,
// character cards, card packs, pack cards. Both services are required
// (ArgumentNullException).
[[nodiscard]] QbxViewContainer::HandlerList CreateGameQbxViewHandlers(const GameQbxViewServices& services);

// The game's view container over CreateGameQbxViewHandlers, for the game
// installer to bind as the one IQbxViewContainer: the services are the
// container's ICorvaGachaService and IRewardsWindowEntry (DiException when
// either is unbound), and the view container takes its message receiver from
// the container (QbxViewContainer::Inject).
[[nodiscard]] std::shared_ptr<QbxViewContainer> CreateGameQbxViewContainer(Platform::DiContainer& container);

}  // namespace Corvalis::Views
