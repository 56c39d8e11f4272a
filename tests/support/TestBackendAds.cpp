/*
 * Answers a test backend's video ad requests for state, a token and the reward, keeping one cycle
 * for each pair of action type and action id. A token request names the next video and gets a
 * token for it; collecting with that token pays the reward, moves the cycle on and uses the token
 * up. With a wallet, the rewards come from JSON content tables read at construction; without one,
 * a success carries fixed bytes from the options. Answers queued by a test are used up first, one
 * for each request, and the cycle rules apply when the queue is empty. Requests, queues and cycles
 * share one mutex, and nothing is answered until Serve has registered the handlers.
 */
#include "support/TestBackendAds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace CorvaTest {

namespace user = vorlink::user_proto;

namespace {

// Takes the next scripted answer, or gives back the rules value when none is queued. A queued
// rules value also uses up a turn: with Rules, Withhold in the queue, the first request follows
// the rules, the second gets no reply and the third follows the rules again. The caller holds the
// mutex.
template <class T>
T Take(std::deque<T>& queue, T rules) {
    if (queue.empty()) return rules;
    T next = queue.front();
    queue.pop_front();
    return next;
}

// A table that cannot be opened throws here, and malformed JSON throws from the parser, so a
// wallet with incomplete content fails at construction and not in the middle of a test.
nlohmann::json ReadTable(const std::string& directory, const std::string& name) {
    const std::string path = directory + "/table_" + name + ".json";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("TestBackendAds: no table " + path);
    return nlohmann::json::parse(file);
}

// A table that may be missing (no rows then).
nlohmann::json ReadOptionalTable(const std::string& directory, const std::string& name) {
    // Only a file that cannot be opened counts as missing. One that opens but holds malformed JSON
    // still throws, while valid JSON that is not an array is read as no rows.
    std::ifstream file(directory + "/table_" + name + ".json");
    if (!file) return nlohmann::json::array();
    nlohmann::json rows = nlohmann::json::parse(file);
    return rows.is_array() ? rows : nlohmann::json::array();
}

}  // namespace

