/*
 * Runs the store's two-step review flow as a coroutine on the borrowed invoker: ShowRatePopup
 * starts ReviewRoutine, which waits for the request, stores its result in reviewInfo_ and then
 * waits for the launch. reviewRoutine_ is the shared handle through which a later call or the
 * destructor ends a flow still in progress.
 */
#include "ui/widgets/AndroidRatePopupImplementation.h"

namespace Orvex::UI {

AndroidRatePopupImplementation::~AndroidRatePopupImplementation() {
    // The routine is never stepped again, so it never reaches this object.
    if (const auto& state = reviewRoutine_.State()) state->done = true;
}

void AndroidRatePopupImplementation::ShowRatePopup(std::function<void(bool)> onCompleteCallback) {
    if (reviewRoutine_.IsValid()) {
        routineInvoker_.StopCoroutine(reviewRoutine_);
        reviewRoutine_ = {};
    }
    // Shared because both the routine's wrapper and the fallback below need the callback after it
    // has been moved out of the parameter.
    auto callback = std::make_shared<std::function<void(bool)>>(std::move(onCompleteCallback));
    reviewRoutine_ = routineInvoker_.StartCoroutine(ReviewRoutine(this, [callback](bool shown) {
        if (*callback) (*callback)(shown);
    }));
    if (!reviewRoutine_.IsValid() && *callback) (*callback)(false);
}

Platform::Enumerator AndroidRatePopupImplementation::ReviewRoutine(
    AndroidRatePopupImplementation* self, std::function<void(bool)> onCompleteCallback) {
    if (!self->reviewClient_) self->reviewClient_ = Platform::StoreReview::CreateClient();
    Platform::ReviewRequestOperation request = self->reviewClient_->RequestReviewFlow();
    Platform::WaitUntil requestDone([request] { return request.IsDone(); });
    co_yield requestDone;
    // A failed request skips the launch and leaves reviewInfo_ as the last success set it.
    if (request.HasError()) {
        onCompleteCallback(false);
        co_return;
    }
    self->reviewInfo_ = request.Result();
    Platform::ReviewLaunchOperation launch = self->reviewClient_->LaunchReviewFlow(*self->reviewInfo_);
    Platform::WaitUntil launchDone([launch] { return launch.IsDone(); });
    co_yield launchDone;
    onCompleteCallback(!launch.HasError());
}

}  // namespace Orvex::UI
