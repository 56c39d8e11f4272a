/*
 * Serves a bot match without a network, each service failing or succeeding in the way its callers
 * expect. EnterMatchmaking answers at once and leaves a routine behind that publishes the token on
 * the event dispatcher a frame later. The statistics tracker takes its value from the same
 * dispatcher, so neither class knows who is at the other end. Failures take three forms: wallet
 * transactions return faulted tasks, HTTP requests complete with an error in the response, and
 * socket creation throws straight away.
 */
#include "app/headless/OfflineServices.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "duvessa_user.pb.h"
#include "platform/engine/Random.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/Exceptions.h"
#include "simulation/math/ZRFloat.h"
#include "wallet/QbxResults.h"

namespace Corvalis::Headless {

namespace {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;

// Both parameters are taken by value, so they live in the coroutine's frame after EnterMatchmaking
// has returned. The weak pointer tracks the entry's life without prolonging it.
Platform::Enumerator PublishGrantNextFrame(std::weak_ptr<OfflineMatchmakingEntry*> entry,
                                           std::shared_ptr<std::string> token) {
    co_yield Platform::WaitForNextFrame{};
    // Checked after the wait, since the entry can be destroyed during that frame.
    if (entry.expired()) co_return;
    GlobalEventDispatcher::Publish(Events::Match::BotMatchTokenReceived(*token));
}

}  // namespace

bool OfflineQbxRemoteBackend::CanPerformTransaction(const Orvex::Qbx::TransactionPtr&,
                                                    Orvex::Qbx::TransactionErrorPtr& error) {
    // The reason is filled in before refusing, so a caller that reads the error after false finds
    // one.
    error = std::make_shared<Orvex::Qbx::GeneralTransactionError>(
        Orvex::Qbx::GeneralTransactionErrorType::InvalidSetup);
    return false;
}

Platform::Task<Orvex::Qbx::QbxUpdate> OfflineQbxRemoteBackend::ProcessSoftPurchaseTransaction(
    Orvex::Qbx::TransactionPtr, std::optional<Orvex::Qbx::AssociatedData>) {
    // The exception travels in the task: the call itself returns normally and the failure shows
    // when the task is awaited.
    return Platform::Task<Orvex::Qbx::QbxUpdate>::FromException(
        std::make_exception_ptr(Platform::InvalidOperationException(OfflineMessage)));
}

Platform::Task<Orvex::Qbx::ProcessInAppPurchaseTransactionResult>
OfflineQbxRemoteBackend::ProcessInAppPurchaseTransaction(Orvex::Qbx::TransactionPtr,
                                                         Orvex::InAppPurchasing::Transaction,
                                                         std::optional<Orvex::Qbx::AssociatedData>) {
    return Platform::Task<Orvex::Qbx::ProcessInAppPurchaseTransactionResult>::FromException(
        std::make_exception_ptr(Platform::InvalidOperationException(OfflineMessage)));
}

OfflineMatchmakingEntry::~OfflineMatchmakingEntry() = default;

Platform::Task<Orvex::Net::Object> OfflineMatchmakingEntry::EnterMatchmaking(std::string tierId) {
    entries.push_back(std::move(tierId));
    auto token = std::make_shared<std::string>(TokenBytes, '\0');
    // The token is raw binary and may contain zero bytes, so handle it by its length, never as a C
    // string.
    for (char& byte : *token) byte = static_cast<char>(Platform::Random::Range(0, 256));
    // Copied before the token pointer is moved into the routine; LastToken gives the new value
    // from here on, a frame ahead of the event.
    lastToken = *token;
    Orvex::Framework::Routines::RoutineRunner::StartRoutine(PublishGrantNextFrame(self, std::move(token)));
    return Platform::Task<Orvex::Net::Object>::FromResult(
        Orvex::Net::Object::Make(duvessa::user_proto::EnterLobbyResponse{}));
}

HeadlessMatchStatisticsTracker::HeadlessMatchStatisticsTracker()
    : durationSubscription(GlobalEventDispatcher::Subscribe<Events::Match::OnDurationUpdateEvent>(
          [this](const Events::Match::OnDurationUpdateEvent& update) {
              // An update without a duration leaves the last reported one standing.
              if (update.MatchDuration) {
                  durationSeconds = update.MatchDuration->ToInt();
              }
          })) {}

Services::MatchStatistics HeadlessMatchStatisticsTracker::Current() const {
    Services::MatchStatistics statistics;
    statistics.MatchDuration = durationSeconds;
    return statistics;
}

Platform::Task<Platform::Http::HttpResponse> OfflineHttpClient::SendAsync(
    Platform::Http::HttpRequest request) {
    requested.push_back(request.url);
    Platform::Http::HttpResponse response;
    // The task itself succeeds; callers learn of the failure from the error field, not from an
    // exception.
    response.error = Platform::Http::HttpError::Unreachable;
    return Platform::Task<Platform::Http::HttpResponse>::FromResult(std::move(response));
}

std::shared_ptr<Platform::Net::ISocket> OfflineSocketFactory::CreateSocket() {
    throw Platform::Net::SocketException(Platform::Net::SocketError::ConnectionRefused, NoNetworkMessage);
}

}  // namespace Corvalis::Headless
