#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"

namespace CorvaTest {

// The rewarded-video side of the loopback backend: one cycle per action
// (action type and custom action id), answering the state, token and
// collection requests by the rules below unless a test queued another
// answer.
//
// - Cycle: epoch 1 at first, VideosPerCycle videos (0: it never depletes),
//   CycleDuration seconds from the first collected video; once that time has
//   passed the next request finds the next epoch, not started.
// - State: not started, first_video (epoch, duration); some videos
//   collected, nth_video (epoch, duration, start, count collected); all
//   collected, awaiting_reset (the same with the count as last index).
// - Token: for the cycle's epoch and its current video index, a new token
//   "ads-token/{action id}/{epoch}/{index}/{serial}"; otherwise failure
//   awaiting_reset (depleted) or out_of_sync, with the state.
// - Collection: the latest token issued for the current video collects it:
//   success with the collected video's epoch and index, the new state, an
//   analytics reference and, when the connection has a user, the wallet
//   update of the video's reward as qbx_opaque_data; a token already
//   collected is failure already_collected (with the state), any other
//   invalid_token.
//
// Rewards: with a wallet, the content's, read at construction from the
// wallet's configurations folder as the client reads them, for the action id
// and the video index, in this order:
// - a product: the first ProgressiveAdsProductRewards row whose level range
//   holds PlayerLevel pays its value of its product's property;
// - a card pack: the first ProgressiveAdsGachaRewards row names the pack,
//   which is opened at once to its least contents (GachaPackItemRules): per
//   coin or gem row its `amount_min`, per card row its guaranteed cards of
//   each rarity as "cards" of the first character of that rarity (products
//   table order, ProductsExtension's rarity), all in one wallet update;
// - cards: the smallest `amount` of the ProgressiveAdsCardsRewards rows, as
//   "cards" of the first character of the products table (the one the
//   starting wallet gives).
// A video for which the content has none of these (an index beyond its
// rows, whose reward the client shows as nothing; a pack without contents;
// no character for the cards) is not paid: its collection is failure
// unspecified (with the state; the video stays the current one) and the
// event log says why. Without a wallet, or for a connection without a user,
// every collected video pays RewardBytes. A folder without the three reward
// tables is std::runtime_error at construction (the pack, product and
// rarity tables may be missing: then no pack or cards are paid).
//
// Event log lines, after the request's own:
//   connection I: video reward paid action=<id> index=<n> <product>.<property>+<value>[,...]
//   connection I: video reward refused action=<id> index=<n>: <why>
//
// Requests are recorded as received, also those whose answer is withheld.
// Handlers run on the backend's connection threads; every member is safe
// from any thread.
class TestBackendAds {
public:
    using ActionType = vorlink::user_proto::GetVideoAdsStateRequest::ActionType;

    struct Options {
        std::uint64_t CycleDuration = 3600;
        std::uint32_t VideosPerCycle = 3;
        // The player level that picks the content's product rows: the game
        // script's accounts are all level 1.
        std::int32_t PlayerLevel = 1;
        // The wallet bytes of a success when no wallet serves the user.
        std::string RewardBytes = "ads-reward-wallet-bytes";
        double ServerClockOffsetSeconds = 0;
    };

    // A queued answer: Rules answers by the rules; Withhold records the
    // request and answers nothing; the others answer that failure or retry.
    enum class StateAnswer { Rules, NoVideoAds, Withhold };
    enum class TokenAnswer { Rules, Unspecified, AwaitingReset, OutOfSync, Withhold };
    enum class CollectAnswer {
        Rules,
        Retry,
        Unspecified,
        InvalidToken,
        AlreadyCollected,
        AwaitingVerification,
        Withhold
    };

    // The cycle of one action as the backend keeps it.
    struct Cycle {
        std::uint32_t Epoch = 1;
        std::uint32_t Collected = 0;
        std::uint64_t StartTimestamp = 0;  // server Unix seconds; 0 while not started
        std::string LatestToken;
        std::vector<std::string> CollectedTokens;
    };

    TestBackendAds() : TestBackendAds(Options{}) {}
    // `wallet` (borrowed, may be null; it outlives the backend) pays the
    // content's rewards to the users it knows.
    explicit TestBackendAds(Options options, TestBackendWallet* wallet = nullptr);

    void Serve(TestBackend& backend);

