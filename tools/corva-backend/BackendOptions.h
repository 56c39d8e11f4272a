#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FaultSchedule.h"
#include "support/TestBackend.h"
#include "support/TestBackendGame.h"

// The command line of corva-backend and what it makes of the loopback
// backend: the listening and ping settings, the game script's options and
// the scripted misbehaviours the end-to-end suites ask for (refused opens or
// sessions, claims answered with retries, a connection dropped after a
// given request).
namespace CorvaBackend {

using ConnectionErrorReason = vorlink::user_proto::ConnectionError::Reason;

extern const char* const Usage;

// The connection is dropped once the Nth request of one message has been
// answered (counted over the backend's life, so it happens once).
struct DropRule {
    std::string requestFullName;
    int nth = 1;
    // Set: a pushed connection error with this reason; none: a clean close.
    std::optional<ConnectionErrorReason> reason;
    // How long after that answer the drop comes (wall clock).
    std::chrono::milliseconds delay{0};
    // The request is handled but its answer never sent.
    bool withholdAnswer = false;
};

inline constexpr double DefaultFaultRate = 0.1;

struct BackendOptions {
    int port = 0;
    std::optional<std::filesystem::path> caFile;
    long pingIntervalMs = 5000;
    std::string content;
    bool quiet = false;
    // Channel opens closed before the TLS handshake (RefuseEveryOpen: all).
    int refuseOpens = 0;
    std::optional<ConnectionErrorReason> refuseSessions;
    // The coins a new account starts with in place of the starting wallet's;
    // none: the content's starting wallet as it is.
    std::optional<std::int64_t> startingCoins;
    // Set: the store is read from this file at start and written to it after
    // each change that pays or charges and at exit (BackendStore.h).
    std::optional<std::filesystem::path> storeFile;
    int claimRetries = 0;
    std::optional<DropRule> dropAfter;
    // Set: an analytics intake is served too (HTTPS on another loopback
    // port, under an authority of its own), and what it received is written
    // to this file at exit.
    std::optional<std::filesystem::path> intakeRecord;
    // Set: the seeded faults of that seed (FaultSchedule), each request
    // meeting one with probability faultRate.
    std::optional<std::uint64_t> faultSeed;
    double faultRate = DefaultFaultRate;
    // The admin requests are served (AdminPort).
    bool admin = false;
};

inline constexpr int RefuseEveryOpen = 1'000'000'000;

// The request message a --drop-after kind names: session, profile, settings,
// slots, prize-road, lobby, claim, wallet. Empty for any other text.
[[nodiscard]] std::string RequestOfKind(std::string_view kind);

// Parses the arguments after the program name. Gives none, with the reason in
// `error` (one line), for an unknown flag, a missing or bad value (a seed
// outside 0 to 4294967295, a rate outside 0 to 1), a --drop-reason,
// --drop-delay-ms or --drop-answer without --drop-after, or a --fault-rate
// without --faults.
[[nodiscard]] std::optional<BackendOptions> ParseBackendOptions(
    const std::vector<std::string_view>& arguments, std::string defaultContent, std::string& error);

[[nodiscard]] CorvaTest::TestBackendOptions TransportOptionsOf(const BackendOptions& options);
[[nodiscard]] CorvaTest::TestBackendGame::Options GameOptionsOf(const BackendOptions& options);
// The scripted misbehaviours that act on a running backend and its game
// script: refused opens, claim retries and the drop.
void ApplyScripts(const BackendOptions& options, CorvaTest::TestBackend& backend,
                  CorvaTest::TestBackendGame& game);
// The fault schedule of --faults, reporting its lines to `report`, set as
// the backend's fault injector; null (and nothing set) without --faults.
std::shared_ptr<FaultSchedule> ApplyFaults(const BackendOptions& options, CorvaTest::TestBackend& backend,
                                           std::function<void(const std::string& line)> report);

}  // namespace CorvaBackend
