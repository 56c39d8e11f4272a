#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

// Turns the game's events into promotion events "ON_{name}_EVENT", upper-cased
// without regard to locale. The game's subclass subscribes to its own events
// in Register and undoes that in Unregister.
class EventsDelegate {
public:
    static constexpr std::string_view EventBaseTemplate = "ON_{0}_EVENT";
    static constexpr std::string_view EventPurchaseComplete = "IN_APP_PURCHASE_COMPLETE";
    static constexpr std::string_view EventCreateSessionSuccess = "CREATE_SESSION_SUCCESS";
    static constexpr std::string_view EventMenuStateEnter = "{0}_ENTER";
    static constexpr std::string_view EventPlayerLevelUpGeneric = "PLAYER_LEVEL_UP";
    static constexpr std::string_view EventPlayerLevelUpSpecific = "PLAYER_LEVEL_UP_{0}";
    static constexpr std::string_view EventNotEnoughCurrency = "NOT_ENOUGH_{0}";
    static constexpr std::string_view EventCountryCode = "COUNTRY_CODE_{0}";

    EventsDelegate() = default;
    virtual ~EventsDelegate() = default;
    EventsDelegate(const EventsDelegate&) = delete;
    EventsDelegate& operator=(const EventsDelegate&) = delete;

    void RegisterInternal() { Register(); }
    void UnregisterInternal() { Unregister(); }

protected:
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    virtual void SendNotEnoughCurrencyEvent(const std::string& currencyId);
    virtual void SendPurchaseCompleteEvent();
    virtual void SendLevelUpEvent(std::uint32_t level);
    virtual void SendCreatedSessionSuccessfulEvent();
    virtual void SendMenuStateEnterEvent(const std::string& menuState);
    virtual void SendCountryCodeEvent(const std::string& countryCode);
    // Formats EventBaseTemplate, upper-cases it and publishes it through
    // PromoManager::Publish.
    void PublishEvent(std::string_view eventName);
};

// The registry of display types and the display rules.
class LayoutDelegate {
public:
    using DisplayTypeMap = std::map<std::int32_t, std::string>;

    LayoutDelegate() = default;
    virtual ~LayoutDelegate() = default;
    LayoutDelegate(const LayoutDelegate&) = delete;
    LayoutDelegate& operator=(const LayoutDelegate&) = delete;

    virtual void ClearDisplayTypes() { promotionDisplayTypes.clear(); }
    [[nodiscard]] virtual const DisplayTypeMap& GetPromotionDisplayTypes() const {
        return promotionDisplayTypes;
    }
    // A single display or cyclic table may show only while no other listed
    // component shows a display; every other kind may always show.
    [[nodiscard]] virtual bool CanShowPromotionDisplayForComponent(const IPromotionComponent& component);
    virtual void ComponentClosedDisplay(IPromotionComponent& component) { (void)component; }
    virtual void ComponentWillShowDisplay(IPromotionComponent& component) { (void)component; }
    // Refresh on each listed component that is a refreshable component.
    virtual void RefreshPromotionComponents();
    // The live promotion components (PromotionComponentRegistry), in its order.
    [[nodiscard]] virtual std::vector<IPromotionComponent*> GetIPromotionComponents();

protected:
    // The first registration of an id wins; later ones are ignored.
    void RegisterDisplayType(std::int32_t id, std::string name);

    DisplayTypeMap promotionDisplayTypes;
};

// A promotion component the layout hook can refresh (the display kinds).
class IRefreshablePromotionComponent {
public:
    virtual ~IRefreshablePromotionComponent() = default;
    virtual void Refresh() = 0;
};

class DeliveryDelegate;

// A layout hook whose display types come from a downloaded asset.
class UpdatableLayoutDelegate : public LayoutDelegate {
public:
    [[nodiscard]] bool AreDisplayTypesLoaded() const noexcept { return areDisplayTypesLoaded_; }
    // Loads the asset DisplayTypesAddressedId through the delivery hook and
    // releases it once read. An asset that fails to load is logged and still
    // counts as loaded (no display types), so start-up never waits for ever;
    // the next call loads it again.
    void LoadDisplayTypes();
    void ClearDisplayTypes() override;

protected:
    [[nodiscard]] virtual std::string DisplayTypesAddressedId() const {
        return "UpdatableLayoutDelegateDisplayTypes";
    }

private:
    void Register(const UpdatableLayoutDelegateDisplayTypes& asset);
    bool areDisplayTypesLoaded_ = false;
};

class LocalizationDelegate {
public:
    LocalizationDelegate() = default;
    virtual ~LocalizationDelegate() = default;
    LocalizationDelegate(const LocalizationDelegate&) = delete;
    LocalizationDelegate& operator=(const LocalizationDelegate&) = delete;

    [[nodiscard]] virtual std::string GetLocalizedString(const std::string& localizationTag);
    // Each {n} placeholder replaced by replacements[n]; a placeholder without
    // an element is kept as written.
    [[nodiscard]] virtual std::string ReplaceString(const std::string& stringToReplace,
                                                    const std::vector<std::string>& replacements);
    [[nodiscard]] virtual std::string ReplaceTimeStringDaysComponent(const std::string& days) {
        return days + "d";
    }
    [[nodiscard]] virtual std::string ReplaceTimeStringHoursComponent(const std::string& hours) {
        return hours + "h";
    }
    [[nodiscard]] virtual std::string ReplaceTimeStringMinutesComponent(const std::string& minutes) {
        return minutes + "m";
    }
    [[nodiscard]] virtual std::string ReplaceTimeStringSecondsComponent(const std::string& seconds) {
        return seconds + "s";
    }
    [[nodiscard]] virtual std::string ReplaceTimeStringWeeksComponent(const std::string& weeks) {
        return weeks + "w";
    }
};

