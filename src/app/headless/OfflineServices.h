#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/transport/Object.h"
#include "platform/http/HttpClient.h"
#include "platform/net/ISocket.h"
#include "platform/util/EventSource.h"
#include "services/game/GameNetworkServicesManager.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

// The network's side of a bot match for headless programs, without a
// network: the matchmaking entry always grants a bot match, the match's
// statistics come from the match itself and no HTTP request leaves the
// machine. Main thread.
namespace Corvalis::Headless {

// Enters matchmaking as a backend with room for every player would: the task
// completes at once with an EnterLobbyResponse, and on the next frame the
// grant's reward token, TokenBytes bytes drawn from the engine's random
// numbers, is published as Match.BotMatchTokenReceived (the grant carries no
// wallet data). A grant still pending when the entry goes is not published.
class OfflineMatchmakingEntry final : public Services::IMatchmakingEntry {
public:
    static constexpr std::size_t TokenBytes = 16;

    OfflineMatchmakingEntry() = default;
    ~OfflineMatchmakingEntry() override;
    OfflineMatchmakingEntry(const OfflineMatchmakingEntry&) = delete;
    OfflineMatchmakingEntry& operator=(const OfflineMatchmakingEntry&) = delete;

    [[nodiscard]] Platform::Task<Orvex::Net::Object> EnterMatchmaking(std::string tierId) override;

    // The tier of every entry, in order.
    [[nodiscard]] const std::vector<std::string>& Entries() const noexcept { return entries; }
    // The token of the latest published grant; empty before the first.
    [[nodiscard]] const std::string& LastToken() const noexcept { return lastToken; }

private:
    std::vector<std::string> entries;
    std::string lastToken;
    // Read by the pending grant, which publishes nothing once it is gone.
    std::shared_ptr<OfflineMatchmakingEntry*> self = std::make_shared<OfflineMatchmakingEntry*>(this);
};

// The wallet service's link to a server that is never reached: no message
// is sent or applied, no transaction may run (InvalidSetup) and a
// transaction that runs anyway faults with "The wallet backend is offline.".
// The reward resolvers of the ad stack hold it; without an ad nothing asks.
class OfflineQbxRemoteBackend final : public Orvex::Qbx::IQbxServiceRemoteBackend {
public:
    static constexpr const char* OfflineMessage = "The wallet backend is offline.";

    [[nodiscard]] bool CanPerformTransaction(const Orvex::Qbx::TransactionPtr& transaction,
                                             Orvex::Qbx::TransactionErrorPtr& error) override;
    [[nodiscard]] bool HasTransactionReachedLimit(const Orvex::Qbx::TransactionPtr&) override {
        return false;
    }
    [[nodiscard]] Platform::Task<Orvex::Qbx::QbxUpdate> ProcessSoftPurchaseTransaction(
        Orvex::Qbx::TransactionPtr transaction,
        std::optional<Orvex::Qbx::AssociatedData> associatedData) override;
    [[nodiscard]] Platform::Task<Orvex::Qbx::ProcessInAppPurchaseTransactionResult>
    ProcessInAppPurchaseTransaction(Orvex::Qbx::TransactionPtr transaction,
                                    Orvex::InAppPurchasing::Transaction purchaseTransaction,
                                    std::optional<Orvex::Qbx::AssociatedData> associatedData) override;
    [[nodiscard]] std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseSuccess(
        const Orvex::Qbx::TransactionPtr&, const Orvex::InAppPurchasing::Transaction&,
        const std::optional<Orvex::Qbx::AssociatedData>&) override {
        return std::nullopt;
    }
    [[nodiscard]] std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseFailure(
        const Orvex::Qbx::TransactionPtr&, const std::optional<std::string>&,
        const std::optional<Orvex::Qbx::AssociatedData>&, std::int32_t, const std::string&) override {
        return std::nullopt;
    }
    [[nodiscard]] std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseCancellation(
        const Orvex::Qbx::TransactionPtr&, const std::optional<std::string>&,
        const std::optional<Orvex::Qbx::AssociatedData>&) override {
        return std::nullopt;
    }
    [[nodiscard]] bool ProcessesInAppPurchaseTransactions() override { return false; }
    void RequestWalletState() override {}
    void SetSendMessageCallback(Orvex::Qbx::SendMessageCallbackFunction) override {}
    std::optional<Orvex::Qbx::QbxUpdate> ReceiveMessage(std::uint64_t, std::string_view,
                                                        const Orvex::Qbx::Text&) override {
        return std::nullopt;
    }
};

// The per-match statistics as the reward claim reads them: the match's
// duration, in whole seconds of match time, as the game view last reported
// it (Match.OnDurationUpdateEvent); nothing else is tracked. Listens while it lives.
class HeadlessMatchStatisticsTracker final : public Services::IMatchStatisticsTracker {
public:
    HeadlessMatchStatisticsTracker();
    [[nodiscard]] Services::MatchStatistics Current() const override;

private:
    std::int32_t durationSeconds = 0;
    Platform::Subscription durationSubscription;
};

// An HTTP client without a network: every request fails at once as a
// refused connection (HttpError::Unreachable), and its address is kept.
class OfflineHttpClient final : public Platform::Http::IHttpClient {
public:
    [[nodiscard]] Platform::Task<Platform::Http::HttpResponse> SendAsync(
        Platform::Http::HttpRequest request) override;
    [[nodiscard]] const std::vector<std::string>& Requested() const noexcept { return requested; }

private:
    std::vector<std::string> requested;
};

// Sockets without a network: there is none to give, so every request fails
// with SocketError::ConnectionRefused ("No network: the program runs offline.").
class OfflineSocketFactory final : public Platform::Net::ISocketFactory {
public:
    static constexpr const char* NoNetworkMessage = "No network: the program runs offline.";
    [[nodiscard]] std::shared_ptr<Platform::Net::ISocket> CreateSocket() override;
};

}  // namespace Corvalis::Headless
