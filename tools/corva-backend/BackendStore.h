#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestBackendGame.h"
#include "support/TestBackendWallet.h"

// The loopback backend's store kept in a file (--store), so that a client
// signing in again with its stored guest token finds its coins, experience,
// wallet and settings after the backend restarts. The file is JSON:
//
//   {"format": "corva-backend store 1",
//    "accounts": [{"user": "guest-1", "token_sha256": "<64 hex>", "xp": 30,
//                  "settings": {"<key>": "<value>", ...},
//                  "wallet": [{"product": "coin", "property": "amount", "value": 150}, ...],
//                  "claims": {"<transaction>": 1, ...}}, ...],
//    "prize_road": 20}
//
// Guest tokens are kept only as their digest. A file is read whole, at most
// MaxStoreBytes; one that is larger, does not parse, or breaks the form
// above (another format, a missing or mistyped field, a negative or too
// large number, a user twice) is refused with the reason, and left as it is.
namespace CorvaBackend {

inline constexpr std::size_t MaxStoreBytes = 4 * 1024 * 1024;
inline constexpr const char* StoreFormat = "corva-backend store 1";

struct StoredAccount {
    CorvaTest::TestBackendGame::Account account;
    CorvaTest::TestBackendWallet::Values wallet;
    std::map<std::string, std::uint32_t> claims;
    friend bool operator==(const StoredAccount&, const StoredAccount&) = default;
};

struct StoreSnapshot {
    std::vector<StoredAccount> accounts;
    std::uint32_t prizeRoad = 0;
    friend bool operator==(const StoreSnapshot&, const StoreSnapshot&) = default;
};

[[nodiscard]] std::string StoreText(const StoreSnapshot& snapshot);
// None, with the reason in `error`, for text that is not a store (above).
[[nodiscard]] std::optional<StoreSnapshot> ParseStore(std::string_view text, std::string& error);

// The accounts of the game script with their wallets, and the prize road.
[[nodiscard]] StoreSnapshot TakeSnapshot(const CorvaTest::TestBackendGame& game,
                                         const CorvaTest::TestBackendWallet& wallet, std::uint32_t prizeRoad);
// Puts the accounts and wallets back (before any session); the caller adds
// the prize road's points.
void RestoreSnapshot(const StoreSnapshot& snapshot, CorvaTest::TestBackendGame& game,
                     CorvaTest::TestBackendWallet& wallet);

// The store's file. Read: a missing file is an empty store; any other
// failure is none with the reason. Save writes the text atomically (a reader
// finds the old file or the new one); saves from several threads are taken
// one at a time, so the last write holds the latest snapshot.
class StoreFile {
public:
    explicit StoreFile(std::filesystem::path path) : path_(std::move(path)) {}

    [[nodiscard]] std::optional<StoreSnapshot> Read(std::string& error) const;
    // Takes the snapshot and writes it; a failure is kept (Problems).
    void Save(const CorvaTest::TestBackendGame& game, const CorvaTest::TestBackendWallet& wallet,
              std::uint32_t prizeRoad);
    [[nodiscard]] std::vector<std::string> Problems() const;
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    const std::filesystem::path path_;
    mutable std::mutex mutex_;  // one save at a time; guards problems_
    std::vector<std::string> problems_;
};

}  // namespace CorvaBackend
