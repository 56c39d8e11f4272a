/*
 * Answers the promotion engine's numbered queries about the player from the profile, the wallet,
 * the kill switches and the ordered tiers. Register adds one lambda per number on top of the
 * engine's own set; those that need an argument take it from the front of the parameter list
 * through TextAt or IntAt. The subscription made in the constructor supplies the only remembered
 * state a query reads back, the missing currency amount. The other queries read their source anew
 * at each call, so nothing has to be refreshed between calls.
 */
#include "commerce/promo/CorvaDataAccessDelegate.h"

#include <string_view>
#include <vector>

#include "characters/BotStatsGenerator.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"
#include "tables/Feature.h"
#include "tables/GameTables.h"
#include "tables/KillSwitchChecker.h"
#include "wallet/IQbxService.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"

namespace Corvalis::Promo {

namespace {

using Orvex::PromoSystem::DataAccessValue;
using Parameters = std::vector<DataAccessValue>;

// The first parameter as text; "" when it is missing or not text.
std::string TextAt(const Parameters& parameters) {
    // Calling front() on an empty vector is undefined, so the size test has to come first.
    if (parameters.empty()) return {};
    const std::string* text = parameters.front().TryGet<std::string>();
    return text != nullptr ? *text : std::string();
}

// The first parameter as an integer (content numbers beyond 32 bits arrive
// as 64-bit ones); 0 when it is missing or no integer.
std::int64_t IntAt(const Parameters& parameters) {
    if (parameters.empty()) return 0;
    // Both widths are tried because a value answers only to the type it holds; the 32-bit one
    // widens to 64 bits without loss.
    if (const std::int32_t* value = parameters.front().TryGet<std::int32_t>()) return *value;
    if (const std::int64_t* value = parameters.front().TryGet<std::int64_t>()) return *value;
    return 0;
}

// Folds only the letters A to Z, whatever the locale: "us" equals "US", while any other byte must
// match exactly. The length test comes first so that one index is valid for both texts.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

CorvaDataAccessDelegate::CorvaDataAccessDelegate(Match::IPlayerProfileManager& playerProfileManager)
    : playerProfileManager(playerProfileManager) {
    // The handler captures this and writes two members, so the subscription must not outlive them.
    // It is declared last in the class and is therefore destroyed first.
    notEnoughCurrency_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent>(
            [this](const Orvex::Qbx::QbxHelperEvents::OnNotEnoughCurrencyEvent& event) {
                // Each event overwrites both fields, so only the latest shortage is known; nothing
                // in this class resets them afterwards.
                currencyProductId = event.ProductId;
                currencyMissingAmount = event.Amount;
            });
}

CorvaDataAccessDelegate::~CorvaDataAccessDelegate() = default;

std::uint32_t CorvaDataAccessDelegate::PlayerLevel() const {
    return playerProfileManager.PlayerProfile().Level;
}

void CorvaDataAccessDelegate::Register() {
    DataAccessDelegate::Register();
    RegisterMethod(
        300, [this](const Parameters&) { return DataAccessValue(static_cast<std::int32_t>(PlayerLevel())); },
        "PlayerLevel");
    // With 500 missing at the last event, a range end of 500 answers true and 499 answers false.
    RegisterMethod(
        320, [this](const Parameters& p) { return DataAccessValue(IntAt(p) >= currencyMissingAmount); },
        "IsLastTransactionMissingCurrencyLower");
    // The two locals are there because the wallet call takes them; only its yes or no is returned,
    // and the members remembered from the last event are not written by this lambda.
    RegisterMethod(
        330,
        [](const Parameters& p) {
            std::string product;
            std::int64_t missing = 0;
            return DataAccessValue(
                Orvex::Qbx::QbxHelper::HasEnoughCurrency(Orvex::Qbx::Text(TextAt(p)), product, missing));
        },
        "HasEnoughCurrency");
    RegisterMethod(
        340,
        [this](const Parameters& p) {
            return DataAccessValue(
                EqualsIgnoringCase(playerProfileManager.PlayerProfile().CountryCode, TextAt(p)));
        },
        "IsFromSpecificCountry");
    RegisterMethod(
        350,
        [](const Parameters& p) {
            return DataAccessValue(Orvex::Qbx::QbxHelper::HasProduct(Orvex::Qbx::Text(TextAt(p))));
        },
        "HasProduct");
    // The error slot is an argument the service call needs; its content is dropped and only the
    // Bool reaches the engine.
    RegisterMethod(
        360,
        [](const Parameters& p) {
            Orvex::Qbx::TransactionErrorPtr error;
            return DataAccessValue(Orvex::Qbx::QbxService::Required().HasTransactionReachedLimit(
                Orvex::Qbx::QbxHelper::GetTransaction(Orvex::Qbx::Text(TextAt(p))), error));
        },
        "HasTransactionReachedLimit");
    RegisterMethod(
        370,
        [](const Parameters& p) {
            return DataAccessValue(Configuration::KillSwitchChecker::IsFeatureActive(
                Configuration::KillSwitches::GetItem(TextAt(p))));
        },
        "IsFeatureActive");
    RegisterMethod(
        380,
        [](const Parameters&) {
            // Without a user record the null test ends the expression, so the answer is false and
            // the flag is not read.
            const Orvex::User::UserRecord user = Orvex::User::UserService::GetUser();
            return DataAccessValue(user != nullptr && user->IsPayer);
        },
        "IsPayer");
    RegisterMethod(
        390,
        [this](const Parameters& p) { return DataAccessValue(WasTierUnlockedForPlayerLevel(TextAt(p))); },
        "WasTierUnlockedForPlayerLevel");
    RegisterMethod(
        400, [this](const Parameters& p) { return DataAccessValue(IsTierUnlocked(TextAt(p))); },
        "IsTierUnlocked");
}

bool CorvaDataAccessDelegate::WasTierUnlockedForPlayerLevel(const std::string& tierId) const {
    // Widened to a signed 64-bit value, so that even the largest 32-bit level stays positive in
    // the comparison.
    const std::int64_t level = PlayerLevel();
    for (const auto& tier : Characters::TierUtils::GetOrderedTiersInfo()) {
        if (tier == nullptr) continue;
        // The level test precedes the id test, so a tier above the level ends the walk even when
        // it is the one asked for. With tiers A, B, C in that order unlocking at 1, 5 and 3, level
        // 4 answers false for C because the walk stops at B, whereas IsTierUnlocked answers true
        // for C since 3 <= 4.
        if (tier->LevelUnlock() > level) return false;
        if (tier->Id() == tierId) return true;
    }
    return false;
}

bool CorvaDataAccessDelegate::IsTierUnlocked(const std::string& tierId) const {
    const std::int64_t level = PlayerLevel();
    for (const auto& tier : Characters::TierUtils::GetOrderedTiersInfo()) {
        // Tiers above the level are passed over here, so only the unlock level of the first tier
        // with this id decides; an id not in the list answers false.
        if (tier != nullptr && tier->Id() == tierId) return tier->LevelUnlock() <= level;
    }
    return false;
}

}  // namespace Corvalis::Promo
