#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreReview.h"

namespace Platform {

// A scriptable review service that plays the store's side in tests. By
// default every request and launch succeeds at once; each can be made to
// fail with a given error, or be held until the test ends it. Main thread
// only.
class FakeStoreReviewClient final : public IStoreReviewClient {
public:
    [[nodiscard]] ReviewRequestOperation RequestReviewFlow() override;
    [[nodiscard]] ReviewLaunchOperation LaunchReviewFlow(const ReviewInfo& info) override;

    // Later requests (launches) fail with `error`; nullopt: they succeed.
    void FailRequests(std::optional<std::string> error) { requestError_ = std::move(error); }
    void FailLaunches(std::optional<std::string> error) { launchError_ = std::move(error); }
    // While held, later operations stay pending; ReleaseHeld ends every
    // pending one as the failure settings say at that moment.
    void Hold(bool hold) { hold_ = hold; }
    void ReleaseHeld();

    [[nodiscard]] int RequestCount() const noexcept { return static_cast<int>(requests_.size()); }
    [[nodiscard]] int LaunchCount() const noexcept { return static_cast<int>(launchedInfos_.size()); }
    // The info of every launch, in order.
    [[nodiscard]] const std::vector<ReviewInfo>& LaunchedInfos() const noexcept { return launchedInfos_; }

private:
    void Answer(ReviewRequestOperation& operation);
    void Answer(ReviewLaunchOperation& operation);

    std::optional<std::string> requestError_;
    std::optional<std::string> launchError_;
    bool hold_ = false;
    std::uint64_t nextInfoId_ = 1;
    std::vector<ReviewRequestOperation> requests_;
    std::vector<ReviewLaunchOperation> launches_;
    std::vector<ReviewInfo> launchedInfos_;
};

}  // namespace Platform
