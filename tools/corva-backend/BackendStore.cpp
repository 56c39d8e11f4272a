/*
 * Turns the backend's accounts, wallets and prize road into JSON text and back, and keeps that
 * text in one file. Saving runs from the live game and wallet through TakeSnapshot and StoreText
 * to an atomic write, all under the file's mutex. Loading runs from a size-capped read through
 * ParseStore to a snapshot, which RestoreSnapshot puts back. The checks on the way in throw
 * Refused, which ParseStore catches and turns into an empty result with a reason, so a bad file
 * yields no partial snapshot. Writer and reader must agree on names and types, since the reader
 * requires each field.
 */
#include "BackendStore.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/util/AtomicFile.h"

namespace CorvaBackend {

namespace {

using nlohmann::json;

// Why a store's text is refused.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& Field(const json& object, const char* name, json::value_t type, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) throw Refused(where + " has no \"" + name + "\"");
    const bool matches =
        type == json::value_t::number_unsigned ? found->is_number_unsigned() : found->type() == type;
    if (!matches)
        throw Refused(where + "'s \"" + name + "\" is not " +
                      (type == json::value_t::number_unsigned ? "a whole number from 0"
                       : type == json::value_t::string        ? "a text"
                       : type == json::value_t::array         ? "a list"
                                                              : "an object"));
    return *found;
}

// Callers narrow the result with a cast, so the bound has to be checked here: an xp of 4294967296
// would otherwise become 0. The type is checked again because claim counts come straight from
// their object, not through Field.
std::uint64_t Whole(const json& value, std::uint64_t max, const std::string& what) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max)
        throw Refused(what + " is not a whole number from 0 to " + std::to_string(max));
    return value.get<std::uint64_t>();
}

// The limit counts bytes, not characters: 256 pass, 257 are refused.
std::string Text(const json& object, const char* name, const std::string& where) {
    std::string text = Field(object, name, json::value_t::string, where).get<std::string>();
    if (text.empty() || text.size() > 256) throw Refused(where + "'s \"" + name + "\" is empty or too long");
    return text;
}

// Upper case is refused so that a digest has one spelling; the duplicate check in ParseStore
// compares the plain strings.
bool IsDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Wallet values are held as signed 64-bit numbers, so this bound keeps the cast in AccountOf from
// turning one negative.
constexpr std::uint64_t MaxValue = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t MaxCount = std::numeric_limits<std::uint32_t>::max();

StoredAccount AccountOf(const json& row, std::size_t index) {
    // Messages count from 1: accounts[0] is "account 1".
    const std::string where = "account " + std::to_string(index + 1);
    if (!row.is_object()) throw Refused(where + " is not an object");
    StoredAccount stored;
    stored.account.UserId = Text(row, "user", where);
    stored.account.TokenDigest = Text(row, "token_sha256", where);
    if (!IsDigest(stored.account.TokenDigest))
        throw Refused(where + "'s \"token_sha256\" is not 64 lower-case hex digits");
    stored.account.Xp = static_cast<std::uint32_t>(
        Whole(Field(row, "xp", json::value_t::number_unsigned, where), MaxCount, where + "'s \"xp\""));
    // Field returns a reference into `row`, so the loop does not walk a temporary. Setting keys
    // and values may be empty or long, as they do not go through Text.
    for (const auto& [key, value] : Field(row, "settings", json::value_t::object, where).items()) {
        if (!value.is_string()) throw Refused(where + "'s setting \"" + key + "\" is not a text");
        stored.account.Settings[key] = value.get<std::string>();
    }
    const json& wallet = Field(row, "wallet", json::value_t::array, where);
    for (std::size_t i = 0; i < wallet.size(); ++i) {
        const std::string entry = where + "'s wallet entry " + std::to_string(i + 1);
        if (!wallet[i].is_object()) throw Refused(entry + " is not an object");
        // Braces evaluate left to right, so a bad product is reported before a bad property.
        const CorvaTest::TestBackendWallet::Key key{Text(wallet[i], "product", entry),
                                                    Text(wallet[i], "property", entry)};
        const auto value = static_cast<std::int64_t>(
            Whole(Field(wallet[i], "value", json::value_t::number_unsigned, entry), MaxValue, entry));
        // The wallet is a list in the file, so the same pair can occur twice; emplace keeps the
        // first and reports the second, which is refused rather than silently dropped.
        if (!stored.wallet.emplace(key, value).second)
            throw Refused(entry + " repeats " + key.first + "." + key.second);
    }
    for (const auto& [transaction, times] : Field(row, "claims", json::value_t::object, where).items())
        stored.claims[transaction] =
            static_cast<std::uint32_t>(Whole(times, MaxCount, where + "'s claims of " + transaction));
    return stored;
}

}  // namespace

