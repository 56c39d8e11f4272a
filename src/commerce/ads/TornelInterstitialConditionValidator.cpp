/*
 * Decides whether an interstitial or the shop's banner may appear, from two configuration rows,
 * the player's profile and a saved daily count. Initialize picks the rows and caches them; it runs
 * at each configuration event, or lazily from the first query that needs them. CanShowAd goes from
 * general conditions to the interval and the daily count, and OnAdShown feeds those last two after
 * a successful show. Dates are compared as local wall times throughout.
 */
#include "commerce/ads/TornelInterstitialConditionValidator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"

namespace Corvalis::Ads {

namespace {

namespace Tables = Configuration;
using LocalSeconds = std::chrono::sys_seconds;  // a local wall time, counted like a UTC one

constexpr const char* AndroidPlatform = "android";
constexpr const char* IosPlatform = "ios";

// Without a running engine the answer is the iOS text, as it is for platforms other than Android.
std::string PlatformText() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    return engine != nullptr && engine->App().platform == Platform::RuntimePlatform::Android ? AndroidPlatform
                                                                                             : IosPlatform;
}

// The sizes are compared first because this form of std::equal would read past a shorter `b`. The
// casts matter since std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

LocalSeconds LocalNow() {
    const Platform::IWallClock& clock = Platform::WallClock::Current();
    // Adding the offset makes the count read as local time: 12:00 UTC with an offset of two hours
    // becomes 14:00.
    return std::chrono::floor<std::chrono::seconds>(clock.UtcNow()) + clock.LocalUtcOffset();
}

// The date and time of a saved "yyyy-MM-ddTHH:mm:ss..." text (what follows
// the seconds is left out); the minimum date for text that does not read.
LocalSeconds ParseLocal(const std::string& text) {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) {
        // A partly matching text has already overwritten some of the fields, so all six are set
        // back.
        year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches dates that read well but do not exist, such as 30 February; their time of day is
    // dropped as well.
    if (!date.ok()) return LocalSeconds(std::chrono::sys_days(std::chrono::year(1) / 1 / 1));
    return LocalSeconds(std::chrono::sys_days(date)) + std::chrono::hours(hour) +
           std::chrono::minutes(minute) + std::chrono::seconds(second);
}

}  // namespace

// The subscription is the last member: the fields Initialize writes exist before an event can
// arrive, and it is destroyed before them.
TornelInterstitialConditionValidator::TornelInterstitialConditionValidator(
    Match::IPlayerProfileManager& playerProfileManager, Match::IRatePopupService* ratePopupService)
    : playerProfileManager_(playerProfileManager),
      ratePopupService_(ratePopupService),
      configurationLoaded_(Orvex::Core::GlobalEventDispatcher::Subscribe<
                           Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent>(
          [this](const Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent&) {
              Initialize();
          })) {}

void TornelInterstitialConditionValidator::Initialize() const {
    // Set even when no row is found, so refused queries neither search nor log again until the
    // next configuration event.
    initialized_ = true;
    // Dropped first, so a row missing from the new configuration does not leave the old one in
    // use.
    countrySetting.reset();
    interstitialsSetting.reset();
    const Services::LocalPlayerProfileData& profile = playerProfileManager_.PlayerProfile();
    auto settings = Orvex::Configuration::ConfigurationService::Get<Tables::InterstitialsSettings>();
    if (settings != nullptr) interstitialsSetting = settings->Find(Tables::InterstitialsSettings::DefaultKey);
    auto countries = Orvex::Configuration::ConfigurationService::Get<Tables::InterstitialsCountrySettings>();
    if (countries != nullptr) {
        const std::string platform = PlatformText();
        const auto find =
            [&](const std::string& code) -> std::shared_ptr<Tables::InterstitialsCountrySetting> {
            for (const auto& entry : *countries) {
                const auto& row = entry.Row;
                // The country ignores case but the platform must match exactly: on iOS "FR" finds
                // a row "fr"/"ios", not "fr"/"android". The first match in table order wins.
                if (EqualsIgnoringCase(row->CountryCode().value_or(""), code) &&
                    row->Platform().value_or("") == platform) {
                    return row;
                }
            }
            return nullptr;
        };
        countrySetting = find(profile.CountryCode);
        if (countrySetting == nullptr) countrySetting = find(UnknownCountryCode);
    }
    if (!HasRows()) Platform::Log::Warning(MissingRowsMessage);
}