// Reads the reward tables once; later calls only look things up in them. Without a wallet it
// returns early and the tables stay empty, which is fine because AnswerCollect looks up a payment
// only for a wallet user.
TestBackendAds::TestBackendAds(Options options, TestBackendWallet* wallet)
    : options_(std::move(options)), wallet_(wallet) {
    if (wallet_ == nullptr) return;
    const std::string& directory = wallet_->ConfigurationsDirectory();
    for (const auto& row : ReadTable(directory, "ProgressiveAdsProductRewards")) {
        // Rows are kept in table order because RewardOf returns the first match. A column that is
        // absent takes the default given here, so a row without level_max has the upper bound 0.
        productRewards_.push_back(
            {row.value("action_id", std::string()),
             row.value("video_index", 0u),
             row.value("level_min", 0),
             row.value("level_max", 0),
             {row.value("product", std::string()), row.value("property", std::string())},
             row.value("value", std::int64_t{0})});
    }
    for (const auto& row : ReadTable(directory, "ProgressiveAdsCardsRewards")) {
        const VideoKey key{row.value("action_id", std::string()), row.value("video_index", 0u)};
        const std::int64_t amount = row.value("amount", std::int64_t{0});
        // Several rows may name the same video, and the smallest amount is kept: rows with 5, 3
        // and 8 leave 3.
        const auto [found, added] = cardsRewards_.emplace(key, amount);
        if (!added) found->second = std::min(found->second, amount);
    }
    for (const auto& row : ReadTable(directory, "ProgressiveAdsGachaRewards")) {
        // For a repeated video emplace keeps the first pack and ignores the later rows.
        packRewards_.emplace(VideoKey{row.value("action_id", std::string()), row.value("video_index", 0u)},
                             row.value("pack_type", std::string()));
    }
    // The characters in products table order, and the first of each rarity.
    std::vector<std::string> characters;
    for (const auto& row : ReadOptionalTable(directory, "qbx.products")) {
        if (row.value("type", std::string()) == "character")
            characters.push_back(row.value("name", std::string()));
    }
    // PaymentOf pays card rewards to this character. It stays empty when the products table is
    // missing or lists no character, and PaymentOf then refuses such a reward.
    if (!characters.empty()) firstCharacter_ = characters.front();
    std::map<std::string, std::string> rarities;  // product -> rarity
    for (const auto& row : ReadOptionalTable(directory, "ProductsExtension"))
        rarities[row.value("product_name", std::string())] = row.value("rarity", std::string());
    // Follows the products table order, so the same content gives the same character on each run.
    // A character without a rarity row gets an empty rarity from the map and matches none of the
    // names looked up below. An empty result means that no character has the rarity.
    auto firstOfRarity = [&](const std::string& rarity) -> std::string {
        for (const std::string& character : characters) {
            if (rarities[character] == rarity) return character;
        }
        return {};
    };
    static constexpr std::pair<const char*, const char*> Guaranteed[] = {
        {"guaranteed_common_amount", "Common"},
        {"guaranteed_rare_amount", "Rare"},
        {"guaranteed_epic_amount", "Epic"},
        {"guaranteed_legendary_amount", "Legendary"}};
    for (const auto& row : ReadOptionalTable(directory, "GachaPackItemRules")) {
        // Rows with the same pack_id add to one list. The entry is made even if the row then adds
        // nothing, which is why PaymentOf tests for empty contents as well as for a missing pack.
        Deltas& contents = packContents_[row.value("pack_id", std::string())];
        const std::string category = row.value("item_category", std::string());
        if (category == "card") {
            // One card row can give several deltas. With guaranteed_common_amount 3 and
            // guaranteed_rare_amount 1 it adds 3 cards of the first Common character and 1 card of
            // the first Rare one. A zero count, or a rarity that no character has, adds nothing.
            for (const auto& [column, rarity] : Guaranteed) {
                const std::int64_t count = row.value(column, std::int64_t{0});
                const std::string character = firstOfRarity(rarity);
                if (count > 0 && !character.empty()) contents.push_back({{character, "cards"}, count});
            }
        } else if (const std::int64_t amount = row.value("amount_min", std::int64_t{0}); amount > 0) {
            // Other categories pay their minimum amount, so the payment is the same each time: a
            // row with amount_min 50 adds 50 under the category's "amount" property.
            contents.push_back({{category, "amount"}, amount});
        }
    }
}

// The set merges videos that appear in more than one table. Levels are not looked at, so a video
// rewarded only for levels 10 to 20 is listed for a level 5 player too, although PaymentOf finds
// no product reward for it there.
std::set<TestBackendAds::VideoKey> TestBackendAds::ContentVideos() const {
    std::set<VideoKey> videos;
    for (const ProductReward& reward : productRewards_) videos.insert({reward.ActionId, reward.VideoIndex});
    for (const auto& [video, amount] : cardsRewards_) videos.insert(video);
    for (const auto& [video, pack] : packRewards_) videos.insert(video);
    return videos;
}

// Tries the tables in a fixed order: product reward, then card pack, then cards. The first table
// that has the video decides, so a pack without contents is refused even if a cards row exists.
// The text in why is set only when the result is empty. It reads only what the constructor filled
// in and the options, and takes no lock.
std::optional<TestBackendAds::Deltas> TestBackendAds::PaymentOf(const std::string& actionId,
                                                                std::uint32_t videoIndex,
                                                                std::string& why) const {
    if (const ProductReward* reward = RewardOf(actionId, videoIndex))
        return Deltas{{reward->Value, reward->Amount}};
    const VideoKey key{actionId, videoIndex};
    if (const auto pack = packRewards_.find(key); pack != packRewards_.end()) {
        const auto contents = packContents_.find(pack->second);
        if (contents == packContents_.end() || contents->second.empty()) {
            why = "the card pack " + pack->second + " has no contents in the content";
            return std::nullopt;
        }
        return contents->second;
    }
    if (const auto cards = cardsRewards_.find(key); cards != cardsRewards_.end()) {
        if (firstCharacter_.empty() || cards->second <= 0) {
            why = "cards, but no character in the content";
            return std::nullopt;
        }
        return Deltas{{{firstCharacter_, "cards"}, cards->second}};
    }
    why = "no reward in the content";
    return std::nullopt;
}

