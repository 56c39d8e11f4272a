/*
 * Decides whether the rate prompt may appear and keeps the counts behind that decision. Initialize
 * loads the rules and, the first time, subscribes to match ends; each ended match then moves a
 * saved countdown. ConditionsMet joins the rules, the saved counts and two flags held only in
 * memory into one answer. Once a prompt is triggered, RegisterTriggeredRatePopup counts the try,
 * restarts the countdown and blocks further prompts for the run.
 */
#include "app/rate/CorvaRatePopupService.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/util/Browser.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"

namespace Orvex::Corvalis::RatePopup {

namespace {

using ::Corvalis::Services::SaveData;

// Row 0 of the rules; null when the table has no such row or cannot be read.
std::shared_ptr<::Corvalis::Configuration::RatePopUpParameter> ReadRules() {
    // Turns a load failure into null so that LoadFromConfig handles an unreadable table like a
    // missing row. In that case two warnings appear, this one with the cause and then
    // MissingRowWarning.
    try {
        return ::Corvalis::Configuration::ReadTable<::Corvalis::Configuration::RatePopUpParameters>()->Find(
            CorvaRatePopupService::ConfigurationRowId);
    } catch (const std::exception& error) {
        Platform::Log::Warning(
            std::string("[CorvaRatePopupService] The table RatePopUpParameters cannot be read: ") +
            error.what());
        return nullptr;
    }
}

}  // namespace

void CorvaRatePopupService::Initialize() {
    RatePopupService::Initialize();
    if (!initialized_) {
        initialized_ = true;
        // Construct has to come before the first Initialize: a manager supplied later is not
        // looked at again, and TotalMatches would stay 0.
        if (playerProfileManager_ != nullptr)
            localPlayerProfileData = &playerProfileManager_->PlayerProfile();
        matchEnded_ = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::Ended>(
            [this](const Orvex::Corvalis::Events::Match::Ended& message) { OnMatchEnded(message); });
    }
    LoadFromConfig();
}

// The subscribed callback holds a raw this, so the subscription must end before the service goes
// away.
void CorvaRatePopupService::OnDestroy() { matchEnded_.Reset(); }

std::string CorvaRatePopupService::RateURL() { return RateUrlPrefix + Platform::Application::Identifier(); }

// Despite its name it stores nothing about a rating; it only opens the page and logs a failure.
void CorvaRatePopupService::RegisterUserRated() {
    const std::string url = RateURL();
    if (!Platform::Browser::OpenURL(url))
        Platform::Log::Warning("[CorvaRatePopupService] The store page could not be opened: " + url);
}

void CorvaRatePopupService::LoadFromConfig() {
    const std::shared_ptr<::Corvalis::Configuration::RatePopUpParameter> rules = ReadRules();
    if (rules != nullptr) {
        ratePopupEnabled = rules->FeatureEnabled();
        preReviewPopupEnabled = rules->PreReviewPopupEnabled();
        maximumTriesPerVersion = rules->MaximumTriesPerVersion();
        minimumMatchCountToBeEligible = rules->MinimumMatchCountToBeEligible();
        minimumMatchCountToShow = rules->MinimumMatchCountToShow();
        minimumMatchCountToRetry = rules->MinimumMatchCountToRetry();
        minimumSessionTimeInSeconds = rules->MinimumSessionTimeInSeconds();
    } else {
        Platform::Log::Warning(MissingRowWarning);
        // This flag is what keeps the prompt off. The zeros below would not do so by themselves: a
        // maximum of 0 tries means no limit, and minimums of 0 are met at once.
        ratePopupEnabled = false;
        preReviewPopupEnabled = false;
        maximumTriesPerVersion = 0;
        minimumMatchCountToBeEligible = 0;
        minimumMatchCountToShow = 0;
        minimumMatchCountToRetry = 0;
        minimumSessionTimeInSeconds = 0;
    }
    SaveData::RatePopupRecord& data = SaveData::RatePopupData();
    const std::string& version = Platform::Application::Version();
    // Runs whether or not the rules were found. A reload under the same version keeps the tries
    // already counted.
    if (data.CurrentVersion() != version) data.SetNumberOfTriesInVersion(version, 0);
}

void CorvaRatePopupService::OnMatchEnded(const Orvex::Corvalis::Events::Match::Ended& message) {
    RegisterEndMatch(message.LocalPlayerWon);
}

void CorvaRatePopupService::RegisterEndMatch(bool localPlayerWon) {
    // With the feature off, the last result and the saved countdown both stay as they were.
    if (!ratePopupEnabled) return;
    playerWonLastMatch_ = localPlayerWon;
    // The profile's count does not hold the match that has just ended yet.
    const std::uint64_t matchesWithThisOne = static_cast<std::uint64_t>(TotalMatches()) + 1;
    // The sum is made in 64 bits so it cannot wrap, and the signed comparison keeps a negative
    // minimum meaningful. With a minimum of 5 and a show count of 2, the fifth match still holds
    // the countdown at 2, the sixth lowers it to 1 and the seventh to 0.
    if (static_cast<std::int64_t>(matchesWithThisOne) >
        static_cast<std::int64_t>(minimumMatchCountToBeEligible)) {
        DecrementRequiredMatchesToTrigger();
    } else if (SaveData::RatePopupData().RequiredMatchesToTrigger() != minimumMatchCountToShow) {
        // Reached only when the stored value differs, which spares a save at each early match.
        SetPlayedMatchesCountCondition(minimumMatchCountToShow);
    }
}

void CorvaRatePopupService::SetPlayedMatchesCountCondition(std::int32_t requiredMatchesToTrigger) {
    SaveData::RatePopupData().SetRequiredMatchesToTrigger(requiredMatchesToTrigger);
}

void CorvaRatePopupService::DecrementRequiredMatchesToTrigger() {
    const std::int32_t required = SaveData::RatePopupData().RequiredMatchesToTrigger();
    // A negative stored value also becomes 0, which matters because
    // CompletedRequiredMatchesToTrigger tests for exactly 0.
    SetPlayedMatchesCountCondition(required > 0 ? required - 1 : 0);
}

bool CorvaRatePopupService::HasEnoughSessionTime() const {
    return Platform::Time::GameTimeAsDouble() >= static_cast<double>(minimumSessionTimeInSeconds);
}

bool CorvaRatePopupService::ReachedMaxTriesPerVersion() const {
    // A maximum below 1 means unlimited tries, not none. With a maximum of 3, stored counts 0 to 2
    // allow a prompt and 3 blocks it.
    if (maximumTriesPerVersion < 1) return false;
    return SaveData::RatePopupData().NumberOfTriesInVersion() >= maximumTriesPerVersion;
}

bool CorvaRatePopupService::CompletedMatchesToBeEligible() const {
    // Both sides are widened to a signed type; comparing the unsigned count directly would turn a
    // negative minimum into a huge one.
    return static_cast<std::int64_t>(TotalMatches()) >=
           static_cast<std::int64_t>(minimumMatchCountToBeEligible);
}

bool CorvaRatePopupService::CompletedRequiredMatchesToTrigger() {
    return SaveData::RatePopupData().RequiredMatchesToTrigger() == 0;
}

bool CorvaRatePopupService::PreReviewPopupEnabled() const {
    // The saved setting is read only while the rule is on.
    return preReviewPopupEnabled && !preReviewPopupController.WasPreReviewPopupCompleted();
}

bool CorvaRatePopupService::ConditionsMet() {
    // Reads state without changing it. The won-match flag starts false and is not saved, so a win
    // from an earlier run does not count.
    return ratePopupEnabled && playerWonLastMatch_ && canTriggerThisSession_ && HasEnoughSessionTime() &&
           !ReachedMaxTriesPerVersion() && CompletedMatchesToBeEligible() &&
           CompletedRequiredMatchesToTrigger();
}

void CorvaRatePopupService::RegisterTriggeredRatePopup() {
    SaveData::RatePopupRecord& data = SaveData::RatePopupData();
    const std::int32_t tries = data.NumberOfTriesInVersion();
    // Stops at the largest value because adding one there would overflow a signed integer.
    data.SetNumberOfTriesInVersion(Platform::Application::Version(),
                                   tries < std::numeric_limits<std::int32_t>::max() ? tries + 1 : tries);
    SetPlayedMatchesCountCondition(minimumMatchCountToRetry);
    // Nothing in this class sets the flag back to true, so matches played later in the run lower
    // the new countdown but cannot bring a second prompt.
    canTriggerThisSession_ = false;
}

void CorvaRatePopupService::OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback) {
    preReviewPopupController.OpenPreReviewPopup(std::move(proceedToRatePopupCallback));
}

std::uint32_t CorvaRatePopupService::TotalMatches() const noexcept {
    return localPlayerProfileData != nullptr ? localPlayerProfileData->TotalMatches() : 0;
}

}  // namespace Orvex::Corvalis::RatePopup