bool TornelInterstitialConditionValidator::HasRows() const {
    return countrySetting != nullptr && interstitialsSetting != nullptr;
}

bool TornelInterstitialConditionValidator::IsFeatureEnabled() {
    return Tables::KillSwitchChecker::IsFeatureActive(Tables::Feature::Interstitials());
}

// Does not load the rows itself, unlike HasLevelToShow, so before the first load it answers false.
// CanShowToPayers behaves the same.
bool TornelInterstitialConditionValidator::CanShowOnPlatform() const {
    return countrySetting != nullptr && countrySetting->IsEnabled();
}

bool TornelInterstitialConditionValidator::CanShowToPayers() const {
    return countrySetting != nullptr && countrySetting->ShowToPayers();
}

bool TornelInterstitialConditionValidator::HasLevelToShow() const {
    if (!initialized_) Initialize();
    return countrySetting != nullptr &&
           static_cast<std::int64_t>(playerProfileManager_.PlayerProfile().Level) >=
               countrySetting->MinUserLevel();
}

bool TornelInterstitialConditionValidator::IsPayer() {
    const auto user = Orvex::User::UserService::GetUserData();
    // Missing user data counts as not having paid.
    return user != nullptr && user->IsPayer;
}

bool TornelInterstitialConditionValidator::CanShowAd() {
    if (!initialized_) Initialize();
    // Later steps dereference both rows without a test and rely on this one.
    if (!HasRows()) return false;
    if (!IsFeatureEnabled()) return false;
    if (!CanShowOnPlatform()) return false;
    if (ratePopupService_ != nullptr && ratePopupService_->CanShowRatePopup()) return false;
    if (!CanShowToPayers() && IsPayer()) return false;
    if (!HasLevelToShow()) return false;
    // Since `lastShow` starts at 0, the first interstitial of a run waits too: with an interval of
    // 60 it is refused at 45 seconds and allowed at 60.
    if (Platform::Time::GameTime() - lastShow <
        static_cast<float>(countrySetting->MinIntervalBetweenInterstitial())) {
        return false;
    }
    // Must run before the count is read, or a count from an earlier day would still use up today's
    // maximum.
    ResetDailyCountIfNeeded(interstitialsSetting->ResetHour());
    return Services::SaveData::InterstitialData().AmountShowedToday() < countrySetting->MaxPerDay();
}

void TornelInterstitialConditionValidator::ResetDailyCountIfNeeded(std::int32_t resetHour) {
    Services::SaveData::InterstitialRecord& record = Services::SaveData::InterstitialData();
    const LocalSeconds now = LocalNow();
    const LocalSeconds saved = ParseLocal(record.DateTime());
    LocalSeconds boundary =
        LocalSeconds(std::chrono::floor<std::chrono::days>(saved)) + std::chrono::hours(resetHour % 24);
    // With reset hour 4, a count saved Monday 10:00 lasts until Tuesday 04:00, while one saved
    // Monday 02:00 lasts until Monday 04:00.
    if (saved >= boundary) boundary += std::chrono::days(1);
    // A time exactly on the boundary does not reset yet. An unreadable saved date was parsed as
    // year 1, so its boundary is long past and the count resets.
    if (saved > now || boundary < now) record.ResetNumberOfInterstitialShowedToday();
}

void TornelInterstitialConditionValidator::OnAdShown(bool success) {
    // An ad that failed to show uses up neither the interval nor the daily maximum.
    if (!success) return;
    lastShow = Platform::Time::GameTime();
    Services::SaveData::InterstitialData().IncreaseInterstitialsCount();
}

bool TornelInterstitialConditionValidator::CanShowBanner() const {
    if (!initialized_) Initialize();
    if (!HasRows()) return false;
    // The payer test is the reverse of the one in CanShowAd: a row that shows to payers rules the
    // banner out. Interval and daily count play no part.
    return IsFeatureEnabled() && CanShowOnPlatform() && !CanShowToPayers() && !IsPayer() && HasLevelToShow();
}

}  // namespace Corvalis::Ads
