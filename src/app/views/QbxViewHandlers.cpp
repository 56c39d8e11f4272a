/*
 * Shows wallet changes for each product type, either in the rewards window or by opening card
 * packs through the gacha service. The pack handlers turn an update into plain values and share
 * one path for both kinds of input, while the currency handler treats the two differently. Helpers
 * at the top read the changes, check the services and set up the window. The functions at the end
 * assemble the handlers in their running order and wrap them in an injected container.
 */
#include "app/views/QbxViewHandlers.h"

#include <algorithm>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "match/results/RewardsSeams.h"
#include "match/results/RewardsWindow.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Views {

namespace {

using Changes = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>;
using Values = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>;

// Used in the constructors' initialiser lists, so a missing service fails while the handler is
// being made, under the service's name, and the methods can use their pointers unchecked.
template <class T>
T* Required(T* service, const char* name) {
    if (service == nullptr) throw Platform::ArgumentNullException(name);
    return service;
}

void PublishCurrencyUpdate() {
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId, Orvex::Core::ObjectArray{});
}

// Every change of the update, in the container's order (none without changes).
Changes ChangesOf(const Orvex::Qbx::QbxUpdate& update) {
    return update.Changes != nullptr ? update.Changes->GetValues(nullptr, nullptr) : Changes();
}

// The update's changes read as values.
Values ValuesOf(const Orvex::Qbx::QbxUpdate& update) {
    std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue>> values;
    // Keeps the order and shares the change objects, only viewing them through their value
    // interface. This lets the update overloads of the pack handlers forward to their values
    // overloads.
    for (const auto& change : ChangesOf(update)) values.push_back(change);
    return Values::Of(std::move(values));
}

bool IsOfType(const Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValueChange>& change, const char* type) {
    return change != nullptr && change->Product() != nullptr && change->Product()->Type() == type;
}

// Replaces the top window with the rewards window, set up by `setUp` with no
// end callback; completes once the window has entered.
template <class TSetUp>
Platform::Task<void> ShowRewardsWindow(Match::IRewardsWindowEntry& entry, TSetUp setUp) {
    // The callback takes ownership of `setUp` and the data captured in it, because the window may
    // be created after this function has returned.
    return entry.ReplaceTopAsyncWithParameters([setUp = std::move(setUp)](Match::RewardsWindow* window) {
        if (window == nullptr) throw Platform::NullReferenceException("The rewards window was not created.");
        return setUp(*window);
    });
}

}  // namespace

std::vector<std::string> PackIdsForType(const Values& values, const std::string& type) {
    // The limit is applied to one type per call. When it cuts the list, only the ids within the
    // limit are returned and a warning is logged; the call does not fail.
    Orvex::Qbx::QbxHelper::CappedProductIds capped =
        Orvex::Qbx::QbxHelper::GetCappedProductIdsForType(values, type, MaxPackUnitsPerOpen);
    if (capped.cut) {
        Platform::Log::Warning("[QbxViews] More than " + std::to_string(MaxPackUnitsPerOpen) +
                               " units of type " + type + " to open; the rest stay for a later open.");
    }
    return std::move(capped.ids);
}

// ---- CurrencyViewHandler ---------------------------------------------------------

CurrencyViewHandler::CurrencyViewHandler(Match::IRewardsWindowEntry* rewardsWindow)
    : rewardsWindow_(Required(rewardsWindow, "rewardsWindow")) {}

Platform::Task<void> CurrencyViewHandler::Open(Orvex::Qbx::QbxUpdate qbxUpdate) {
    std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValueChange>> currencies;
    // Keeps only the currency changes. If an update holds currency and equipment, this window is
    // given the currency alone and the equipment is left to the handler of that type.
    for (const auto& change : ChangesOf(qbxUpdate)) {
        if (IsOfType(change, ProductTypes::Currency)) currencies.push_back(change);
    }
    // Published before the window is requested, so a window that fails to show does not hold the
    // event back.
    PublishCurrencyUpdate();
    return ShowRewardsWindow(*rewardsWindow_,
                             [changes = Changes::Of(std::move(currencies))](Match::RewardsWindow& window) {
                                 return window.SetupAsync(changes, nullptr);
                             });
}

// Plain values open no window: the event is published and the task is already complete on return.
// The values go unread because the event carries no arguments.
Platform::Task<void> CurrencyViewHandler::Open(Values) {
    PublishCurrencyUpdate();
    return Platform::Task<void>::CompletedTask();
}