const TestBackendAds::ProductReward* TestBackendAds::RewardOf(const std::string& actionId,
                                                              std::uint32_t videoIndex) const {
    for (const ProductReward& reward : productRewards_) {
        // Both level bounds are inclusive: a row for levels 5 to 10 fits a player of level 5 and
        // one of level 10. The returned pointer leads into productRewards_, which does not change
        // after construction.
        if (reward.ActionId == actionId && reward.VideoIndex == videoIndex &&
            reward.LevelMin <= options_.PlayerLevel && options_.PlayerLevel <= reward.LevelMax)
            return &reward;
    }
    return nullptr;
}

void TestBackendAds::Note(int connectionIndex, const std::string& text) const {
    // The backend is known only once Serve has run; before that the text is dropped.
    if (backend_ != nullptr)
        backend_->LogEvent("connection " + std::to_string(connectionIndex) + ": " + text);
}

std::uint64_t TestBackendAds::ServerNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The offset is rounded to whole seconds, halves away from zero: 1.5 moves the clock 2 seconds
    // ahead and -2.5 moves it 3 seconds back. Cycle starts and ends both use this clock.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(now).count() +
        static_cast<std::int64_t>(std::llround(options_.ServerClockOffsetSeconds)));
}

// The handlers keep a pointer to this object, so it must outlive the backend's use of them. An
// empty answer means that no reply is sent, which is how a withheld answer reaches the client. The
// Answer methods have released the mutex by the time Reply runs.
void TestBackendAds::Serve(TestBackend& backend) {
    backend_ = &backend;
    backend.On<user::GetVideoAdsStateRequest>(
        [this](const user::GetVideoAdsStateRequest& request, BackendExchange& exchange) {
            if (auto answer = AnswerState(request)) exchange.Reply(*answer);
        });
    backend.On<user::GetVideoAdsTokenRequest>(
        [this](const user::GetVideoAdsTokenRequest& request, BackendExchange& exchange) {
            if (auto answer = AnswerToken(request)) exchange.Reply(*answer);
        });
    backend.On<user::CollectVideoAdsRewardRequest>(
        [this](const user::CollectVideoAdsRewardRequest& request, BackendExchange& exchange) {
            if (auto answer = AnswerCollect(request, exchange.Connection().Index())) {
                exchange.Reply(*answer);
            }
        });
}

void TestBackendAds::QueueStateAnswers(std::vector<StateAnswer> answers) {
    // New answers go behind those still waiting, so several calls build one sequence.
    std::lock_guard lock(mutex_);
    stateAnswers_.insert(stateAnswers_.end(), answers.begin(), answers.end());
}

void TestBackendAds::QueueTokenAnswers(std::vector<TokenAnswer> answers) {
    std::lock_guard lock(mutex_);
    tokenAnswers_.insert(tokenAnswers_.end(), answers.begin(), answers.end());
}

void TestBackendAds::QueueCollectAnswers(std::vector<CollectAnswer> answers) {
    std::lock_guard lock(mutex_);
    collectAnswers_.insert(collectAnswers_.end(), answers.begin(), answers.end());
}

std::vector<user::GetVideoAdsStateRequest> TestBackendAds::StateRequests() const {
    // The copy is made under the lock, so a test can look through it while handlers go on
    // recording requests.
    std::lock_guard lock(mutex_);
    return stateRequests_;
}

std::vector<user::GetVideoAdsTokenRequest> TestBackendAds::TokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

