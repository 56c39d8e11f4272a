/*
 * Plays the server side of chest slots, product pack opens and the prize road for tests. Serve
 * registers handlers that parse the opaque bytes inside a carrier message, pass the request to
 * AnswerGacha or AnswerPrizeRoad, and wrap the result in a carrier of the same type. Both record
 * the request first, then let an installed script answer, and otherwise apply the built-in rules
 * to slots_, claimed_ and points_. Product opens also go through the wallet given to
 * ServeProductOpens. mutex_ guards the shared state, so a test can inspect or change it between
 * answers.
 */
#include "support/TestBackendRewards.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"

namespace CorvaTest {

namespace user = vorlink::user_proto;
namespace gacha = zr_gacha::proto;
namespace road = zr_prize_road::proto;
namespace ext = brelmont::vorlink::user_proto;
namespace wallet = qbx::proto;

// One side of a refund: a wallet update of one value.
std::string RefundSide(const TestBackendWallet::Key& key, std::int64_t delta) {
    // The delta is signed: a duplicate gives its item side as minus the count and its coin side as
    // plus the coins.
    wallet::FromServer side;
    auto* change = side.mutable_wallet_update()->add_wallet_product_changes();
    change->set_product_id(key.first);
    auto* property = change->add_changes();
    property->set_property_id(key.second);
    property->set_delta(delta);
    return side.SerializeAsString();
}

// Slot indexes and tiers count from 1 in messages but from 0 in slots_ and claimed_, so lookups
// subtract 1: slot 1 is slots_[0].
TestBackendRewards::TestBackendRewards(Options options) : options_(std::move(options)) {
    for (std::uint32_t i = 1; i <= options_.SlotCount; ++i) {
        gacha::chest_slot slot;
        slot.set_index(i);
        slot.mutable_state()->mutable_free();
        slots_.push_back(slot);
    }
    claimed_.assign(options_.Tiers, false);
    points_ = options_.Points;
}

// The answer carries the new total, not the increment: 40 points plus 10 gives 50. Its road id is
// the one last stored by AnswerPrizeRoad, so a client should have fetched the road first.
std::string TestBackendRewards::AddPrizeRoadPoints(std::uint32_t points) {
    std::lock_guard lock(mutex_);
    points_ += points;
    road::FromServer answer;
    auto* success = answer.mutable_add_points_response()->mutable_success();
    success->set_prize_road_id(prizeRoadId_);
    success->set_points(points_);
    return answer.SerializeAsString();
}

std::uint32_t TestBackendRewards::PrizeRoadPoints() const {
    std::lock_guard lock(mutex_);
    return points_;
}

// The offset shifts the server clock against the local one and is rounded to whole seconds, halves
// away from zero: 1.5 becomes 2 and -1.5 becomes -2.
std::uint64_t TestBackendRewards::ServerNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(now).count() +
        static_cast<std::int64_t>(std::llround(options_.ServerClockOffsetSeconds)));
}

// The handlers capture this, so the object must outlive their use by the backend. Bytes that do
// not parse throw instead of producing an answer.
void TestBackendRewards::Serve(TestBackend& backend) {
    backend.On<user::Gacha>([this](const user::Gacha& carrier, BackendExchange& exchange) {
        gacha::client_request request;
        if (!request.ParseFromString(carrier.gacha_opaque_data()))
            throw std::runtime_error("bad client_request");
        // Decided before AnswerGacha runs, so a withheld request gets no reply and changes neither
        // slots nor wallet.
        if (WithholdsAnswer(request)) return;
        user::Gacha answer;
        answer.set_gacha_opaque_data(AnswerGacha(request, exchange.Connection().Index()).SerializeAsString());
        exchange.Reply(answer);
    });
    backend.On<user::PrizeRoad>([this](const user::PrizeRoad& carrier, BackendExchange& exchange) {
        road::FromClient request;
        if (!request.ParseFromString(carrier.prize_road_opaque_data()))
            throw std::runtime_error("bad FromClient");
        user::PrizeRoad answer;
        answer.set_prize_road_opaque_data(AnswerPrizeRoad(request).SerializeAsString());
        exchange.Reply(answer);
    });
}

