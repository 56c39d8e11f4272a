#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/rate/PreReviewPopupController.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/RatePopupService.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}
namespace Corvalis::Services {
class LocalPlayerProfileData;
}
namespace Orvex::Corvalis::Events::Match {
struct Ended;
}

namespace Orvex::Corvalis::RatePopup {

// When the game asks the player to rate it in the store, and what it counts.
// The prompt opens the store's in-app review only (no custom popup), after
// the pre-review popup while that is switched on and not yet confirmed.
//
// The rules come from row 0 of the "RatePopUpParameters" table, read at each
// Initialize (every configuration load); the counts live in the saved
// record's rate-prompt data, saved at each change:
// - requiredMatchesToTrigger is held at minimumMatchCountToShow while the
//   player has not played minimumMatchCountToBeEligible matches, counted
//   down by one per ended match (never below 0) once eligible, and set to
//   minimumMatchCountToRetry after each prompt;
// - numberOfTriesInVersion counts the prompts of the application version in
//   currentVersion and restarts at 0 with a new version;
// - one prompt per run of the application.
// The prompt may come (CanShowRatePopup) only after a won match, with the
// feature on, the run's prompt not used, enough scaled game time since the
// start, tries left in this version, enough matches played and the required
// count at 0. Without row 0 the prompt is off for that load (one warning):
// nothing is asked and match ends record nothing.
//
// The match-end subscription and the profile are taken at the first
// Initialize only. The profile manager comes through Construct (none: the
// player counts as having played no match). Main thread.
class CorvaRatePopupService final : public Orvex::UI::RatePopupService<CorvaRatePopupService>,
                                    public ::Corvalis::States::IRatePrompt,
                                    public ::Corvalis::Match::IRatePopupService {
public:
    static constexpr const char* RateUrlPrefix = "market://details?id=";
    static constexpr std::int32_t ConfigurationRowId = 0;
    static constexpr const char* MissingRowWarning =
        "[CorvaRatePopupService] The table RatePopUpParameters has no row 0: the rate prompt is off until "
        "the next configuration load.";

    // Borrowed; outlives the service.
    void Construct(::Corvalis::Match::IPlayerProfileManager* playerProfileManager) noexcept {
        playerProfileManager_ = playerProfileManager;
    }

    void Initialize() override;
    [[nodiscard]] bool CanShowRatePopup() override { return RatePopupService::CanShowRatePopup(); }
    void ShowRatePopup() override { RatePopupService::ShowRatePopup(); }

    // The store page of this application.
    [[nodiscard]] static std::string RateURL();
    // Opens RateURL with the platform's open-address call. No flow of the
    // game calls it.
    void RegisterUserRated() override;

    void LoadFromConfig();
    void OnMatchEnded(const Orvex::Corvalis::Events::Match::Ended& message);
    void RegisterEndMatch(bool localPlayerWon);
    static void SetPlayedMatchesCountCondition(std::int32_t requiredMatchesToTrigger);
    static void DecrementRequiredMatchesToTrigger();
    [[nodiscard]] bool HasEnoughSessionTime() const;
    [[nodiscard]] bool ReachedMaxTriesPerVersion() const;
    [[nodiscard]] bool CompletedMatchesToBeEligible() const;
    [[nodiscard]] static bool CompletedRequiredMatchesToTrigger();
    [[nodiscard]] bool RatePopupEnabled() const noexcept { return ratePopupEnabled; }

    [[nodiscard]] bool CanTriggerThisSession() const noexcept { return canTriggerThisSession_; }
    [[nodiscard]] bool PlayerWonLastMatch() const noexcept { return playerWonLastMatch_; }
    [[nodiscard]] PreReviewPopupController& PreReviewPopup() noexcept { return preReviewPopupController; }

    // The rules of the last load.
    std::int32_t minimumSessionTimeInSeconds = 0;
    std::int32_t minimumMatchCountToRetry = 0;
    std::int32_t minimumMatchCountToBeEligible = 0;
    std::int32_t minimumMatchCountToShow = 0;
    std::int32_t maximumTriesPerVersion = 0;
    bool ratePopupEnabled = false;
    bool preReviewPopupEnabled = false;

protected:
    [[nodiscard]] Orvex::UI::RatePopupOrder ImplementationOrder() const override {
        return Orvex::UI::RatePopupOrder::OnlyNative;
    }
    [[nodiscard]] bool PreReviewPopupEnabled() const override;
    [[nodiscard]] bool ConditionsMet() override;
    void RegisterTriggeredRatePopup() override;
    void RegisterRatePopupShown() override {}
    void OpenCustomPopup() override {}
    void OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback) override;
    void OnDestroy() override;

private:
    [[nodiscard]] std::uint32_t TotalMatches() const noexcept;

    ::Corvalis::Match::IPlayerProfileManager* playerProfileManager_ = nullptr;
    ::Corvalis::Services::LocalPlayerProfileData* localPlayerProfileData = nullptr;
    PreReviewPopupController preReviewPopupController;
    Platform::Subscription matchEnded_;
    bool initialized_ = false;
    bool canTriggerThisSession_ = true;
    bool playerWonLastMatch_ = false;
};

}  // namespace Orvex::Corvalis::RatePopup