std::vector<user::CollectVideoAdsRewardRequest> TestBackendAds::CollectRequests() const {
    std::lock_guard lock(mutex_);
    return collectRequests_;
}

TestBackendAds::Cycle TestBackendAds::CycleOf(ActionType type, const std::string& actionId) const {
    std::lock_guard lock(mutex_);
    // Reads the cycle as stored: it neither makes an entry nor ends a cycle whose time is up.
    // StateOf does both, so the two can differ once the duration has passed.
    auto it = cycles_.find({static_cast<std::int32_t>(type), actionId});
    return it != cycles_.end() ? it->second : Cycle{};
}

void TestBackendAds::SetCycle(ActionType type, const std::string& actionId, Cycle cycle) {
    std::lock_guard lock(mutex_);
    // Replaces the whole cycle, its tokens included. A start timestamp of 0 in the new value means
    // that its time is not running yet.
    cycles_[{static_cast<std::int32_t>(type), actionId}] = std::move(cycle);
}

user::ThirdPartyVideoAdsState TestBackendAds::StateOf(ActionType type, const std::string& actionId) {
    std::lock_guard lock(mutex_);
    return StateLocked({static_cast<std::int32_t>(type), actionId});
}

TestBackendAds::Cycle& TestBackendAds::CycleAt(const CycleKey& key) {
    Cycle& cycle = cycles_[key];
    // The time runs only after the first collected video has set the start. With start 1000 and
    // duration 600 the cycle still holds at 1599 and is renewed at 1600. The epoch rises by one
    // however long ago the end was. The caller must hold the mutex.
    if (cycle.StartTimestamp != 0 && ServerNow() >= cycle.StartTimestamp + options_.CycleDuration) {
        cycle.Epoch += 1;
        cycle.Collected = 0;
        cycle.StartTimestamp = 0;
        // An unused token ends with its cycle. CollectedTokens is kept, so a token paid in an
        // earlier cycle is still reported as already collected.
        cycle.LatestToken.clear();
    }
    return cycle;
}

user::ThirdPartyVideoAdsState TestBackendAds::StateLocked(const CycleKey& key) {
    // Going through CycleAt first means that an ended cycle is never reported. With VideosPerCycle
    // 3, a count of 0 gives first_video, 1 and 2 give nth_video with that index, and 3 gives
    // awaiting_reset. A limit of 0 means no limit, so awaiting_reset is never reached.
    const Cycle& cycle = CycleAt(key);
    user::ThirdPartyVideoAdsState state;
    if (cycle.Collected == 0) {
        auto* ready = state.mutable_first_video();
        ready->set_cycle_epoch(cycle.Epoch);
        ready->set_cycle_duration(static_cast<std::uint32_t>(options_.CycleDuration));
    } else if (options_.VideosPerCycle == 0 || cycle.Collected < options_.VideosPerCycle) {
        auto* progressing = state.mutable_nth_video();
        progressing->set_cycle_epoch(cycle.Epoch);
        progressing->set_cycle_duration(options_.CycleDuration);
        progressing->set_cycle_start_timestamp(cycle.StartTimestamp);
        // Indexes start at 0, so the number of collected videos is also the index of the next one,
        // the same value AnswerToken expects in a request.
        progressing->set_current_video_index(cycle.Collected);
    } else {
        auto* depleted = state.mutable_awaiting_reset();
        depleted->set_cycle_epoch(cycle.Epoch);
        depleted->set_cycle_duration(options_.CycleDuration);
        depleted->set_cycle_start_timestamp(cycle.StartTimestamp);
        depleted->set_last_video_index(cycle.Collected);
    }
    return state;
}

