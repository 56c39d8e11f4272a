#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Support~/zr_prize_road_protocol/src/zr_prize_road.pb.h"
#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"
#include "zr_daily_deals.pb.h"
#include "zr_gacha_protocol_v3/src/zr_gacha.pb.h"

namespace CorvaTest {

// The reward services' side of the loopback backend: one registration per
// carrier (card packs in field 103, prize road in 105), whose bytes are
// decoded and dispatched by the inner request's case.
//
// - Card packs: a group of SlotCount slots ("victory"; another group is
//   invalid_group). Get slots lists them; an unlock of a locked slot makes it
//   unlocking until the server time now + UnlockSeconds (another unlock in
//   progress: another_unlock_in_progress); an open of an unlocked or
//   finished unlocking slot frees it (success), otherwise slot_is_locked.
//   A product open succeeds without details, unless ServeProductOpens
//   gives it a wallet (see there).
// - Prize road: one road per id with Tiers tiers, Points points at start
//   (raised by AddPrizeRoadPoints) and a reset StartTimestamp; get answers
//   it, a claim of a reachable unclaimed tier succeeds with ClaimDetails as
//   its wallet bytes.
// - Daily deals: pushed by the test (PushDailyDeals).
//
// Handlers run on the backend's connection threads; every member is safe
// from any thread.
class TestBackendRewards {
public:
    struct Options {
        std::uint32_t SlotCount = 4;
        std::uint64_t UnlockSeconds = 3;
        double ServerClockOffsetSeconds = 0;
        std::uint32_t Tiers = 3;
        std::uint32_t Points = 10;
        std::uint64_t StartTimestampFromNow = 3600;
        std::string ClaimDetails;
    };

    // What opening one pack product gives.
    struct PackOpening {
        // Duplicates among the gives: `Count` of `Item` taken back and
        // `Coins` coins given instead.
        struct Duplicate {
            TestBackendWallet::Key Item;
            std::int64_t Count = 0;
            std::int64_t Coins = 0;
        };
        // The opening's wallet deltas, in order (the pack itself is taken
        // besides these).
        std::vector<std::pair<TestBackendWallet::Key, std::int64_t>> Gives;
        std::vector<Duplicate> Duplicates;
    };

    TestBackendRewards() : TestBackendRewards(Options{}) {}
    explicit TestBackendRewards(Options options);

    void Serve(TestBackend& backend);

    // Gives slot `index` (1-based) a locked pack.
    void AwardPack(std::uint32_t index, const std::string& chestId);
    [[nodiscard]] zr_gacha::proto::chest_slots Slots() const;
    // Every inner request received, in order.
    [[nodiscard]] std::vector<zr_gacha::proto::client_request> GachaRequests() const;
    [[nodiscard]] std::vector<zr_prize_road::proto::FromClient> PrizeRoadRequests() const;

    // A scripted card-pack answer: when it gives one, that is the answer
    // (nothing else changes); none falls back to the rules above. Null: none.
    using GachaScript = std::function<std::optional<zr_gacha::proto::server_response>(
        const zr_gacha::proto::client_request&)>;
    using PrizeRoadScript = std::function<std::optional<zr_prize_road::proto::FromServer>(
        const zr_prize_road::proto::FromClient&)>;
    void ScriptGacha(GachaScript script);
    // Card-pack requests for which `withhold` is true are recorded and never
    // answered. Null: every request is answered.
    void WithholdGachaAnswers(std::function<bool(const zr_gacha::proto::client_request&)> withhold);
    void ScriptPrizeRoad(PrizeRoadScript script);

    // Product opens from now on are answered over `wallet` (borrowed: it
    // outlives the backend), for the user of the asking connection: the
    // pack's "amount" goes down by 1, then its opening's gives, then each
    // duplicate's item by its count and "coin" up by its coins, all in one
    // wallet update (one change per value, in the order each value first
    // changes), whose bytes are the answer's details' qbx_opaque_data.
    // Each duplicate is a Refund (from-side: the item's negative count;
    // to-side: the coins) in the details' refunds and, packed as an Any
    // typed Refund, in the wallet update's context. A pack without an
    // opening, or a connection without a user, is error; a pack the user
    // does not own is insufficient_funds.
    void ServeProductOpens(TestBackendWallet& wallet, std::map<std::string, PackOpening> openings);

    // Pushes a service message on the connection without a context id.
    static void PushGacha(BackendConnection& connection, const zr_gacha::proto::server_response& message);
    // Pushes a daily-deals answer on the connection, as the service does.
    static void PushDailyDeals(BackendConnection& connection,
                               const zr_daily_deals::proto::FromServer& message);
    // Adds `points` to the road and gives the add-points answer the service
    // sends with a reward (the road's new total, under the id the client last
    // asked for), encoded.
    [[nodiscard]] std::string AddPrizeRoadPoints(std::uint32_t points);
    [[nodiscard]] std::uint32_t PrizeRoadPoints() const;

    // The server clock's Unix seconds now.
    [[nodiscard]] std::uint64_t ServerNow() const;

private:
    [[nodiscard]] zr_gacha::proto::server_response AnswerGacha(const zr_gacha::proto::client_request& request,
                                                               int connectionIndex);
    // A product open over the wallet (the caller holds mutex_).
    void AnswerProductOpen(const std::string& productId, int connectionIndex,
                           zr_gacha::proto::chest_open_response& answer);
    // Records the request and gives true when its answer is withheld.
    [[nodiscard]] bool WithholdsAnswer(const zr_gacha::proto::client_request& request);
    [[nodiscard]] zr_prize_road::proto::FromServer AnswerPrizeRoad(
        const zr_prize_road::proto::FromClient& request);

    const Options options_;
    mutable std::mutex mutex_;  // guards everything below
    std::vector<zr_gacha::proto::chest_slot> slots_;
    TestBackendWallet* wallet_ = nullptr;
    std::map<std::string, PackOpening> openings_;
    std::vector<bool> claimed_;
    std::uint32_t points_ = 0;
    std::string prizeRoadId_;
    std::function<bool(const zr_gacha::proto::client_request&)> gachaWithhold_;
    GachaScript gachaScript_;
    PrizeRoadScript prizeRoadScript_;
    std::vector<zr_gacha::proto::client_request> gachaRequests_;
    std::vector<zr_prize_road::proto::FromClient> prizeRoadRequests_;
};

}  // namespace CorvaTest