std::string StoreText(const StoreSnapshot& snapshot) {
    // The containers start as explicit arrays and objects because a default json value is null: an
    // account with no settings must be written as {} for Field to accept it on the next read.
    json accounts = json::array();
    for (const StoredAccount& stored : snapshot.accounts) {
        json wallet = json::array();
        // A wallet key is a pair, which cannot be a JSON member name, so each value becomes its
        // own small object in a list.
        for (const auto& [key, value] : stored.wallet)
            wallet.push_back({{"product", key.first}, {"property", key.second}, {"value", value}});
        json settings = json::object();
        for (const auto& [key, value] : stored.account.Settings) settings[key] = value;
        json claims = json::object();
        for (const auto& [transaction, times] : stored.claims) claims[transaction] = times;
        accounts.push_back({{"user", stored.account.UserId},
                            {"token_sha256", stored.account.TokenDigest},
                            {"xp", stored.account.Xp},
                            {"settings", std::move(settings)},
                            {"wallet", std::move(wallet)},
                            {"claims", std::move(claims)}});
    }
    const json store{
        {"format", StoreFormat}, {"accounts", std::move(accounts)}, {"prize_road", snapshot.prizeRoad}};
    // Bytes that are not UTF-8 are replaced instead of making dump throw, so such a text is saved
    // altered but the save goes on.
    return store.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<StoreSnapshot> ParseStore(std::string_view text, std::string& error) {
    // With exceptions turned off, a syntax error gives a discarded value, which must be tested
    // before anything else is asked of it.
    const json store = json::parse(text.begin(), text.end(), nullptr, false);
    if (store.is_discarded()) {
        error = "it is not JSON";
        return std::nullopt;
    }
    try {
        if (!store.is_object()) throw Refused("it is not a JSON object");
        const auto format = store.find("format");
        // A format that is not a string simply compares unequal, so it gets the same refusal as a
        // different one.
        if (format == store.end() || *format != StoreFormat)
            throw Refused(std::string("its \"format\" is not \"") + StoreFormat + "\"");
        StoreSnapshot snapshot;
        const json& accounts = Field(store, "accounts", json::value_t::array, "the store");
        std::set<std::string> users;
        std::set<std::string> digests;
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            StoredAccount stored = AccountOf(accounts[i], i);
            // Both the user and the digest must be new: if accounts 1 and 3 share a digest,
            // account 3 is refused even though its user differs.
            if (!users.insert(stored.account.UserId).second ||
                !digests.insert(stored.account.TokenDigest).second)
                throw Refused("account " + std::to_string(i + 1) + " repeats a user or a token");
            snapshot.accounts.push_back(std::move(stored));
        }
        // Required even when it is 0, which StoreText writes out too.
        snapshot.prizeRoad = static_cast<std::uint32_t>(
            Whole(Field(store, "prize_road", json::value_t::number_unsigned, "the store"), MaxCount,
                  "the store's \"prize_road\""));
        return snapshot;
    } catch (const Refused& refused) {
        error = refused.what();
        return std::nullopt;
    }
}

StoreSnapshot TakeSnapshot(const CorvaTest::TestBackendGame& game, const CorvaTest::TestBackendWallet& wallet,
                           std::uint32_t prizeRoad) {
    StoreSnapshot snapshot;
    snapshot.prizeRoad = prizeRoad;
    for (CorvaTest::TestBackendGame::Account& account : game.Accounts()) {
        StoredAccount stored;
        stored.wallet = wallet.GetValues(account.UserId);
        stored.claims = wallet.GetClaims(account.UserId);
        // Moved only after both wallet lookups, which still need UserId.
        stored.account = std::move(account);
        snapshot.accounts.push_back(std::move(stored));
    }
    return snapshot;
}

void RestoreSnapshot(const StoreSnapshot& snapshot, CorvaTest::TestBackendGame& game,
                     CorvaTest::TestBackendWallet& wallet) {
    // The snapshot is const, so the accounts are copied into the list that the game takes; wallets
    // and claims follow, keyed by user.
    std::vector<CorvaTest::TestBackendGame::Account> accounts;
    for (const StoredAccount& stored : snapshot.accounts) accounts.push_back(stored.account);
    game.RestoreAccounts(accounts);
    for (const StoredAccount& stored : snapshot.accounts) {
        wallet.SetValues(stored.account.UserId, stored.wallet);
        wallet.SetClaims(stored.account.UserId, stored.claims);
    }
}

std::optional<StoreSnapshot> StoreFile::Read(std::string& error) const {
    const Platform::AtomicFile::ReadResult read = Platform::AtomicFile::Read(path_, MaxStoreBytes);
    switch (read.status) {
        case Platform::AtomicFile::ReadStatus::Missing:
            // An engaged result holding no accounts, which callers can tell from the nullopt of a
            // failure.
            return StoreSnapshot{};
        case Platform::AtomicFile::ReadStatus::TooLarge:
            error = "it is larger than " + std::to_string(MaxStoreBytes) + " bytes";
            return std::nullopt;
        case Platform::AtomicFile::ReadStatus::Unreadable:
            error = read.error;
            return std::nullopt;
        case Platform::AtomicFile::ReadStatus::Read:
            break;
    }
    return ParseStore(read.text, error);
}

void StoreFile::Save(const CorvaTest::TestBackendGame& game, const CorvaTest::TestBackendWallet& wallet,
                     std::uint32_t prizeRoad) {
    // Held over the snapshot as well as the write. Otherwise one thread could snapshot 10 coins,
    // another snapshot and write 20, and the first then put 10 back. The mutex is not recursive,
    // so nothing called from here may call Save or Problems.
    std::lock_guard lock(mutex_);
    const std::optional<std::string> failed =
        Platform::AtomicFile::Write(path_, StoreText(TakeSnapshot(game, wallet, prizeRoad)));
    if (failed) problems_.push_back("cannot write the store " + path_.string() + ": " + *failed);
}

std::vector<std::string> StoreFile::Problems() const {
    // The list is copied under the lock, so the caller can read it while saves go on.
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace CorvaBackend