std::optional<user::GetVideoAdsStateResponse> TestBackendAds::AnswerState(
    const user::GetVideoAdsStateRequest& request) {
    std::lock_guard lock(mutex_);
    // Recorded before the answer is chosen, so withheld requests show up in StateRequests too.
    stateRequests_.push_back(request);
    user::GetVideoAdsStateResponse answer;
    switch (Take(stateAnswers_, StateAnswer::Rules)) {
        case StateAnswer::Withhold:
            return std::nullopt;
        case StateAnswer::NoVideoAds:
            answer.mutable_failure()->set_reason(user::GetVideoAdsStateResponse::Failure::NO_VIDEO_ADS);
            return answer;
        case StateAnswer::Rules:
            break;
    }
    *answer.mutable_success()->mutable_state() =
        StateLocked({request.action_type(), request.custom_action_id()});
    return answer;
}

std::optional<user::GetVideoAdsTokenResponse> TestBackendAds::AnswerToken(
    const user::GetVideoAdsTokenRequest& request) {
    using Failure = user::GetVideoAdsTokenResponse::Failure;
    std::lock_guard lock(mutex_);
    tokenRequests_.push_back(request);
    const CycleKey key{request.action_type(), request.custom_action_id()};
    user::GetVideoAdsTokenResponse answer;
    std::optional<Failure::Reason> reason;
    switch (Take(tokenAnswers_, TokenAnswer::Rules)) {
        case TokenAnswer::Withhold:
            return std::nullopt;
        case TokenAnswer::Unspecified:
            reason = Failure::UNSPECIFIED;
            break;
        case TokenAnswer::AwaitingReset:
            reason = Failure::AWAITING_RESET;
            break;
        case TokenAnswer::OutOfSync:
            reason = Failure::OUT_OF_SYNC;
            break;
        case TokenAnswer::Rules: {
            // This may renew the cycle, so a client that still names the old epoch is told
            // OUT_OF_SYNC and gets the new state with the failure.
            Cycle& cycle = CycleAt(key);
            const bool depleted = options_.VideosPerCycle != 0 && cycle.Collected >= options_.VideosPerCycle;
            if (depleted) {
                reason = Failure::AWAITING_RESET;
            } else if (request.cycle_epoch() != cycle.Epoch || request.video_index() != cycle.Collected) {
                reason = Failure::OUT_OF_SYNC;
            } else {
                // The serial makes each token different, even two for the same video. The new
                // token replaces the previous one, so only the latest can be collected; an older
                // uncollected one is answered with INVALID_TOKEN.
                cycle.LatestToken = "ads-token/" + request.custom_action_id() + "/" +
                                    std::to_string(cycle.Epoch) + "/" + std::to_string(cycle.Collected) +
                                    "/" + std::to_string(++tokenSerial_);
                answer.mutable_success()->set_token(cycle.LatestToken);
                return answer;
            }
            break;
        }
    }
    // Each path that gets here has set a reason; the others have returned. The state goes along
    // with scripted failures too, and shows the real cycle and not the scripted story.
    answer.mutable_failure()->set_reason(*reason);
    *answer.mutable_failure()->mutable_state() = StateLocked(key);
    return answer;
}

