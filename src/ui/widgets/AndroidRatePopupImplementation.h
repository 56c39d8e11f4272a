#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/routines/Coroutine.h"
#include "platform/store/StoreReview.h"

namespace Orvex::UI {

// The order in which the rate prompt service opens the native prompt and
// the game's own popup.
enum class RatePopupOrder { None = 0, OnlyNative = 1, NativeFirstCustomNext = 2, OnlyCustom = 3 };

// A native rate prompt.
class IRatePopup {
public:
    virtual ~IRatePopup() = default;
    // Shows the prompt. `onCompleteCallback` (may be empty) is called once,
    // on the main thread, with true when the prompt was shown without error
    // and false otherwise; a prompt replaced by a newer call never reports.
    virtual void ShowRatePopup(std::function<void(bool)> onCompleteCallback) = 0;
};

// The store's in-app review flow: a request for review information, then
// the launch of the review with it, each polled once per frame by a routine
// of `routineInvoker`. One review runs at a time: a new ShowRatePopup stops
// the running one, whose callback is then never called. The store's client
// (Platform::StoreReview::CreateClient) is made on first use and kept.
class AndroidRatePopupImplementation final : public IRatePopup {
public:
    // `routineInvoker` (the rate prompt service) runs the review routines and
    // outlives this object, which its owner destroys first.
    explicit AndroidRatePopupImplementation(Platform::Component& routineInvoker)
        : routineInvoker_(routineInvoker) {}
    AndroidRatePopupImplementation(const AndroidRatePopupImplementation&) = delete;
    AndroidRatePopupImplementation& operator=(const AndroidRatePopupImplementation&) = delete;
    ~AndroidRatePopupImplementation() override;

    // A review that cannot start (the invoker's node is inactive) reports false at once.
    void ShowRatePopup(std::function<void(bool)> onCompleteCallback) override;

    [[nodiscard]] bool IsReviewRunning() const noexcept {
        return reviewRoutine_.IsValid() && !reviewRoutine_.IsDone();
    }
    // The information of the last successful request.
    [[nodiscard]] const std::optional<Platform::ReviewInfo>& ReviewInfo() const noexcept {
        return reviewInfo_;
    }

private:
    // Runs only while this object lives: the owner stops it before it goes.
    static Platform::Enumerator ReviewRoutine(AndroidRatePopupImplementation* self,
                                              std::function<void(bool)> onCompleteCallback);

    Platform::Component& routineInvoker_;
    std::shared_ptr<Platform::IStoreReviewClient> reviewClient_;
    std::optional<Platform::ReviewInfo> reviewInfo_;
    Platform::Coroutine reviewRoutine_;
};

}  // namespace Orvex::UI