// ---- CardViewHandler -------------------------------------------------------------

CardViewHandler::CardViewHandler(std::string type, Match::IRewardsWindowEntry* rewardsWindow)
    : type_(std::move(type)), rewardsWindow_(Required(rewardsWindow, "rewardsWindow")) {}

Platform::Task<void> CardViewHandler::Open(Orvex::Qbx::QbxUpdate qbxUpdate) {
    // The callback holds its own collection of the update's changes, so it does not depend on the
    // parameter, which is gone once this method returns.
    return ShowRewardsWindow(*rewardsWindow_, [changes = ChangesOf(qbxUpdate)](Match::RewardsWindow& window) {
        return window.SetupAsync(changes, nullptr);
    });
}

// ---- GachaViewHandler ------------------------------------------------------------

GachaViewHandler::GachaViewHandler(Orvex::Gacha::ICorvaGachaService* gachaService)
    : gachaService_(Required(gachaService, "gachaService")) {}

Platform::Task<void> GachaViewHandler::Open(Orvex::Qbx::QbxUpdate qbxUpdate) {
    return Open(ValuesOf(qbxUpdate));
}

Platform::Task<void> GachaViewHandler::Open(Values changes) {
    // Only products of the gacha type are passed on, capped by PackIdsForType(). The service's own
    // task is returned, so its failure reaches the container and stops the later handlers.
    return gachaService_->OpenMultipleProductGachaPacks(PackIdsForType(changes, ProductTypes::Gacha));
}

// ---- GachaCardViewHandler --------------------------------------------------------

GachaCardViewHandler::GachaCardViewHandler(Orvex::Gacha::ICorvaGachaService* gachaService,
                                           Match::IRewardsWindowEntry* rewardsWindow)
    : gachaService_(Required(gachaService, "gachaService")),
      rewardsWindow_(Required(rewardsWindow, "rewardsWindow")) {}

Platform::Task<void> GachaCardViewHandler::Open(Orvex::Qbx::QbxUpdate qbxUpdate) {
    return Open(ValuesOf(qbxUpdate));
}

Platform::Task<void> GachaCardViewHandler::Open(Values changes) {
    // The window needs the card data, so the service is awaited first. If that fails, the task
    // faults here and the window is never requested.
    Platform::Task<std::vector<Orvex::Gacha::RewardCardData>> opening =
        gachaService_->GetMergedCardDataFromGachaPacksAsync(PackIdsForType(changes, ProductTypes::GachaCard));
    std::vector<Orvex::Gacha::RewardCardData> cards = co_await opening;
    Platform::Task<void> showing =
        ShowRewardsWindow(*rewardsWindow_, [cards = std::move(cards)](Match::RewardsWindow& window) {
            return window.SetupAsync(cards, nullptr);
        });
    co_await showing;
}

// ---- the game's list -------------------------------------------------------------

QbxViewContainer::HandlerList CreateGameQbxViewHandlers(const GameQbxViewServices& services) {
    // Both services are checked before any handler is made, so the list is either complete or not
    // created at all.
    Orvex::Gacha::ICorvaGachaService* gacha = Required(services.GachaService, "GachaService");
    Match::IRewardsWindowEntry* rewards = Required(services.RewardsWindow, "RewardsWindow");
    // This order is the order of display, as the container awaits each view before starting the
    // next. An update with currency and a gacha pack shows the currency rewards window first and
    // opens the pack once that window has entered.
    return {
        std::make_shared<CurrencyViewHandler>(rewards),
        std::make_shared<CardViewHandler>(ProductTypes::Equipment, rewards),
        std::make_shared<CardViewHandler>(ProductTypes::Character, rewards),
        std::make_shared<GachaViewHandler>(gacha),
        std::make_shared<GachaCardViewHandler>(gacha, rewards),
    };
}

std::shared_ptr<QbxViewContainer> CreateGameQbxViewContainer(Platform::DiContainer& container) {
    GameQbxViewServices services;
    // The handlers keep plain pointers to these services, so whatever owns them must outlive the
    // returned views.
    services.GachaService = &container.Resolve<Orvex::Gacha::ICorvaGachaService>();
    services.RewardsWindow = &container.Resolve<Match::IRewardsWindowEntry>();
    auto views = std::make_shared<QbxViewContainer>(CreateGameQbxViewHandlers(services));
    // Done before the views are handed out, because opening a raw wallet message without a
    // receiver faults.
    views->Inject(container);
    return views;
}

}  // namespace Corvalis::Views
