/*
 * Default behaviour of the hooks between the promotion system and the game: events, layout,
 * localization, product texts, time left and asset delivery. Game events are filled into a name
 * template and published through PromoManager in upper case. Display types come from the delivery
 * hook through a callback that registers them and then marks the load as ended. Product texts are
 * found by number in a method table that is filled on the first lookup. Descriptions and time
 * texts use the installed localization hook, or a plain fallback when there is none.
 */
#include "promo/engine/PromoDelegates.h"

#include <algorithm>
#include <cstdio>

#include "core/localization/LocalizationService.h"
#include "platform/log/Log.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

namespace {

// Replaces the first "{0}" only; a pattern without one comes back unchanged and the value is
// ignored.
std::string Format(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// ASCII upper case: the same in every locale.
std::string UpperInvariant(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Pads to at least two digits and never cuts: 7 gives "07" and 100 gives "100". The longest 64-bit
// value takes 20 characters, which fits the buffer with its terminator.
std::string TwoDigits(std::int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// Looks the hook up on each call, so a hook installed later takes effect at once. The fallback
// returns the tag as its own text, which spares callers a null check.
LocalizationDelegate& Localization() {
    static LocalizationDelegate fallback;
    LocalizationDelegate* installed = PromoManager::LocalizationDelegate();
    return installed != nullptr ? *installed : fallback;
}

}  // namespace

// The name is put into the base template before upper-casing, so currency ids, menu states and
// country codes inside it are upper-cased too. Whoever listens has to compare against the
// upper-case form.
void EventsDelegate::PublishEvent(std::string_view eventName) {
    PromoManager::Publish(UpperInvariant(Format(EventBaseTemplate, eventName)));
}

void EventsDelegate::SendNotEnoughCurrencyEvent(const std::string& currencyId) {
    PublishEvent(Format(EventNotEnoughCurrency, currencyId));
}
void EventsDelegate::SendPurchaseCompleteEvent() { PublishEvent(EventPurchaseComplete); }
// One level-up publishes two events: first the one carrying the level number, then the one that is
// the same for every level.
void EventsDelegate::SendLevelUpEvent(std::uint32_t level) {
    PublishEvent(Format(EventPlayerLevelUpSpecific, std::to_string(level)));
    PublishEvent(EventPlayerLevelUpGeneric);
}
void EventsDelegate::SendCreatedSessionSuccessfulEvent() { PublishEvent(EventCreateSessionSuccess); }
void EventsDelegate::SendMenuStateEnterEvent(const std::string& menuState) {
    PublishEvent(Format(EventMenuStateEnter, menuState));
}
void EventsDelegate::SendCountryCodeEvent(const std::string& countryCode) {
    PublishEvent(Format(EventCountryCode, countryCode));
}

void LayoutDelegate::RegisterDisplayType(std::int32_t id, std::string name) {
    promotionDisplayTypes.emplace(id, std::move(name));
}

// Builds a separate list of borrowed pointers, so a Refresh that adds or removes registry entries
// does not invalidate the iterators of the loop in RefreshPromotionComponents.
std::vector<IPromotionComponent*> LayoutDelegate::GetIPromotionComponents() {
    const auto& components = PromotionComponentRegistry::Components();
    std::vector<IPromotionComponent*> result;
    for (IPromotionComponent* component : components) {
        if (component->isActiveAndEnabled()) result.push_back(component);
    }
    return result;
}

// Only the two kinds tested here demand to be alone. They are refused while another active
// component of whatever kind shows a display; the component asking is skipped, so its own display
// does not block it.
bool LayoutDelegate::CanShowPromotionDisplayForComponent(const IPromotionComponent& component) {
    const PromotionComponentKind kind = component.Kind();
    if (kind != PromotionComponentKind::SingleDisplay && kind != PromotionComponentKind::CyclicTable)
        return true;
    for (IPromotionComponent* other : GetIPromotionComponents()) {
        if (other != &component && other->IsShowingDisplay()) return false;
    }
    return true;
}

void LayoutDelegate::RefreshPromotionComponents() {
    for (IPromotionComponent* component : GetIPromotionComponents()) {
        if (auto* refreshable = dynamic_cast<IRefreshablePromotionComponent*>(component))
            refreshable->Refresh();
    }
}

void UpdatableLayoutDelegate::LoadDisplayTypes() {
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    const std::string key = DisplayTypesAddressedId();
    if (delivery == nullptr) {
        Platform::Log::Error("UpdatableLayoutDelegate: no delivery hook to load " + key +
                             "; no display types");
        // Set although nothing was registered: the flag means that the load attempt has ended, not
        // that display types exist.
        areDisplayTypesLoaded_ = true;
        return;
    }
    // The callback keeps a plain pointer to this delegate, which therefore has to outlive a
    // pending load. The key is captured by value because the local is gone once this method
    // returns.
    delivery->LoadGameAsset("", key, [this, key](const std::any& asset) {
        // The asset may hold the finished type list or its text form. The pointer form of any_cast
        // gives null on a mismatch instead of throwing, so the two can be tried in turn.
        const UpdatableLayoutDelegateDisplayTypes* types =
            std::any_cast<UpdatableLayoutDelegateDisplayTypes>(&asset);
        // Declared outside the branch because types may point into it until registration is done.
        std::optional<UpdatableLayoutDelegateDisplayTypes> parsed;
        if (types == nullptr) {
            if (const std::string* text = std::any_cast<std::string>(&asset)) {
                parsed = CampaignContent::ReadDisplayTypes(*text);
                if (parsed) types = &*parsed;
            }
        }
        if (types != nullptr) {
            // Must come before the unload below, since types can point into the delivered asset;
            // Register copies the names out of it.
            Register(*types);
        } else {
            Platform::Log::Error("UpdatableLayoutDelegate: the display types " + key +
                                 " failed to load; none registered");
        }
        // Released whether or not it loaded: a failed load kept by the
        // delivery hook would answer every later load with the same failure.
        if (DeliveryDelegate* current = PromoManager::DeliveryDelegate()) current->UnloadGameAsset("", key);
        // Set last, after success and failure alike, so whoever sees the flag finds the
        // registration finished.
        areDisplayTypesLoaded_ = true;
    });
}

void UpdatableLayoutDelegate::Register(const UpdatableLayoutDelegateDisplayTypes& asset) {
    for (const LayoutDelegateDisplayType& type : asset.DisplayTypes())
        RegisterDisplayType(type.Value(), type.Name());
}

// Resets the flag together with the names, so an emptied registry does not pass for a loaded one.
void UpdatableLayoutDelegate::ClearDisplayTypes() {
    LayoutDelegate::ClearDisplayTypes();
    areDisplayTypesLoaded_ = false;
}

std::string LocalizationDelegate::GetLocalizedString(const std::string& localizationTag) {
    return localizationTag;
}

// Fills numbered placeholders in a single pass, so braces inside a replacement are not expanded
// again. With the one replacement "3", "{0} of {1}" becomes "3 of {1}": an index without a
// replacement stays as written.
std::string LocalizationDelegate::ReplaceString(const std::string& stringToReplace,
                                                const std::vector<std::string>& replacements) {
    std::string result;
    for (std::size_t i = 0; i < stringToReplace.size(); ++i) {
        if (stringToReplace[i] == '{') {
            const std::size_t close = stringToReplace.find('}', i);
            // Rejects "{}" and allows at most nine digits, which keeps stoul within range.
            if (close != std::string::npos && close > i + 1 && close - i <= 10) {
                const std::string digits = stringToReplace.substr(i + 1, close - i - 1);
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    const std::size_t index = std::stoul(digits);
                    if (index < replacements.size()) {
                        result += replacements[index];
                        // Moves to the closing brace; the loop's increment then steps past it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        result += stringToReplace[i];
    }
    return result;
}

std::string LocalizationServiceDelegate::GetLocalizedString(const std::string& localizationTag) {
    return Localization::LocalizationService::GetLocalizedText(localizationTag);
}

void ProductInfoDelegate::EnsureRegistered() {
    if (registered_) return;
    // Set before Register runs, so a call that comes back here during registration returns instead
    // of registering again.
    registered_ = true;
    Register();
}

void ProductInfoDelegate::Register() {
    using Getter = std::string (ProductInfoDelegate::*)(const std::string&, const std::string&);
    // The position in this array is the method id: 0 is the price, 6 the amount with description.
    // Inserting an entry in the middle would shift the ids after it, and the loop bound has to
    // match the length.
    const Getter getters[] = {&ProductInfoDelegate::GetPrice,
                              &ProductInfoDelegate::GetTransactionDescription,
                              &ProductInfoDelegate::GetProductDescription,
                              &ProductInfoDelegate::GetAmount,
                              &ProductInfoDelegate::GetUndiscountedPrice,
                              &ProductInfoDelegate::GetDiscountPercentage,
                              &ProductInfoDelegate::GetAmountAndProductDescription};
    for (std::int32_t id = 0; id < 7; ++id) {
        const Getter getter = getters[id];
        RegisterMethod(id, [this, getter](const std::string& product, const std::string& transaction) {
            return (this->*getter)(product, transaction);
        });
    }
}

// The first registration of an id wins. Since the built-in methods are added only on the first
// Execute, a callback registered under id 0 before that replaces the price text, while one
// registered afterwards is refused.
bool ProductInfoDelegate::RegisterMethod(std::int32_t id, ProductInfoWrapperMethod callback) {
    if (!Methods.emplace(id, std::move(callback)).second) {
        Platform::Log::Error("ProductInfoDelegate: a product text id " + std::to_string(id) +
                             " is registered already");
        return false;
    }
    return true;
}

std::string ProductInfoDelegate::Execute(std::int32_t methodId, const std::string& productId,
                                         const std::string& transactionId) {
    EnsureRegistered();
    auto it = Methods.find(methodId);
    // An unknown id yields an empty text without logging.
    return it == Methods.end() ? std::string{} : it->second(productId, transactionId);
}

std::optional<std::vector<std::string>> ProductInfoDelegate::GetTransactionProductIds(
    const std::string& transactionId) {
    (void)transactionId;
    return std::nullopt;
}

std::string ProductInfoDelegate::GetPrice(const std::string&, const std::string&) { return "[Price]"; }
std::string ProductInfoDelegate::GetTransactionDescription(const std::string&,
                                                           const std::string& transactionId) {
    std::string text = Localization().GetLocalizedString(transactionId);
    // An empty localization result is replaced by a visible marker.
    return text.empty() ? "[NoTransactionDescription]" : text;
}
std::string ProductInfoDelegate::GetProductDescription(const std::string& productId, const std::string&) {
    std::string text = Localization().GetLocalizedString(productId);
    return text.empty() ? "[NoProductDescription]" : text;
}
std::string ProductInfoDelegate::GetAmount(const std::string&, const std::string&) { return "[Amount]"; }
std::string ProductInfoDelegate::GetUndiscountedPrice(const std::string&, const std::string&) {
    return "[UndiscountedPrice]";
}
std::string ProductInfoDelegate::GetDiscountPercentage(const std::string&, const std::string&) {
    return "[DiscountPercentage]";
}
std::string ProductInfoDelegate::GetAmountAndProductDescription(const std::string& productId,
                                                                const std::string& transactionId) {
    return GetAmount(productId, transactionId) + " " + GetProductDescription(productId, transactionId);
}

std::string TimerDelegate::GetTimeLeftString(std::chrono::seconds span,
                                             std::uint32_t numberOfDateComponents) {
    LocalizationDelegate& text = Localization();
    // A deadline already passed counts as zero and shows "00" seconds.
    const std::int64_t total = std::max<std::int64_t>(span.count(), 0);
    const std::int64_t wholeDays = total / 86400;
    const std::int64_t totalHours = total / 3600;
    const bool atLeastTwoDays = total >= 2 * 86400;
    // Below two days no days part is shown, so the hours run past 24: 90000 seconds gives 25
    // hours. From two days on only the remainder is shown: 183600 seconds gives 2 days and 03
    // hours.
    const std::int64_t hoursShown = atLeastTwoDays ? (total / 3600) % 24 : totalHours;
    std::vector<std::string> parts;
    // From seven days on, weeks and leftover days are both listed, even when no days are left:
    // 702000 seconds gives 1 week, 1 day and 03 hours.
    if (total >= 7 * 86400) {
        parts.push_back(text.ReplaceTimeStringWeeksComponent(std::to_string(wholeDays / 7)));
        parts.push_back(text.ReplaceTimeStringDaysComponent(std::to_string(wholeDays % 7)));
    } else if (atLeastTwoDays) {
        parts.push_back(text.ReplaceTimeStringDaysComponent(std::to_string(wholeDays)));
    }
    if (total >= 3600) parts.push_back(text.ReplaceTimeStringHoursComponent(TwoDigits(hoursShown)));
    if (total >= 60) parts.push_back(text.ReplaceTimeStringMinutesComponent(TwoDigits((total / 60) % 60)));
    parts.push_back(text.ReplaceTimeStringSecondsComponent(TwoDigits(total % 60)));
    // Parts run from the largest unit to the smallest, so the cut drops the finest ones without
    // rounding: 3599 seconds with one component shows 59 minutes. A request for zero still shows
    // one part, which exists because seconds are added unconditionally.
    const std::size_t count =
        numberOfDateComponents == 0 ? 1 : std::min<std::size_t>(numberOfDateComponents, parts.size());
    std::string result;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) result += ' ';
        result += parts[i];
    }
    return result;
}

// Requests nothing and reports the offer as ready at once, under its offerName.
void DeliveryDelegate::RequestVisualAssets(const OfferConfig& offerConfig) {
    PromoSystem::Instance().SetIsReady(true, offerConfig.offerName);
}

}  // namespace Orvex::PromoSystem
