/*
 * Turns the command line into a BackendOptions value and carries that value over to the test
 * backend. ParseBackendOptions walks the arguments once, checks values through Number, Share,
 * Reason and RequestOfKind, and stops at the first problem. Flags that depend on another flag are
 * judged only after the walk, so their order on the command line does not matter.
 * TransportOptionsOf and GameOptionsOf translate settings into the backend's own option types,
 * while ApplyScripts and ApplyFaults act on a backend object that already exists.
 */
#include "BackendOptions.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "duvessa_user.pb.h"
#include "vorlink_user.pb.h"

namespace CorvaBackend {

namespace {

namespace user = vorlink::user_proto;

// Accepts decimal digits only, so a sign, a space or an empty text gives none. The length limit
// counts leading zeros too: eleven characters fail even when they spell 1. Comparing with max
// after each digit stops early and keeps value small: with max 65535, "65536" passes at 6553 and
// fails on its last digit.
std::optional<long> Number(std::string_view text, long max) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

// A share from 0 to 1 written as digits with at most one decimal point.
std::optional<double> Share(std::string_view text) {
    // A point needs a digit on both sides: "0.5" and "1" go on, ".5" and "1." do not.
    if (text.empty() || text.size() > 12 || text.front() == '.' || text.back() == '.') return std::nullopt;
    double value = 0;
    // Doubles as the marker for the decimal point: 0 until the point is met, afterwards the place
    // value of the latest digit.
    double scale = 0;
    for (char c : text) {
        // A second point finds scale no longer 0, falls through to the digit test and is rejected
        // there.
        if (c == '.' && scale == 0) {
            scale = 1;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        if (scale == 0) {
            value = value * 10 + (c - '0');
        } else {
            // For "0.25" scale goes from 1 to 0.1, adding 0.2, then to 0.01, adding 0.05.
            scale /= 10;
            value += (c - '0') * scale;
        }
    }
    // Only the upper bound needs a test, since a minus sign never gets past the digit check. "1.0"
    // passes and "1.01" does not.
    if (value > 1) return std::nullopt;
    return value;
}

// The generated protobuf parser matches the enum's value names exactly, so "PING_TIMEOUT" is found
// while "ping_timeout" or a number gives none.
std::optional<ConnectionErrorReason> Reason(std::string_view text) {
    ConnectionErrorReason reason{};
    if (!user::ConnectionError::Reason_Parse(std::string(text), &reason)) return std::nullopt;
    return reason;
}

}  // namespace

// One string joined from adjacent literals, so every output line needs its own \n. The defaults,
// ranges and request kinds written here are plain text that nothing ties to the code: a change to
// BackendOptions, to a limit in ParseBackendOptions or to RequestOfKind has to be repeated here by
// hand.
const char* const Usage =
    "usage: corva-backend [options]\n"
    "  --port N                 listen on 127.0.0.1:N (default: any free port)\n"
    "  --ca-file PATH           write the authority's certificate there (default: a file in the\n"
    "                           temporary folder, removed at exit)\n"
    "  --ping-interval-ms N     ping each session every N ms (default 5000, 0: never)\n"
    "  --content DIR            the folder of the tables the backend prices from: the wallet's, the\n"
    "                           tiers' (entry fees, prizes) and the rewarded videos' (default: the\n"
    "                           bundled configurations)\n"
    "  --quiet                  print no line per connection, request and close\n"
    "  --starting-coins N       a new account's coins, in place of those of the content's starting\n"
    "                           wallet (the bundle the wallet settings name: by default 500 coins,\n"
    "                           50 gems, the first character and equipment; the rest of it is kept)\n"
    "  --store FILE             keep the store (accounts by token digest, wallets, experience,\n"
    "                           settings, the prize road) in FILE: read at start (a missing file is\n"
    "                           an empty store; one larger than 4 MiB, unreadable or not a store\n"
    "                           stops the backend with the reason and is left as it is), written\n"
    "                           atomically after each change that pays or charges and at exit\n"
    "  --intake-record PATH     also serve an analytics intake over HTTPS on 127.0.0.1 (any free port,\n"
    "                           its own authority, whose certificate follows the backend's in the CA\n"
    "                           file); \"/\" (the intake) and \"/attribution\" (for the client's\n"
    "                           attribution SDK) answer 200 with {\"content\":[]}; at exit each\n"
    "                           request it received is written to PATH as one JSON line\n"
    "                           {\"method\":..., \"path\":..., \"body\":...}\n"
    "scripted misbehaviours:\n"
    "  --refuse-opens N|all     close the next N connections (all: every one) before the TLS handshake\n"
    "  --refuse-sessions REASON answer every session request with a ConnectionError of REASON\n"
    "                           (BAD_CLIENT_VERSION, USER_IN_DELETION, BAD_ACCOUNT_CREDENTIALS, ...)\n"
    "  --claim-retries N        answer the first N reward claims with a retry\n"
    "  --drop-after KIND[:N]    close the connection once the Nth (default 1st) request of KIND is\n"
    "                           answered, once in the backend's life; KIND: session, profile, settings,\n"
    "                           slots, prize-road, lobby, claim, wallet\n"
    "  --drop-reason REASON     drop with a pushed ConnectionError of REASON (e.g. PING_TIMEOUT)\n"
    "                           instead of a clean close\n"
    "  --drop-delay-ms N        drop N ms after that answer instead of at once (requests in between\n"
    "                           are served)\n"
    "  --drop-answer            with --drop-after: that request is handled but its answer is never\n"
    "                           sent (lost on the way), then the connection drops\n"
    "seeded faults (for the soak):\n"
    "  --faults SEED            a schedule of faults drawn from SEED (0-4294967295), the same on every\n"
    "                           run: per request, a clean close or a pushed ConnectionError\n"
    "                           (INTERNAL_ERROR or PING_TIMEOUT) before or after its answer, its\n"
    "                           answer delayed 11-14 s or 31-34 s, sent twice or never sent, or a\n"
    "                           restart that resets every connection (accounts, wallets, prize road\n"
    "                           and claims stay) and refuses up to 2 opens; per open, a refusal.\n"
    "                           Each fault is printed (also with --quiet) as \"fault <n>: <kind>\n"
    "                           [<detail> ]at request <ordinal> <message's full name>\" or \"fault <n>:\n"
    "                           refuse at open <ordinal>\" (ordinals from 0, over the backend's life)\n"
    "  --fault-rate R           with --faults: the share of requests (and of opens) that meet a\n"
    "                           fault, from 0 to 1 (default 0.1)\n"
    "  --admin                  serve admin requests on a loopback TCP port (printed as \"admin N\"):\n"
    "                           one line per connection, \"store\" (the store lines, then \"end\"),\n"
    "                           \"video-rewards\" (per video of the content's reward tables and the\n"
    "                           first past each action's rows, \"video action=<id> index=<n> pays\n"
    "                           <product>.<property>+<value>[,...]\" or \"... refused: <why>\", then\n"
    "                           \"end\") or \"faults off\" (no more faults; \"ok\")\n"
    "output, a line each: \"port N\", \"endpoint tls://127.0.0.1:N\", \"ca-certificate PATH\" (and with\n"
    "--intake-record \"intake https://127.0.0.1:N/\", with --admin \"admin N\"), then\n"
    "\"connection refused\", and per connection I: \"connection I: opened\", \"connection I: <request\n"
    "message's full name>\" per request (\"connection I: no handler for <name>\" after one not served),\n"
    "\"connection I: fault <kind>\" after a request that met one (the fault's own line comes first),\n"
    "\"connection I: connection error <REASON>\", \"connection I: closing\", \"connection I: <how it\n"
    "closed>\"; after a request of the game, what its answer did (no token is ever printed):\n"
    "  connection I: session <user> [new ]coins=<n>   | connection I: session refused <REASON>\n"
    "  connection I: lobby entry tier=<id> fee=<n> coins=<after> token granted\n"
    "  connection I: lobby entry refused tier=<id> fee=<n> coins=<n>\n"
    "  connection I: lobby entry refused tier=<id> unknown\n"
    "  connection I: claim paid outcome=<OUTCOME> tier=<id> reward=<n> coins=<after> xp=<total>\n"
    "                prize-road=<added>\n"
    "  connection I: claim failure <REASON>            | connection I: claim retry (scripted)\n"
    "  connection I: video reward paid action=<id> index=<n> <product>.<property>+<value>\n"
    "  connection I: video reward refused action=<id> index=<n>: <why>\n"
    "at exit, one line per stored user setting: \"setting <user> <key>=<value>\", then the store: per\n"
    "account \"store user=<user> coins=<n> xp=<n> wallet=<product>:<property>=<n>,...\", and\n"
    "\"store prize-road=<points>\";\n"
    "problems go to the standard error at exit (exit status 1 when there were any).\n";

// The names are taken from the message descriptors, package included, so they follow the generated
// classes instead of being spelled out here. The kinds span three protocol packages: lobby and
// claim each come from one of their own, the others from the user protocol. The empty result for
// an unknown kind is what ParseBackendOptions turns into a bad value.
std::string RequestOfKind(std::string_view kind) {
    if (kind == "session") return user::CreateSessionRequest::descriptor()->full_name();
    if (kind == "profile") return user::GetUserProfileRequest::descriptor()->full_name();
    if (kind == "settings") return user::UpdateUserSettingsRequest::descriptor()->full_name();
    if (kind == "slots") return user::Gacha::descriptor()->full_name();
    if (kind == "prize-road") return user::PrizeRoad::descriptor()->full_name();
    if (kind == "lobby") return duvessa::user_proto::EnterLobbyRequest::descriptor()->full_name();
    if (kind == "claim") {
        return brelmont::vorlink::user_proto::CollectBotMatchRewardRequest::descriptor()->full_name();
    }
    if (kind == "wallet") return user::QBX::descriptor()->full_name();
    return {};
}

// A flag given twice keeps its last value: "--port 1 --port 2" listens on 2. error is written only
// on failure, so the caller should test the result and not the text. Options not mentioned keep
// the defaults of BackendOptions, and content keeps defaultContent.
std::optional<BackendOptions> ParseBackendOptions(const std::vector<std::string_view>& arguments,
                                                  std::string defaultContent, std::string& error) {
    BackendOptions options;
    options.content = std::move(defaultContent);
    // These modifiers wait in locals because the DropRule they belong to may not exist yet, and a
    // later --drop-after would replace it whole.
    std::optional<ConnectionErrorReason> dropReason;
    std::optional<long> dropDelayMs;
    bool dropAnswer = false;
    bool rateGiven = false;
    // Stores the reason and yields the empty result, so each check below can fail in a single
    // return.
    auto fail = [&error](std::string text) -> std::optional<BackendOptions> {
        error = std::move(text);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view flag = arguments[i];
        if (flag == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (flag == "--drop-answer") {
            dropAnswer = true;
            continue;
        }
        if (flag == "--admin") {
            options.admin = true;
            continue;
        }
        // Checked before the value is fetched, so an unknown flag in last place is reported as
        // unknown and not as lacking a value. A new flag with a value needs an entry here as well
        // as a branch below.
        static constexpr std::string_view ValueFlags[] = {
            "--port",          "--ca-file",         "--intake-record", "--content",    "--ping-interval-ms",
            "--refuse-opens",  "--refuse-sessions", "--claim-retries", "--drop-after", "--drop-reason",
            "--drop-delay-ms", "--starting-coins",  "--faults",        "--fault-rate", "--store"};
        if (std::find(std::begin(ValueFlags), std::end(ValueFlags), flag) == std::end(ValueFlags))
            return fail("unknown option " + std::string(flag));
        if (i + 1 >= arguments.size()) return fail(std::string(flag) + " needs a value");
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // dashes; the increment keeps the loop from reading it again as a flag.
        const std::string_view value = arguments[++i];
        const std::string bad = "bad value for " + std::string(flag) + ": " + std::string(value);
        if (flag == "--port") {
            // 0 is accepted and stands for any free port. The upper limit lets TransportOptionsOf
            // narrow the number to 16 bits without loss.
            const auto port = Number(value, 65535);
            if (!port) return fail(bad);
            options.port = static_cast<int>(*port);
        } else if (flag == "--ca-file") {
            if (value.empty()) return fail(bad);
            options.caFile = std::filesystem::path(value);
        } else if (flag == "--intake-record") {
            if (value.empty()) return fail(bad);
            options.intakeRecord = std::filesystem::path(value);
        } else if (flag == "--store") {
            if (value.empty()) return fail(bad);
            options.storeFile = std::filesystem::path(value);
        } else if (flag == "--content") {
            if (value.empty()) return fail(bad);
            options.content = std::string(value);
        } else if (flag == "--ping-interval-ms") {
            // The limit is one day in milliseconds. 0 is valid and means no pings.
            const auto interval = Number(value, 86'400'000);
            if (!interval) return fail(bad);
            options.pingIntervalMs = *interval;
        } else if (flag == "--refuse-opens") {
            // "all" becomes the count RefuseEveryOpen, which is also the largest number accepted,
            // so typing 1000000000 has the same effect. The value fits the int it is cast to.
            const auto count =
                value == "all" ? std::optional<long>(RefuseEveryOpen) : Number(value, RefuseEveryOpen);
            if (!count) return fail(bad);
            options.refuseOpens = static_cast<int>(*count);
        } else if (flag == "--refuse-sessions") {
            // Stored before it is tested; that is harmless because a failure discards options as a
            // whole.
            options.refuseSessions = Reason(value);
            if (!options.refuseSessions) return fail(bad);
        } else if (flag == "--claim-retries") {
            const auto count = Number(value, 1'000'000);
            if (!count) return fail(bad);
            options.claimRetries = static_cast<int>(*count);
        } else if (flag == "--drop-after") {
            // Without a colon, find gives npos and substr takes the whole value, so "claim" keeps
            // the default nth of 1. "claim:3" splits into the kind "claim" and nth 3.
            const std::size_t colon = value.find(':');
            DropRule rule;
            rule.requestFullName = RequestOfKind(value.substr(0, colon));
            if (colon != std::string_view::npos) {
                const auto nth = Number(value.substr(colon + 1), 1'000'000);
                // Requests are counted from 1, so 0 could name none of them. "claim:" fails here
                // too, since Number rejects the empty text after the colon.
                if (!nth || *nth == 0) return fail(bad);
                rule.nth = static_cast<int>(*nth);
            }
            // An unknown kind comes back as an empty name. It must stop here, as the name is what
            // the backend is given to recognise the request.
            if (rule.requestFullName.empty()) return fail(bad);
            options.dropAfter = std::move(rule);
        } else if (flag == "--drop-reason") {
            dropReason = Reason(value);
            if (!dropReason) return fail(bad);
        } else if (flag == "--drop-delay-ms") {
            dropDelayMs = Number(value, 86'400'000);
            if (!dropDelayMs) return fail(bad);
        } else if (flag == "--starting-coins") {
            // 0 is a real choice here: it sets startingCoins to zero, whereas leaving the flag out
            // keeps it unset and the content's wallet applies.
            const auto coins = Number(value, 1'000'000'000);
            if (!coins) return fail(bad);
            options.startingCoins = *coins;
        } else if (flag == "--faults") {
            // The limit is the largest 32-bit unsigned value, whose ten digits are just within the
            // length Number accepts. Seed 0 is valid, so later code tests whether faultSeed is set
            // and not whether it is nonzero.
            const auto seed = Number(value, 4'294'967'295L);
            if (!seed) return fail(bad + " (a seed from 0 to 4294967295)");
            options.faultSeed = static_cast<std::uint64_t>(*seed);
        } else if (flag == "--fault-rate") {
            const auto rate = Share(value);
            if (!rate) return fail(bad + " (a share from 0 to 1)");
            options.faultRate = *rate;
            // faultRate has a default, so its value cannot tell whether the flag was given:
            // "--fault-rate 0.1" would look the same as no flag.
            rateGiven = true;
        } else {
            // Reached only by a flag that is listed in ValueFlags but has no branch above.
            return fail("unknown option " + std::string(flag));
        }
    }
    // Judged after the loop, so "--fault-rate 0.5 --faults 7" is as good as the reverse order.
    if (rateGiven && !options.faultSeed) return fail("--fault-rate needs --faults");
    if ((dropReason || dropDelayMs || dropAnswer) && !options.dropAfter) {
        // One flag is named even when several were given: the reason first, then the delay, then
        // the withheld answer.
        return fail(std::string(dropReason    ? "--drop-reason"
                                : dropDelayMs ? "--drop-delay-ms"
                                              : "--drop-answer") +
                    " needs --drop-after");
    }
    // The check above guarantees that dropAfter is set if any of the three modifiers was given, so
    // these dereferences are valid. Moving them ahead of that check would break this.
    if (dropAnswer) options.dropAfter->withholdAnswer = true;
    if (dropReason) options.dropAfter->reason = dropReason;
    if (dropDelayMs) options.dropAfter->delay = std::chrono::milliseconds(*dropDelayMs);
    return options;
}

// Expects a port already limited to 65535 by the parser, since the cast would silently wrap a
// larger one. The ping timeout follows the interval at three times its length: the default 5000 ms
// gives 15000 ms, and an interval of 0 makes both zero.
CorvaTest::TestBackendOptions TransportOptionsOf(const BackendOptions& options) {
    CorvaTest::TestBackendOptions transport;
    transport.Port = static_cast<std::uint16_t>(options.port);
    transport.PingInterval = std::chrono::milliseconds(options.pingIntervalMs);
    transport.PingTimeout = transport.PingInterval * 3;
    return transport;
}

// Both fields are handed over as optionals, so an unset option stays unset and remains distinct
// from a given zero. The claim retries are not part of these options; ApplyScripts passes them to
// the game separately.
CorvaTest::TestBackendGame::Options GameOptionsOf(const BackendOptions& options) {
    CorvaTest::TestBackendGame::Options game;
    game.RefuseSessions = options.refuseSessions;
    game.StartingCoins = options.startingCoins;
    return game;
}

// Each script is applied only when it was asked for, so with default options neither object is
// touched.
void ApplyScripts(const BackendOptions& options, CorvaTest::TestBackend& backend,
                  CorvaTest::TestBackendGame& game) {
    if (options.refuseOpens > 0) backend.RefuseConnections(options.refuseOpens);
    if (options.claimRetries > 0) {
        // The count becomes a list with one entry per scripted answer: "--claim-retries 3" passes
        // three Retry entries.
        game.ScriptClaimAnswers(std::vector<CorvaTest::TestBackendGame::ClaimAnswer>(
            static_cast<std::size_t>(options.claimRetries), CorvaTest::TestBackendGame::ClaimAnswer::Retry));
    }
    // Hands over the completed rule, with the modifiers that ParseBackendOptions merged into it
    // after its loop. An empty reason asks for a clean close.
    if (options.dropAfter) {
        backend.DropAfter(options.dropAfter->requestFullName, options.dropAfter->nth,
                          options.dropAfter->reason, options.dropAfter->delay,
                          options.dropAfter->withholdAnswer);
    }
}

}  // namespace CorvaBackend

namespace CorvaBackend {

// Tests whether a seed is present, so seed 0 still makes a schedule. The backend and the caller
// receive shared pointers to the same schedule, which lets the caller keep acting on the one in
// use. Without a seed the null result has to be checked before use, and report is never called
// from here.
std::shared_ptr<FaultSchedule> ApplyFaults(const BackendOptions& options, CorvaTest::TestBackend& backend,
                                           std::function<void(const std::string&)> report) {
    if (!options.faultSeed) return nullptr;
    auto schedule = std::make_shared<FaultSchedule>(*options.faultSeed, options.faultRate, std::move(report));
    backend.SetFaultInjector(schedule);
    return schedule;
}

}  // namespace CorvaBackend