    // Each queued answer answers the next request of its kind, in order; an
    // empty queue answers by the rules.
    void QueueStateAnswers(std::vector<StateAnswer> answers);
    void QueueTokenAnswers(std::vector<TokenAnswer> answers);
    void QueueCollectAnswers(std::vector<CollectAnswer> answers);

    [[nodiscard]] std::vector<vorlink::user_proto::GetVideoAdsStateRequest> StateRequests() const;
    [[nodiscard]] std::vector<vorlink::user_proto::GetVideoAdsTokenRequest> TokenRequests() const;
    [[nodiscard]] std::vector<vorlink::user_proto::CollectVideoAdsRewardRequest> CollectRequests() const;

    [[nodiscard]] Cycle CycleOf(ActionType type, const std::string& actionId) const;
    // Sets the action's cycle (for a test that starts in the middle of one).
    void SetCycle(ActionType type, const std::string& actionId, Cycle cycle);
    // The action's state as a state request would answer it now.
    [[nodiscard]] vorlink::user_proto::ThirdPartyVideoAdsState StateOf(ActionType type,
                                                                       const std::string& actionId);

    // The server clock's Unix seconds now.
    [[nodiscard]] std::uint64_t ServerNow() const;

    using VideoKey = std::pair<std::string, std::uint32_t>;  // action id, video index
    using Deltas = std::vector<std::pair<TestBackendWallet::Key, std::int64_t>>;
    // Every video the content's reward tables name a reward for.
    [[nodiscard]] std::set<VideoKey> ContentVideos() const;
    // What a collected video pays a user (see Rewards above): the wallet
    // changes, or none with the reason in `why`.
    [[nodiscard]] std::optional<Deltas> PaymentOf(const std::string& actionId, std::uint32_t videoIndex,
                                                  std::string& why) const;

private:
    using CycleKey = std::pair<std::int32_t, std::string>;
    // A product reward of the content: one value of a product's property.
    struct ProductReward {
        std::string ActionId;
        std::uint32_t VideoIndex = 0;
        std::int32_t LevelMin = 0;
        std::int32_t LevelMax = 0;
        TestBackendWallet::Key Value;
        std::int64_t Amount = 0;
    };

    // The product reward of a video for PlayerLevel; none without a row.
    [[nodiscard]] const ProductReward* RewardOf(const std::string& actionId, std::uint32_t videoIndex) const;
    // Adds "connection I: <text>" to the backend's event log.
    void Note(int connectionIndex, const std::string& text) const;

    [[nodiscard]] Cycle& CycleAt(const CycleKey& key);  // the caller holds mutex_
    [[nodiscard]] vorlink::user_proto::ThirdPartyVideoAdsState StateLocked(const CycleKey& key);
    [[nodiscard]] std::optional<vorlink::user_proto::GetVideoAdsStateResponse> AnswerState(
        const vorlink::user_proto::GetVideoAdsStateRequest& request);
    [[nodiscard]] std::optional<vorlink::user_proto::GetVideoAdsTokenResponse> AnswerToken(
        const vorlink::user_proto::GetVideoAdsTokenRequest& request);
    [[nodiscard]] std::optional<vorlink::user_proto::CollectVideoAdsRewardResponse> AnswerCollect(
        const vorlink::user_proto::CollectVideoAdsRewardRequest& request, int connectionIndex);

    const Options options_;
    TestBackendWallet* const wallet_;
    // The content's rewards (read at construction, none without a wallet).
    std::vector<ProductReward> productRewards_;
    std::map<VideoKey, std::int64_t> cardsRewards_;  // the smallest amount
    std::map<VideoKey, std::string> packRewards_;    // the first row's pack
    std::map<std::string, Deltas> packContents_;     // by pack id
    std::string firstCharacter_;                     // none without a character
    TestBackend* backend_ = nullptr;                 // set by Serve; outlives the handlers it registered
    mutable std::mutex mutex_;                       // guards everything below
    std::map<CycleKey, Cycle> cycles_;
    std::uint64_t tokenSerial_ = 0;
    std::deque<StateAnswer> stateAnswers_;
    std::deque<TokenAnswer> tokenAnswers_;
    std::deque<CollectAnswer> collectAnswers_;
    std::vector<vorlink::user_proto::GetVideoAdsStateRequest> stateRequests_;
    std::vector<vorlink::user_proto::GetVideoAdsTokenRequest> tokenRequests_;
    std::vector<vorlink::user_proto::CollectVideoAdsRewardRequest> collectRequests_;
};

}  // namespace CorvaTest
