/*
 * Hands out review clients from one replaceable, process-wide factory, falling back to a client
 * whose operations have already failed when returned. An engine teardown hook clears the factory,
 * so an installed one does not carry over to a later engine.
 */
#include "platform/store/StoreReview.h"

#include "platform/engine/Engine.h"

namespace Platform {

namespace {

// Built on first use, so it is ready even during static initialisation.
StoreReview::ClientFactory& Factory() {
    static StoreReview::ClientFactory factory;
    return factory;
}

const bool storeReviewResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Factory() = nullptr; });
    return true;
}();

}  // namespace

ReviewRequestOperation UnavailableStoreReviewClient::RequestReviewFlow() {
    ReviewRequestOperation operation;
    operation.Fail(UnavailableError);
    return operation;
}

ReviewLaunchOperation UnavailableStoreReviewClient::LaunchReviewFlow(const ReviewInfo&) {
    ReviewLaunchOperation operation;
    operation.Fail(UnavailableError);
    return operation;
}

std::shared_ptr<IStoreReviewClient> StoreReview::CreateClient() {
    (void)storeReviewResetRegistered;
    std::shared_ptr<IStoreReviewClient> client;
    if (Factory()) client = Factory()();
    // Reached with no factory installed and also when the factory returned null.
    if (!client) client = std::make_shared<UnavailableStoreReviewClient>();
    return client;
}

void StoreReview::SetClientFactory(ClientFactory factory) {
    (void)storeReviewResetRegistered;
    Factory() = std::move(factory);
}

}  // namespace Platform