// Puts a locked chest into the slot, replacing whatever state it had. The index starts at 1; 0
// wraps to a huge position, and at() throws for it as for one past the last slot.
void TestBackendRewards::AwardPack(std::uint32_t index, const std::string& chestId) {
    std::lock_guard lock(mutex_);
    slots_.at(index - 1).mutable_state()->mutable_locked()->set_chest_id(chestId);
}

// Returns a copy taken under the lock, so later requests do not alter what the caller holds.
gacha::chest_slots TestBackendRewards::Slots() const {
    std::lock_guard lock(mutex_);
    gacha::chest_slots slots;
    slots.set_group("victory");
    for (const auto& slot : slots_) *slots.add_slots() = slot;
    return slots;
}

std::vector<gacha::client_request> TestBackendRewards::GachaRequests() const {
    std::lock_guard lock(mutex_);
    return gachaRequests_;
}

std::vector<road::FromClient> TestBackendRewards::PrizeRoadRequests() const {
    std::lock_guard lock(mutex_);
    return prizeRoadRequests_;
}

// An empty function turns withholding off again. The predicate runs while mutex_ is held.
void TestBackendRewards::WithholdGachaAnswers(std::function<bool(const gacha::client_request&)> withhold) {
    std::lock_guard lock(mutex_);
    gachaWithhold_ = std::move(withhold);
}

// Records the request only when withholding it. The others are recorded by AnswerGacha, so each
// parsed request enters gachaRequests_ once.
bool TestBackendRewards::WithholdsAnswer(const gacha::client_request& request) {
    std::lock_guard lock(mutex_);
    if (!gachaWithhold_ || !gachaWithhold_(request)) return false;
    gachaRequests_.push_back(request);
    return true;
}

// Keeps a pointer to the wallet, which must therefore outlive its use here. The openings replace
// the earlier set and are looked up by product id.
void TestBackendRewards::ServeProductOpens(TestBackendWallet& wallet,
                                           std::map<std::string, PackOpening> openings) {
    std::lock_guard lock(mutex_);
    wallet_ = &wallet;
    openings_ = std::move(openings);
}

// Runs with mutex_ already held by AnswerGacha and needs wallet_ to be set. An unknown product or
// a connection without a user ends in an error before the wallet is touched.
void TestBackendRewards::AnswerProductOpen(const std::string& productId, int connectionIndex,
                                           gacha::chest_open_response& answer) {
    const auto opening = openings_.find(productId);
    const std::optional<std::string> userId = wallet_->UserOf(connectionIndex);
    if (opening == openings_.end() || !userId) {
        answer.set_result(gacha::chest_open_response::error);
        return;
    }
    // The pack itself is paid for first, as a change of -1, so the same wallet update removes it
    // and adds its contents.
    std::vector<std::pair<TestBackendWallet::Key, std::int64_t>> deltas{{{productId, "amount"}, -1}};
    deltas.insert(deltas.end(), opening->second.Gives.begin(), opening->second.Gives.end());
    ext::GachaOpenSuccessDetails details;
    std::vector<google::protobuf::Any> context;
    // Gives includes the duplicates' items only if the test put them there; this loop takes Count
    // of the item back and adds the coins. Each duplicate keeps its own refund entry, in the
    // details and in the context, even where the wallet changes are merged below.
    for (const PackOpening::Duplicate& duplicate : opening->second.Duplicates) {
        deltas.push_back({duplicate.Item, -duplicate.Count});
        deltas.push_back({{"coin", "amount"}, duplicate.Coins});
        ext::Refund* refund = details.add_refunds();
        refund->set_qbx_opaque_data_from(RefundSide(duplicate.Item, -duplicate.Count));
        refund->set_qbx_opaque_data_to(RefundSide({"coin", "amount"}, duplicate.Coins));
        context.emplace_back().PackFrom(*refund);
    }
    // One change per value, in the order each value first changes.
    std::vector<std::pair<TestBackendWallet::Key, std::int64_t>> merged;
    // With a pack giving 3 of an item, of which 1 is a duplicate worth 50 coins, the deltas -1
    // pack, +3 item, -1 item, +50 coins become -1 pack, +2 item, +50 coins. The linear search
    // keeps first-seen order, which a map sorted by key would lose.
    for (const auto& [key, delta] : deltas) {
        auto same =
            std::find_if(merged.begin(), merged.end(), [&](const auto& entry) { return entry.first == key; });
        if (same != merged.end()) {
            same->second += delta;
        } else {
            merged.emplace_back(key, delta);
        }
    }
    // The context has to be set before ApplyChanges, since it is meant for the update that call
    // makes.
    wallet_->SetNextContext(std::move(context));
    const std::optional<wallet::FromServer> update = wallet_->ApplyChanges(*userId, merged);
    if (!update) {
        // No update was made, so the context is emptied to keep these refunds from going out with
        // a later one.
        wallet_->SetNextContext({});
        answer.set_result(gacha::chest_open_response::insufficient_funds);
        return;
    }
    // The details hold the serialized wallet update next to the refunds, so the client gets both
    // in the one open response.
    details.set_qbx_opaque_data(update->SerializeAsString());
    answer.mutable_success_data()->set_details(details.SerializeAsString());
}

