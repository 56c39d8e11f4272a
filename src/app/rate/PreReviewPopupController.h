#pragma once

#include <functional>

namespace Orvex::Corvalis::RatePopup {

// The popup that asks the player, before the store's review, whether they
// like the game. It opens as the generic popup with the pre-review skin in
// place of the top window of its layer. Confirming closes it, records the
// server-synced setting "pre_review_popup_completed" as "1" (sent to the
// server at once) and goes on to the store's review; cancelling only closes
// it, so it is offered again at the next prompt. The open and the close are
// not awaited: a failure to open is logged and ends the flow. Main thread;
// the saved game record must be loaded.
class PreReviewPopupController {
public:
    static constexpr const char* CompletedSettingKey = "pre_review_popup_completed";
    static constexpr const char* CompletedValue = "1";

    // Whether the player has confirmed the popup once. A setting that is
    // missing from the table or not a number counts as not confirmed (and
    // is logged).
    [[nodiscard]] bool WasPreReviewPopupCompleted() const;

    // `proceedToRatePopupCallback` (may be empty) runs once the player
    // confirms.
    void OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback);

    // The popup's buttons; they hold nothing of the controller, so the popup
    // may outlive it.
    static void OnPreReviewPopupConfirm(const std::function<void()>& onProceedToRatePopup);
    static void OnPreReviewPopupCancel();
    // Closes the top window of the generic popup's layer, without waiting.
    static void ClosePreReviewPopup();
    static void SetPreReviewPopupCompleted();
};

}  // namespace Orvex::Corvalis::RatePopup
