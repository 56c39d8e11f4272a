#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvalis::Client {

// What the whole client runs with.
struct ClientOptions {
    // The backend's address in place of the selected environment's
    // vorlinkEndpoint; empty: the environment's.
    std::string Endpoint;
    // The persistent data folder (saved record, preferences, user record);
    // made when missing. A second run on the same folder is a returning player.
    std::filesystem::path DataDir = "corva-data";
    // One extra certificate authority (PEM) the TLS connection trusts beside
    // the system's; verification is never turned off.
    std::filesystem::path CaFile;
    // The engine's random numbers (the bot's draws).
    std::int32_t Seed = 1;
    // The scaled clock's speed: the match runs on it; network time-outs stay
    // on the wall clock.
    double TimeScale = 1;
    // Wall-clock seconds the whole run may take.
    double TimeLimitSeconds = 300;
    // The bundled content; empty: the default root.
    std::filesystem::path ContentRoot;
};

// The environment's backend endpoint when no --endpoint is given: the
// loopback backend's address on its usual port.
inline constexpr const char* DefaultEndpoint = "tls://127.0.0.1:7443";

inline constexpr const char* Usage =
    "usage: corva [--endpoint URI] [--data-dir DIR] [--ca-file PATH] [--seed N]\n"
    "             [--time-scale X] [--time-limit SECONDS] [--content DIR]\n";

// The options from the command line's words; none (with `error` set) for an
// unknown option, a missing or malformed value, a time scale or limit that
// is not above 0.
[[nodiscard]] std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string_view>& words,
                                                              std::string& error);

// Runs the whole client on the real clock: the first scene, the bootstrap,
// the game installer and the start-up chain to the main menu; a normal bot
// match on the first tier with player 0 played by pointer events on the
// match controls; its results, the reward claim and the results window;
// back to the main menu; then a quit that first writes what storage has
// pending. The game's generic popups (the consent question, the reconnect
// popup...) are answered by their confirm button, as a player taps it; the
// account-deletion popup of a scheduled deletion by its cancel button (the
// account is kept), then its close control when it is still open. Writes
// to `out`, one line each: "state <Name>" for every state entered, "login
// auto" or "login window", "login guest", "account-deletion cancel <Panel>"
// and "account-deletion close <Panel>", "session user=<id>", the match's
// lines as corva-match writes them, "claim outcome=<Outcome>",
// "reward xp=<n> prize-road=<n> coins=<before>-><after>" and "done".
// Returns 0 when every step was reached; otherwise writes
// "corva: <step> not reached within <N> s" (or the failure) to `err` and
// returns 1. One run per process.
[[nodiscard]] int RunWholeClient(const ClientOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Corvalis::Client