// Localized texts from the game's localization service.
class LocalizationServiceDelegate : public LocalizationDelegate {
public:
    [[nodiscard]] std::string GetLocalizedString(const std::string& localizationTag) override;
};

class NotificationDelegate {
public:
    virtual ~NotificationDelegate() = default;
};

class PersistenceDelegate {
public:
    virtual ~PersistenceDelegate() = default;
    // The user id of every stored promotion record; none by default.
    [[nodiscard]] virtual std::optional<std::string> UserId() const { return std::nullopt; }
};

using ProductInfoWrapperMethod =
    std::function<std::string(const std::string& productId, const std::string& transactionId)>;

// Product texts by operation id 0-6.
class ProductInfoDelegate {
public:
    // Registers the seven texts (Register); call EnsureRegistered or Execute.
    ProductInfoDelegate() = default;
    virtual ~ProductInfoDelegate() = default;
    ProductInfoDelegate(const ProductInfoDelegate&) = delete;
    ProductInfoDelegate& operator=(const ProductInfoDelegate&) = delete;

    // The text of the id; "" for an unknown id. Registers on first use.
    [[nodiscard]] std::string Execute(std::int32_t methodId, const std::string& productId,
                                      const std::string& transactionId);
    [[nodiscard]] virtual std::optional<std::vector<std::string>> GetTransactionProductIds(
        const std::string& transactionId);
    void EnsureRegistered();

protected:
    virtual void Register();
    virtual std::string GetPrice(const std::string& productId, const std::string& transactionId);
    virtual std::string GetTransactionDescription(const std::string& productId,
                                                  const std::string& transactionId);
    virtual std::string GetProductDescription(const std::string& productId, const std::string& transactionId);
    virtual std::string GetAmount(const std::string& productId, const std::string& transactionId);
    virtual std::string GetUndiscountedPrice(const std::string& productId, const std::string& transactionId);
    virtual std::string GetDiscountPercentage(const std::string& productId, const std::string& transactionId);
    virtual std::string GetAmountAndProductDescription(const std::string& productId,
                                                       const std::string& transactionId);
    // An id registered twice is refused with an error log and false.
    bool RegisterMethod(std::int32_t id, ProductInfoWrapperMethod callback);

private:
    std::map<std::int32_t, ProductInfoWrapperMethod> Methods;
    bool registered_ = false;
};

class TimerDelegate {
public:
    virtual ~TimerDelegate() = default;
    // "1w 2d", "44h 03m 02s", "59s": the first numberOfDateComponents
    // components (the first alone for 0), through the localization hook.
    [[nodiscard]] virtual std::string GetTimeLeftString(std::chrono::seconds span,
                                                        std::uint32_t numberOfDateComponents);
};

// Called with the loaded layout template, the offer name and the display type.
using LayoutLoadCompleted =
    std::function<void(const std::any& layout, const std::string& offerName, DisplayType displayType)>;
// Called with the loaded asset; an empty value when it failed to load.
using GameAssetLoaded = std::function<void(const std::any& asset)>;

// Loads and unloads campaign content.
class DeliveryDelegate {
public:
    DeliveryDelegate() = default;
    virtual ~DeliveryDelegate() = default;
    DeliveryDelegate(const DeliveryDelegate&) = delete;
    DeliveryDelegate& operator=(const DeliveryDelegate&) = delete;

    [[nodiscard]] bool AreConfigurationsLoaded() const noexcept { return areConfigurationsLoaded; }
    std::function<void(const OfferConfig&)> OfferSetStateActiveCallback = [](const OfferConfig&) {};
    std::function<void(const OfferConfig&)> OfferIsReadyCallback = [](const OfferConfig&) {};

    [[nodiscard]] virtual std::string CampaignsInfoAssetName() const { return "CampaignsInfo"; }
    // Marks the offer ready at once.
    virtual void RequestVisualAssets(const OfferConfig& offerConfig);
    // Loads the package list, hands each campaign to PromoManager::LoadCampaign
    // and finally sets areConfigurationsLoaded.
    virtual void RequestPromoConfiguration() = 0;
    virtual void LoadLayoutForOffer(const std::string& campaignName, const std::string& offerName,
                                    const std::string& layoutName, DisplayType displayType,
                                    LayoutLoadCompleted onLayoutLoadCompleted) = 0;
    virtual void UnloadLayout(const std::string& campaignName, const std::string& layoutName) = 0;
    virtual void UnloadConfiguration(const std::string& campaignName) = 0;
    virtual void LoadGameAsset(const std::string& assetBundleName, const std::string& assetName,
                               GameAssetLoaded callback) = 0;
    virtual void UnloadGameAsset(const std::string& assetBundleName, const std::string& assetName) = 0;

protected:
    bool areConfigurationsLoaded = false;
};

}  // namespace Orvex::PromoSystem