gacha::server_response TestBackendRewards::AnswerGacha(const gacha::client_request& request,
                                                       int connectionIndex) {
    // One time reading serves the whole request, so a timestamp set and a timestamp compared use
    // the same clock value.
    const std::uint64_t now = ServerNow();
    std::lock_guard lock(mutex_);
    gachaRequests_.push_back(request);
    // A script that returns no value falls through to the built-in rules. One that answers skips
    // them, so slots and wallet stay as they were.
    if (gachaScript_) {
        if (std::optional<gacha::server_response> scripted = gachaScript_(request)) return *scripted;
    }
    gacha::server_response response;
    // Maps a message index to its slot, or to null when it is 0 or past the end; the cases below
    // check for null.
    auto slotAt = [&](std::uint32_t index) -> gacha::chest_slot* {
        return index >= 1 && index <= slots_.size() ? &slots_[index - 1] : nullptr;
    };
    switch (request.request_case()) {
        case gacha::client_request::kGetSlotsRequestData: {
            auto* answer = response.mutable_get_slots_response_data();
            if (request.get_slots_request_data().group() != "victory") {
                answer->set_result(gacha::get_slots_response::invalid_group);
                break;
            }
            answer->mutable_slots()->set_group("victory");
            for (const auto& slot : slots_) *answer->mutable_slots()->add_slots() = slot;
            break;
        }
        case gacha::client_request::kSlotChestUnlockRequestData: {
            auto* answer = response.mutable_slot_chest_unlock_response_data();
            gacha::chest_slot* slot = slotAt(request.slot_chest_unlock_request_data().index());
            bool busy = false;
            // A slot stays in the unlocking state until it is opened, even after its timestamp has
            // passed, so it goes on blocking other unlocks until then.
            for (const auto& other : slots_) busy = busy || other.state().has_unlocking();
            if (slot == nullptr || !slot->state().has_locked()) {
                answer->set_result(gacha::slot_chest_unlock_response::error);
            } else if (busy) {
                answer->set_result(gacha::slot_chest_unlock_response::another_unlock_in_progress);
            } else {
                // Copied first, because switching the state to unlocking discards the locked
                // message that holds the id.
                const std::string chest = slot->state().locked().chest_id();
                auto* unlocking = slot->mutable_state()->mutable_unlocking();
                unlocking->set_chest_id(chest);
                unlocking->set_unlock_timestamp(now + options_.UnlockSeconds);
            }
            // The slot is sent back on refusals too, so the client can correct its view. Only an
            // index out of range leaves it out.
            if (slot != nullptr) *answer->mutable_slot() = *slot;
            break;
        }
        case gacha::client_request::kSlotChestOpenRequestData: {
            auto* open = response.mutable_slot_chest_open_response_data()->mutable_open_response();
            gacha::chest_slot* slot = slotAt(request.slot_chest_open_request_data().index());
            // An unlocking chest is ready from its timestamp on. Unlocked at 1000 with
            // UnlockSeconds 30, it is refused at 1029 and opens at 1030.
            const bool ready =
                slot != nullptr &&
                (slot->state().has_unlocked() ||
                 (slot->state().has_unlocking() && slot->state().unlocking().unlock_timestamp() <= now));
            if (!ready) {
                open->set_result(gacha::chest_open_response::slot_is_locked);
                break;
            }
            // Freed before it is copied into the answer, so the client receives the emptied slot,
            // and a second open is refused as locked.
            slot->mutable_state()->mutable_free();
            *open->mutable_success_data()->mutable_slot() = *slot;
            break;
        }
        // Breaking a lock is always refused here, whatever the slot holds; a test that needs
        // another outcome installs a script.
        case gacha::client_request::kSlotChestBreakLockRequestData:
            response.mutable_slot_chest_break_lock_response_data()->mutable_open_response()->set_result(
                gacha::chest_open_response::insufficient_funds);
            break;
        case gacha::client_request::kProductChestOpenRequestData: {
            auto* open = response.mutable_product_chest_open_response_data()->mutable_open_response();
            // Without a wallet the open still succeeds, with success data that is present but
            // empty.
            if (wallet_ == nullptr) {
                open->mutable_success_data();
                break;
            }
            AnswerProductOpen(request.product_chest_open_request_data().product_id(), connectionIndex, *open);
            break;
        }
        case gacha::client_request::REQUEST_NOT_SET:
            break;
    }
    return response;
}

