#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/game/GameNetworkServicesManager.h"
#include "net/transport/Object.h"
#include "platform/http/HttpClient.h"
#include "platform/net/ISocket.h"
#include "platform/util/EventSource.h"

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
    [[nodiscard]] Platform::Task<Platform::Http::HttpResponse> SendAsync(Platform::Http::HttpRequest request) override;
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
