#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Platform {

// What a successful review request gives: the store's leave to show its
// review prompt once. Opaque to the game.
struct ReviewInfo {
    std::uint64_t id = 0;
};

// An operation of the store's review service. It is done in a later frame
// (or at once); callers poll IsDone once per frame. Copies share the one
// operation; the service ends it with Complete or Fail (the first call wins).
// Any thread may end it; callers read it on the main thread.
template <class T>
class ReviewOperation {
public:
    ReviewOperation() : shared_(std::make_shared<Shared>()) {}

    [[nodiscard]] bool IsDone() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->done;
    }
    // Once done: whether it ended with an error, and the error's text.
    [[nodiscard]] bool HasError() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->error.has_value();
    }
    [[nodiscard]] std::string Error() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->error.value_or(std::string());
    }
    // Once done without error: what the store answered.
    [[nodiscard]] T Result() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->result;
    }

    void Complete(T result = T{}) {
        std::lock_guard lock(shared_->mutex);
        if (shared_->done) return;
        shared_->result = std::move(result);
        shared_->done = true;
    }
    void Fail(std::string error) {
        std::lock_guard lock(shared_->mutex);
        if (shared_->done) return;
        shared_->error = std::move(error);
        shared_->done = true;
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        bool done = false;
        std::optional<std::string> error;
        T result{};
    };
    std::shared_ptr<Shared> shared_;
};

using ReviewRequestOperation = ReviewOperation<ReviewInfo>;
using ReviewLaunchOperation = ReviewOperation<std::monostate>;

// The store's in-app review service, as a client the game keeps.
// Contract: both calls return at once with an operation that ends later;
// the game polls it on the main thread once per frame. RequestReviewFlow
// asks the store whether a prompt may be shown now and gives a ReviewInfo;
// LaunchReviewFlow shows the prompt for that info (the store decides
// whether it really appears and never says whether the player rated). An
// error (no store on the device, no network, a used info) ends the
// operation with HasError.
class IStoreReviewClient {
public:
    virtual ~IStoreReviewClient() = default;
    [[nodiscard]] virtual ReviewRequestOperation RequestReviewFlow() = 0;
    [[nodiscard]] virtual ReviewLaunchOperation LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The review service of a device without a store, such as this desktop
// build: every request fails at once with UnavailableError.
class UnavailableStoreReviewClient final : public IStoreReviewClient {
public:
    static constexpr const char* UnavailableError =
        "The store's review service is not available on this device.";
    [[nodiscard]] ReviewRequestOperation RequestReviewFlow() override;
    [[nodiscard]] ReviewLaunchOperation LaunchReviewFlow(const ReviewInfo& info) override;
};

// Where review clients come from. Main thread only.
class StoreReview {
public:
    using ClientFactory = std::function<std::shared_ptr<IStoreReviewClient>()>;

    StoreReview() = delete;

    // A new client from the installed factory, else the device's own
    // (UnavailableStoreReviewClient); never null.
    [[nodiscard]] static std::shared_ptr<IStoreReviewClient> CreateClient();
    // Installs a factory (null: the device's client again); tests install
    // one that gives a FakeStoreReviewClient. Uninstalled when an engine is
    // destroyed.
    static void SetClientFactory(ClientFactory factory);
};

}  // namespace Platform