road::FromServer TestBackendRewards::AnswerPrizeRoad(const road::FromClient& request) {
    const std::uint64_t now = ServerNow();
    std::lock_guard lock(mutex_);
    prizeRoadRequests_.push_back(request);
    if (prizeRoadScript_) {
        if (std::optional<road::FromServer> scripted = prizeRoadScript_(request)) return *scripted;
    }
    road::FromServer response;
    if (request.has_get_prize_road_request()) {
        auto* success = response.mutable_get_prize_road_response()->mutable_success();
        // Remembered for AddPrizeRoadPoints, which has no request to take an id from. A scripted
        // answer returns earlier and leaves it unchanged.
        prizeRoadId_ = request.get_prize_road_request().prize_road_id();
        success->set_prize_road_id(prizeRoadId_);
        success->set_start_timestamp(now + options_.StartTimestampFromNow);
        success->set_points(points_);
        // Tiers listed last to first: the client places them by number.
        for (std::uint32_t tier = options_.Tiers; tier >= 1; --tier) {
            auto* prize = success->add_prizes();
            prize->set_tier(tier);
            prize->set_claimed(claimed_[tier - 1]);
        }
    } else if (request.has_claim_prize_request()) {
        const auto& claim = request.claim_prize_request();
        auto* answer = response.mutable_claim_prize_response();
        const std::uint32_t tier = claim.tier();
        // Checked before claimed_ is indexed. The first claim of a tier in range succeeds whatever
        // points_ is; later ones report it as already claimed.
        if (tier < 1 || tier > claimed_.size()) {
            answer->mutable_failure()->set_reason(road::ClaimPrizeResponse::Failure::NO_PRIZE);
        } else if (claimed_[tier - 1]) {
            auto* failure = answer->mutable_failure();
            failure->set_reason(road::ClaimPrizeResponse::Failure::ALREADY_CLAIMED);
            failure->mutable_updated_prize()->set_tier(tier);
            failure->mutable_updated_prize()->set_claimed(true);
        } else {
            claimed_[tier - 1] = true;
            auto* success = answer->mutable_success();
            success->set_prize_road_id(claim.prize_road_id());
            success->mutable_updated_prize()->set_tier(tier);
            success->mutable_updated_prize()->set_claimed(true);
            success->set_details(options_.ClaimDetails);
        }
    }
    return response;
}

// Replaces the previous script; an empty one brings back the built-in answers. It is called with
// mutex_ held, after the request is recorded.
void TestBackendRewards::ScriptGacha(GachaScript script) {
    std::lock_guard lock(mutex_);
    gachaScript_ = std::move(script);
}

void TestBackendRewards::ScriptPrizeRoad(PrizeRoadScript script) {
    std::lock_guard lock(mutex_);
    prizeRoadScript_ = std::move(script);
}

// Sends a message no request asked for. It leaves slots_ alone, so a test wanting later answers to
// agree must change the slots itself.
void TestBackendRewards::PushGacha(BackendConnection& connection, const gacha::server_response& message) {
    user::Gacha carrier;
    carrier.set_gacha_opaque_data(message.SerializeAsString());
    connection.Push(carrier);
}

// Daily deals have no handler or state here; the message goes out exactly as the test built it.
void TestBackendRewards::PushDailyDeals(BackendConnection& connection,
                                        const zr_daily_deals::proto::FromServer& message) {
    user::DailyDeals carrier;
    carrier.set_daily_deals_opaque_data(message.SerializeAsString());
    connection.Push(carrier);
}

}  // namespace CorvaTest
