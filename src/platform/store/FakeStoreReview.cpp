/*
 * Each call keeps a copy of the operation it returns. Copies share one state, so answering the
 * kept copy, at once or later in ReleaseHeld, also ends the caller's.
 */
#include "platform/store/FakeStoreReview.h"

namespace Platform {

ReviewRequestOperation FakeStoreReviewClient::RequestReviewFlow() {
    ReviewRequestOperation operation;
    requests_.push_back(operation);
    if (!hold_) Answer(operation);
    return operation;
}

ReviewLaunchOperation FakeStoreReviewClient::LaunchReviewFlow(const ReviewInfo& info) {
    ReviewLaunchOperation operation;
    launches_.push_back(operation);
    launchedInfos_.push_back(info);
    if (!hold_) Answer(operation);
    return operation;
}

void FakeStoreReviewClient::ReleaseHeld() {
    for (auto& operation : requests_) {
        // Finished operations stay in the list; answering one again would leave it unchanged but
        // could use up an info id.
        if (!operation.IsDone()) Answer(operation);
    }
    for (auto& operation : launches_) {
        if (!operation.IsDone()) Answer(operation);
    }
}

void FakeStoreReviewClient::Answer(ReviewRequestOperation& operation) {
    if (requestError_) {
        operation.Fail(*requestError_);
    } else {
        // The id advances only on success: success, failure, success gives ids 1 and 2.
        operation.Complete(ReviewInfo{nextInfoId_++});
    }
}

void FakeStoreReviewClient::Answer(ReviewLaunchOperation& operation) {
    if (launchError_) {
        operation.Fail(*launchError_);
    } else {
        operation.Complete();
    }
}

}  // namespace Platform