std::optional<user::CollectVideoAdsRewardResponse> TestBackendAds::AnswerCollect(
    const user::CollectVideoAdsRewardRequest& request, int connectionIndex) {
    using Answer = user::CollectVideoAdsRewardResponse;
    // Held until the answer is complete, wallet calls included, so checking the token, paying and
    // moving the cycle on are one step. Two requests with the same token cannot both be paid.
    std::lock_guard lock(mutex_);
    collectRequests_.push_back(request);
    const CycleKey key{request.action_type(), request.custom_action_id()};
    Answer answer;
    // The action is echoed before the outcome is known, so retries and failures carry it as well.
    answer.set_action_type(static_cast<Answer::ActionType>(request.action_type()));
    answer.set_custom_action_id(request.custom_action_id());
    std::optional<Answer::Failure::Reason> reason;
    switch (Take(collectAnswers_, CollectAnswer::Rules)) {
        case CollectAnswer::Withhold:
            return std::nullopt;
        case CollectAnswer::Retry:
            answer.mutable_retry()->set_reason(Answer::Retry::SERVICE_UNAVAILABLE);
            return answer;
        case CollectAnswer::Unspecified:
            reason = Answer::Failure::UNSPECIFIED;
            break;
        case CollectAnswer::InvalidToken:
            reason = Answer::Failure::INVALID_TOKEN;
            break;
        case CollectAnswer::AlreadyCollected:
            reason = Answer::Failure::ALREADY_COLLECTED;
            break;
        case CollectAnswer::AwaitingVerification:
            reason = Answer::Failure::AWAITING_VERIFICATION;
            break;
        case CollectAnswer::Rules: {
            // If the cycle has ended since the token was issued, this clears LatestToken, and the
            // token is refused as invalid and not paid into the new cycle.
            Cycle& cycle = CycleAt(key);
            const std::string& token = request.token();
            // LatestToken is empty while no token is outstanding, so without the first test a
            // request with an empty token would match it.
            if (!token.empty() && token == cycle.LatestToken) {
                std::string walletBytes = options_.RewardBytes;
                // Without a wallet, or on a connection the wallet knows no user for, nothing is
                // paid and the success carries the bytes from the options.
                if (const std::optional<std::string> userId =
                        wallet_ != nullptr ? wallet_->UserOf(connectionIndex) : std::nullopt) {
                    const std::string video =
                        "action=" + request.custom_action_id() + " index=" + std::to_string(cycle.Collected);
                    std::string why;
                    const std::optional<Deltas> payment =
                        PaymentOf(request.custom_action_id(), cycle.Collected, why);
                    std::optional<qbx::proto::FromServer> update;
                    if (payment) update = wallet_->ApplyChanges(*userId, *payment);
                    // Reached when the content has no payment or the wallet refuses it. Leaving
                    // the switch here keeps the count and the token as they were, so the same
                    // token can be tried again.
                    if (!update) {
                        if (payment) why = "the wallet cannot apply the content's reward";
                        Note(connectionIndex, "video reward refused " + video + ": " + why);
                        reason = Answer::Failure::UNSPECIFIED;
                        break;
                    }
                    walletBytes = update->SerializeAsString();
                    std::string paid;
                    // This key hides the cycle key only inside the loop; StateLocked below gets
                    // the cycle key again.
                    for (const auto& [key, amount] : *payment) {
                        paid += (paid.empty() ? "" : ",") + key.first + "." + key.second + "+" +
                                std::to_string(amount);
                    }
                    Note(connectionIndex, "video reward paid " + video + " " + paid);
                }
                auto* success = answer.mutable_success();
                // The epoch and index are set before the count goes up, so they name the video
                // just paid, while the state below describes what comes next. With Collected at 1
                // the answer says index 1 and its state is built from 2.
                success->set_cycle_epoch(cycle.Epoch);
                success->set_video_index(cycle.Collected);
                success->set_analytics_ref_id("ads-ref/" + token);
                // The first collected video starts the cycle's time; asking for a token does not.
                if (cycle.Collected == 0) cycle.StartTimestamp = ServerNow();
                cycle.Collected += 1;
                // Moving the token from the latest to the collected ones makes a repeated request
                // end in ALREADY_COLLECTED below, without a second payment.
                cycle.CollectedTokens.push_back(token);
                cycle.LatestToken.clear();
                success->set_qbx_opaque_data(walletBytes);
                *success->mutable_state() = StateLocked(key);
                return answer;
            }
            const bool collected = std::find(cycle.CollectedTokens.begin(), cycle.CollectedTokens.end(),
                                             token) != cycle.CollectedTokens.end();
            reason = collected ? Answer::Failure::ALREADY_COLLECTED : Answer::Failure::INVALID_TOKEN;
            break;
        }
    }
    answer.mutable_failure()->set_reason(*reason);
    *answer.mutable_failure()->mutable_state() = StateLocked(key);
    return answer;
}

}  // namespace CorvaTest
