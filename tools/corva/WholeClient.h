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
    // Extra certificate authorities (a PEM file of one or more certificates)
    // that the backend connection and the HTTPS requests (the analytics
    // intake, the attribution SDK) trust beside the system's; verification
    // is never turned off.
    std::filesystem::path CaFile;
    // The analytics intake's address (https) in place of the bundled
    // environment's; empty: the bundled one.
    std::string AnalyticsEndpoint;
    // Where the attribution SDK posts (https) in place of the bundled
    // address; empty: the bundled one.
    std::string AttributionEndpoint;
    // The engine's random numbers (the bot's draws).
    std::int32_t Seed = 1;
    // The scaled clock's speed: the match runs on it; network time-outs stay
    // on the wall clock.
    double TimeScale = 1;
    // Wall-clock seconds the whole run may take.
    double TimeLimitSeconds = 300;
    // Whether the standard input lengthens the limit (LimitExtensions: its
    // lines "extend <seconds>"), as a driver that makes the run wait says.
    bool LimitExtensionsFromStdin = false;
    // The bundled content; empty: the default root.
    std::filesystem::path ContentRoot;
    // Back at the main menu after the match, the player opens the settings
    // popup and the profile window and closes them (MenuPlayer) before the
    // quit.
    bool OpenMenus = false;
    // The shop offer (its name or id) bought with its "buy" button on a
    // visit to the shop from the main menu, after the match's road is back
    // there; empty: no visit.
    std::string BuyOffer;
};

// The environment's backend endpoint when no --endpoint is given: the
// loopback backend's address on its usual port.
inline constexpr const char* DefaultEndpoint = "tls://127.0.0.1:7443";

inline constexpr const char* Usage =
    "usage: corva [--endpoint URI] [--data-dir DIR] [--ca-file PATH] [--seed N]\n"
    "             [--time-scale X] [--time-limit SECONDS] [--limit-extensions stdin]\n"
    "             [--content DIR] [--analytics-endpoint URL] [--attribution-endpoint URL]\n"
    "             [--open-menus] [--buy-offer OFFER]\n";

// The https address `text` names, as the client sends to it: "https://",
// a host name, an IPv4 address or a bracketed IPv6 address, an optional
// port from 1 to 65535 and an optional path ("/" when none); none (with
// `error` set) for another scheme, user credentials, a query or fragment,
// or characters a URL does not carry.
[[nodiscard]] std::optional<std::string> ParseHttpsAddress(std::string_view text, std::string& error);

// The options from the command line's words; none (with `error` set) for an
// unknown option, a missing or malformed value, a time scale or limit that
// is not above 0, limit extensions from anywhere but "stdin", an endpoint
// that ParseHttpsAddress refuses.
[[nodiscard]] std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string_view>& words,
                                                              std::string& error);

// Runs the whole client on the real clock: the first scene, the bootstrap,
// the game installer and the start-up chain; a new player's controls
// tutorial in the tutorial match, whose last step starts the first normal
// match, or (a returning player) the main menu, its play button and the
// tier selector's; that normal bot match on the first tier with player 0
// played by pointer events on the match controls; its results, the reward
// claim and the results window; back to the main menu; then, once no
// tutorial runs there and every reward is settled (no claim awaiting its
// answer or reading paid records again, no claimable token stored: the
// records are final), a quit that first writes what storage has pending.
// Every tutorial that runs on the way is played by TutorialPlayer, tapping
// the button each step waits for. The game's generic popups (the consent question, the reconnect
// popup...) are answered by their confirm button, as a player taps it; the
// account-deletion popup of a scheduled deletion by its cancel button (the
// account is kept), then its close control when it is still open. Writes
// to `out`, one line each: "state <Name>" for every state entered, "login
// auto" or "login window", "login guest" (each tap of the guest button, again
// after a failed try), "popup <title>" (each generic popup answered, by the
// title it shows), "account-deletion cancel <Panel>"
// and "account-deletion close <Panel>", "session user=<id>", the
// tutorial lines of TutorialPlayer ("tutorial <id> start", "tutorial <id>
// press <path>", "tutorial <id> completed", "tutorial <id> stopped"), the
// normal match's lines as corva-match writes them, "entry tier=<id>
// fee=<n> prize=<n>" when its matchmaking starts (the entry fee its tier
// card shows and the prize the matchmaking window counts up to), "claim
// outcome=<Outcome>", "reward xp=<n> prize-road=<n> coins=<before>-><after>"
// (the coins before read when the normal match's matchmaking starts),
// "results coins=<text>" (the results window's coin text as the run leaves
// the window by its home button),
// with --open-menus the lines of MenuPlayer ("menus tap <path>", "menus open
// <entry>", "menus closed <entry>") once back at the main menu,
// with --buy-offer the shop visit's lines of
// ShopPlayer ("shop open ...", "shop list ...", "shop tap ...", "purchase
// ...", "shop back") once the road is back at the main menu,
// "attribution tutorial_completed sent|unsent" (whether the saved record
// holds the attribution's tutorial event as sent), "records user=<id>
// coins=<n> xp=<n> prize-road=<n|-> wallet=<product>:<property>=<n>,..."
// (the player's records as the client holds them at the quit: the latest
// session's user, the profile's experience, the held prize road's points or
// "-" when none is held, every wallet value in name order), "records read
// back <n>" (the saved records and the data folder's JSON files, each read
// back from disk after the quit's writes) and "done".
// Returns 0 when every step was reached; otherwise writes
// "corva: <step> not reached within <N> s" (N: the limit with its
// extensions; or "corva: <step> failed:
// <what>", also for a record that does not read back) to `err` and returns
// 1. One run per process.
[[nodiscard]] int RunWholeClient(const ClientOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Corvalis::Client
