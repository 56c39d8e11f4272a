/*
 * Turns the backend's chest answers into slot updates and reward cards, and drives the windows
 * that show an opening. Slot messages pass through the base class first and are then announced as
 * SlotUpdate events. An opening's answer goes through ParseChestOpenResponse, which leaves its
 * product changes, duplicates, refunded coins and gem cost in the lastGachaPack fields;
 * GetLastGachaRewards builds the cards from them. Those fields hold one opening at a time, so they
 * must be read before the next answer replaces them. The coroutines that go on using the service
 * after a wait hold a handle to notice its destruction.
 */
#include "rewards/cardpacks/CorvaGachaService.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "net/backend/VorlinkComm.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"
#include "qbx.proto/qbx.pb.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "tables/GameTables.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/QbxHelper.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

namespace Orvex::Gacha {

namespace {

namespace brelUser = brelmont::vorlink::user_proto;
namespace proto = zr_gacha::proto;
namespace events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;
// The card builder itself, not the reward screens' seam of the same name.
using CardBuilder = Orvex::Corvalis::RewardCard::RewardCardProvider;

constexpr const char* Tag = "[CorvaGachaService] ";
constexpr const char* CoinProductName = "coin";

// No answer at all counts as a failure, just like an answer with another result.
bool IsSuccess(const std::optional<proto::product_chest_open_response>& answer) {
    return answer && answer->open_response().result() == proto::chest_open_response::success;
}

// The context the connection holds for a received message, as the wallet
// backend takes it: a text, or none.
Qbx::Text ContextText(const Net::MessageContext& context) {
    // The pointer form of any_cast gives null for another type instead of throwing, so both forms
    // can be tried in turn, and a context of any other type ends as none.
    if (const auto* text = std::any_cast<std::string>(&context)) return *text;
    if (const auto* optionalText = std::any_cast<Qbx::Text>(&context)) return *optionalText;
    return std::nullopt;
}

// Replaces the top window of the entry's layer with the entry's window, set
// up through its contract before it enters (the registry's set-up limit).
template <class Contract>
Platform::Task<void> ReplaceTopWithSetUp(const ::Corvalis::UI::Window* entry, std::string entryName,
                                         ::Corvalis::UI::Window::SetUp<Contract> setUp) {
    // The name and the set-up are taken by value, so the coroutine's frame owns them while it
    // runs. An absent entry and an entry without a known class throw different texts, which tells
    // a missing registration from a missing window class.
    if (entry == nullptr) {
        throw Platform::InvalidOperationException("The window registry has no " + entryName + " entry.");
    }
    if (!entry->Type().IsValid()) {
        throw Platform::InvalidOperationException("No window class is known for the registry entry " +
                                                  entryName + " ('" + entry->templateType + "').");
    }
    Platform::Task<void> request = entry->ReplaceTopWithSetUpAsync<Contract>(std::move(setUp));
    co_await request;
}

}  // namespace

// ---- construction and life ------------------------------------------------------

CorvaGachaService* CorvaGachaService::CorvaInstance() {
    // Null both when there is no current service and when the current one is of another class.
    return dynamic_cast<CorvaGachaService*>(
        Orvex::Core::SingletonEngineObjectHelper<GachaService>::Current());
}

bool CorvaGachaService::IsReady() {
    GachaService* instance = Orvex::Core::SingletonEngineObjectHelper<GachaService>::Current();
    // An instance alone is not enough: the service counts as ready only while it has a slot table.
    return instance != nullptr && instance->SlotsController() != nullptr;
}

void CorvaGachaService::Construct(std::shared_ptr<Net::VorlinkComm> vorlinkComm,
                                  ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter,
                                  Qbx::IQbxServiceBackend* qbxServiceBackend) {
    // Copied before the next line moves the parameter into the base; the other way round this
    // member would be null.
    vorlinkComm_ = vorlinkComm;
    GachaService::Construct(std::move(vorlinkComm), serverTimestampConverter);
    qbxServiceBackend_ = qbxServiceBackend;
    lastGachaPackRewardDuplicates_.clear();
    // The callback holds a bare this, so the subscription kept in logout_ must not outlive the
    // service; OnDestroy ends it.
    logout_ = GlobalEventDispatcher::Subscribe<events::Network::OnLogout>(
        [this](const events::Network::OnLogout&) { OnLogout(); });
}

void CorvaGachaService::OnDestroy() {
    // Ended before the base tears down, so that a logout event cannot reach a service that is half
    // destroyed.
    logout_.Reset();
    GachaService::OnDestroy();
}

void CorvaGachaService::OnLogout() { DropGachaSlotsController(); }

// ---- slots -----------------------------------------------------------------------

const GachaPack* CorvaGachaService::GetGachaPackForSlot(const GachaSlotInfo& slot) {
    // Null for a slot without a pack id, so callers must check the result, as
    // CalculateGemsBreakCost does.
    return slot.GachaId ? GachaPacks::GetGachaPackFromID(*slot.GachaId) : nullptr;
}

void CorvaGachaService::PublishSlotUpdateEvent(std::uint32_t slotIndex) {
    // Nothing is announced without an authenticated connection or when the slot has no record. The
    // event shares ownership of the record, so listeners can keep it even after the table lets go
    // of it.
    if (!vorlinkComm_ || !vorlinkComm_->IsAuthenticated()) return;
    std::shared_ptr<GachaSlotInfo> record = SharedSlotInfo(slotIndex);
    if (!record) return;
    GlobalEventDispatcher::Publish(events::Gacha::SlotUpdate(std::move(record)));
}

std::optional<GachaSlotInfo> CorvaGachaService::UpdateGachaSlot(const std::string& updatedSlot) {
    proto::chest_slot slot;
    if (!slot.ParseFromString(updatedSlot)) {
        Platform::Log::Warning(std::string(Tag) + "An updated slot of " + std::to_string(updatedSlot.size()) +
                               " bytes is not a chest_slot; ignored.");
        return std::nullopt;
    }
    // The message must be taken in before the event goes out, because PublishSlotUpdateEvent sends
    // the stored record and not this message. A refused message gives neither an event nor a
    // result.
    if (!ReceiveGachaSlotMessage(slot)) return std::nullopt;
    PublishSlotUpdateEvent(slot.index());
    return SlotsController()->GetGachaSlotInfo(slot.index());
}

void CorvaGachaService::OnSlotTimerExpired(std::uint32_t slotIndex) {
    // The base handles the expiry first, so that the event carries the slot as it stands
    // afterwards.
    GachaService::OnSlotTimerExpired(slotIndex);
    PublishSlotUpdateEvent(slotIndex);
}

void CorvaGachaService::OnGetSlotsResponse(const proto::chest_slots& chestSlots) {
    // The base fills the table from the list; the loop below then adds to each slot what the list
    // itself does not carry, its rewarded-ads acceleration from the configuration.
    GachaService::OnGetSlotsResponse(chestSlots);
    Orvex::Gacha::GachaSlotsController* table = SlotsController();
    if (table == nullptr) return;
    const auto rows =
        Orvex::Configuration::ConfigurationService::Get<::Corvalis::Configuration::RewardedAdsAcceleration>();
    for (const proto::chest_slot& slot : chestSlots.slots()) {
        const std::uint32_t index = slot.index();
        // The base has logged and dropped a slot outside the table.
        if (!table->Contains(index)) continue;
        std::string actionId = AccelerationActionIdFormat;
        // Puts the slot's index where "{0}" stands in the format, so slot 2 looks up the id with
        // "2" in that place. The 3 is the length of "{0}"; the format must contain it, since
        // replace throws when find reports no match.
        actionId.replace(actionId.find("{0}"), 3, std::to_string(index));
        const auto row = rows != nullptr ? rows->Find(actionId) : nullptr;
        // A missing table and a missing row are treated alike. Slots handled earlier in the list
        // keep their acceleration and have had their events; later ones get neither from this
        // loop.
        if (row == nullptr) {
            Platform::Log::Error(std::string(Tag) + "No RewardedAdsAcceleration row \"" + actionId +
                                 "\"; the slot list's handling stops at slot " + std::to_string(index) + ".");
            return;
        }
        // Set before the event is published, so that listeners already find the acceleration. The
        // row's own action id is preferred, and the id used for the lookup stands in when the row
        // has none.
        table->SetSlotRewardedAdsAcceleration(
            index, GachaRewardedAdsAcceleration(row->AccelerationSecs(), row->ActionId().value_or(actionId),
                                                row->MaxAcceleration(), row->SlotIndex()));
        PublishSlotUpdateEvent(index);
    }
}

void CorvaGachaService::OnChestUnlockResponse(
    const proto::slot_chest_unlock_response& slotChestUnlockResponse) {
    // The base sees every result, failures included; only a success that carries a slot leads to
    // an event.
    GachaService::OnChestUnlockResponse(slotChestUnlockResponse);
    if (slotChestUnlockResponse.result() != proto::slot_chest_unlock_response::success) return;
    if (slotChestUnlockResponse.has_slot()) PublishSlotUpdateEvent(slotChestUnlockResponse.slot().index());
}

std::int32_t CorvaGachaService::CalculateGemsBreakCost(float seconds,
                                                       std::int32_t breakUnlockMinutesMultiplier) {
    // One operation per statement: each rounds to single precision, as the
    // price table was made.
    float minutes = std::max(0.0F, seconds) / 60.0F;
    // For 90 seconds and a multiplier of 2, minutes is 1.5 and multiplied is 3, which is then
    // divided by MinutesPerGem. Negative seconds have already been raised to 0 and so cost
    // nothing.
    float multiplied = minutes * static_cast<float>(breakUnlockMinutesMultiplier);
    float gems = multiplied / static_cast<float>(MinutesPerGem);
    // Rounds up, so any fraction of a gem is charged as a whole one.
    return static_cast<std::int32_t>(std::ceil(gems));
}

// A locked slot is priced for the pack's full unlock time and an unlocking one for the time it has
// left. In any other state seconds stays 0, which makes the cost 0, as does a slot whose pack is
// not found.
std::int32_t CorvaGachaService::CalculateGemsBreakCost(const GachaSlotInfo& slot) const {
    const GachaPack* pack = GetGachaPackForSlot(slot);
    if (pack == nullptr) return 0;
    float seconds = 0;
    if (slot.IsLocked()) {
        seconds = pack->UnlockTimeSeconds();
    } else if (slot.IsUnlocking()) {
        seconds = static_cast<float>(slot.GetTimeLeftInSeconds());
    }
    return CalculateGemsBreakCost(seconds, pack->GetBreakUnlockMinutesMultiplier());
}

// ---- match reward ------------------------------------------------------------------

std::optional<std::string> CorvaGachaService::ApplyAwardedSlot(const std::string& gachaSlot) {
    proto::chest_slot slot;
    if (!slot.ParseFromString(gachaSlot)) {
        Platform::Log::Warning(std::string(Tag) + "The match reward's slot (" +
                               std::to_string(gachaSlot.size()) + " bytes) is not a chest_slot; ignored.");
        return std::nullopt;
    }
    // Checked before SetSlotSeen, so an index outside the table changes nothing. Without a table
    // the warning reports a count of 0.
    const Orvex::Gacha::GachaSlotsController* table = SlotsController();
    if (table == nullptr || !table->Contains(slot.index())) {
        Platform::Log::Warning(std::string(Tag) + "The match reward's slot " + std::to_string(slot.index()) +
                               " is outside the slot table (1.." +
                               std::to_string(table ? table->Count() : 0) + "); ignored.");
        return std::nullopt;
    }
    // Marks the slot unseen before the award is taken in. The return value is the pack id that
    // ParseMatchReward stores, or none when the message is refused; unlike UpdateGachaSlot, this
    // method publishes no event itself.
    SetSlotSeen(slot.index(), false);
    return ReceiveGachaSlotMessage(slot);
}

void CorvaGachaService::ParseMatchReward(const brelUser::GachaReward& gachaReward, GachaMatchReward& reward) {
    // Begins as an award with an empty id, overwriting whatever the caller passed in; the cases
    // below fill in the id or change the type.
    reward = GachaMatchReward(GachaMatchRewardType::Awarded, std::string());
    switch (gachaReward.result_case()) {
        // A result member this schema does not know also decodes as not set, and so gives None.
        case brelUser::GachaReward::RESULT_NOT_SET:
            reward.GachaMatchRewardType = GachaMatchRewardType::None;
            break;
        case brelUser::GachaReward::kAwarded:
            // An award whose slot does not decode, lies outside the table or is refused is
            // reported as None, so Awarded goes out only together with a pack id.
            if (std::optional<std::string> gachaId = ApplyAwardedSlot(gachaReward.awarded().gacha_slot())) {
                reward.GachaId = *gachaId;
            } else {
                reward.GachaMatchRewardType = GachaMatchRewardType::None;
            }
            break;
        case brelUser::GachaReward::kNotAwarded:
            // Full slots are kept apart from all other reasons, which count as NotEntitled.
            reward.GachaMatchRewardType = AreSlotsFull(gachaReward.not_awarded().reason())
                                              ? GachaMatchRewardType::NoSlotsAvailable
                                              : GachaMatchRewardType::NotEntitled;
            break;
    }
}

std::shared_ptr<const GachaMatchReward> CorvaGachaService::ParseMatchReward(
    const brelUser::GachaReward& gachaReward) {
    // Filled while still mutable, then handed out as const, so those who share the result cannot
    // change it.
    auto reward = std::make_shared<GachaMatchReward>();
    ParseMatchReward(gachaReward, *reward);
    return reward;
}

// ---- the last opening ----------------------------------------------------------------

void CorvaGachaService::ParseChestOpenResponse(const proto::chest_open_response& chestOpenResponse,
                                               std::uint64_t messageId, bool isFromSlotChestOpen) {
    // The rewards, duplicates and gem cost of the previous opening are cleared before the result
    // is checked, so a failed opening does not leave the earlier cards to be shown again.
    GachaService::ParseChestOpenResponse(chestOpenResponse, messageId, isFromSlotChestOpen);
    lastGachaPackRewards_.reset();
    lastGachaPackRewardDuplicates_.clear();
    lastGachaPackGemCost_ = 0;
    if (chestOpenResponse.result() != proto::chest_open_response::success) return;

    const proto::chest_open_response::success_response& success = chestOpenResponse.success_data();
    brelUser::GachaOpenSuccessDetails details;
    const bool detailsRead = details.ParseFromString(success.details());
    // Published before detailsRead is checked: the slot has changed even when the details cannot
    // be read.
    if (isFromSlotChestOpen && success.has_slot()) PublishSlotUpdateEvent(success.slot().index());
    if (!detailsRead) {
        Platform::Log::Warning(std::string(Tag) + "An opening's details (" +
                               std::to_string(success.details().size()) +
                               " bytes) do not decode; nothing recorded.");
        return;
    }
    // Without wallet bytes there is nothing to record; the rewards stay unset and
    // GetLastGachaRewards gives no cards.
    if (details.qbx_opaque_data().empty()) return;

    AddRefundsToLastGachaPackRewards(refundService_.ParseRefunds(
        std::vector<brelUser::Refund>(details.refunds().begin(), details.refunds().end())));

    // Only a remote wallet backend can take the wallet bytes; with any other, or with none, the
    // rewards stay unset.
    auto* remote = dynamic_cast<Qbx::IQbxServiceRemoteBackend*>(qbxServiceBackend_);
    if (remote == nullptr) return;
    // The connection finds the context by the answer message itself, so the received object is
    // passed and not a copy.
    const Qbx::Text context = ContextText(vorlinkComm_->GetContextForMessage(chestOpenResponse));
    std::optional<Qbx::QbxUpdate> update;
    try {
        update = remote->ReceiveMessage(messageId, details.qbx_opaque_data(), context);
    } catch (const Qbx::QbxMessageParseException& error) {
        Platform::Log::Error(std::string(Tag) + "An opening's wallet bytes: " + error.what());
        return;
    }
    // An update without changes leaves this list empty, and it is still recorded: an empty list
    // means the wallet step succeeded, while an unset one means it was not completed.
    ChangeList changes;
    if (update && update->Changes) {
        for (const auto& change : update->Changes->GetValues(nullptr, nullptr)) changes.push_back(change);
    }
    lastGachaPackRewards_ = std::move(changes);
}

void CorvaGachaService::UpdateLastGachaPackRewards(const ChangeList& valuesChanged, std::int64_t gemCost) {
    // Leaves the duplicates and refunded coins alone; ShowGachaOpenAnimation sets those right
    // afterwards through AddRefundsToLastGachaPackRewards.
    lastGachaPackRewards_ = valuesChanged;
    lastGachaPackGemCost_ = gemCost;
}

void CorvaGachaService::AddRefundsToLastGachaPackRewards(const std::vector<ParsedRefundData>& refunds) {
    // Starts from nothing on each call, so the refunds of two openings do not add up, and an empty
    // list serves to clear both fields.
    lastGachaPackRewardDuplicates_.clear();
    lastGachaPackRewardCoinsRefunded_ = 0;
    for (const ParsedRefundData& refund : refunds) {
        // A refund without a product change, or with a change of 0, gets no card, and its coins
        // are left out of the total as well.
        if (!refund.ProductPropertyValueChange || refund.ProductPropertyValueChange->DeltaValue() == 0)
            continue;
        lastGachaPackRewardDuplicates_.push_back(
            CardBuilder::GetRewardCard(*refund.ProductPropertyValueChange,
                                       GetProductRarityName(refund.Refund), 0, true, refund.RefundCoins));
        // Keeps the sum that GetLastGachaRewards takes off the coin card: refunds of 50 and 30
        // coins make 80.
        lastGachaPackRewardCoinsRefunded_ += refund.RefundCoins;
    }
}

void CorvaGachaService::AddRefundsToLastGachaPackRewards(const Qbx::ContextData& contextData) {
    AddRefundsToLastGachaPackRewards(
        refundService_.ParseRefunds(std::optional<Qbx::ContextData>(contextData)));
}

std::string CorvaGachaService::GetProductRarityName(const brelUser::Refund& refund) const {
    qbx::proto::FromServer from;
    // The rarity is found in steps: the refund's bytes, the first product change in their wallet
    // update, the product, then its ProductsExtension row. A step that finds nothing ends in an
    // empty name, and only a missing row is logged.
    if (!from.ParseFromString(refund.qbx_opaque_data_from()) || !from.has_wallet_update() ||
        from.wallet_update().wallet_product_changes_size() == 0) {
        return std::string();
    }
    const Qbx::ProductPtr product =
        Qbx::QbxHelper::GetProduct(from.wallet_update().wallet_product_changes(0).product_id());
    if (product == nullptr) return std::string();
    const auto extensions =
        Orvex::Configuration::ConfigurationService::Get<::Corvalis::Configuration::ProductsExtension>();
    const auto row = extensions != nullptr ? extensions->Find(product->Name()) : nullptr;
    if (row == nullptr) {
        Platform::Log::Warning(std::string(Tag) + "No ProductsExtension row for the refunded product '" +
                               product->Name() + "'.");
        return std::string();
    }
    return row->Rarity().value_or(std::string());
}

void CorvaGachaService::MergeRefundCards() {
    // Moves changes of a duplicate's product out of the reward list and into the duplicate's card,
    // so the product does not appear a second time as an ordinary card.
    if (!lastGachaPackRewards_) return;
    ChangeList& changes = *lastGachaPackRewards_;
    for (RewardCardData& card : lastGachaPackRewardDuplicates_) {
        // Walks from the back. erase returns the position after the removed element, so the next
        // decrement lands on the one before it and none is skipped. With changes A +1, B +1, A +2
        // and a card for A, the amount grows by 3 and only B remains.
        for (auto change = changes.end(); change != changes.begin();) {
            --change;
            if (*change == nullptr || (*change)->Product() == nullptr ||
                (*change)->Product()->Name() != card.ProductName) {
                continue;
            }
            card.Amount += static_cast<decltype(card.Amount)>((*change)->DeltaValue());
            change = changes.erase(change);
        }
    }
}

GachaOpenPackReward CorvaGachaService::GetLastGachaRewards() {
    // Must come before the cards are built, because it removes the merged changes from the list
    // they are built from.
    MergeRefundCards();
    std::vector<RewardCardData> cards;
    if (lastGachaPackRewards_) {
        cards = CardBuilder::GetRewardCardsFromProductsEarned(
            Qbx::ValueCollection<Qbx::IProductPropertyValueChange>::Of(*lastGachaPackRewards_),
            lastGachaPackGemCost_);
    }
    auto coinCard = std::find_if(cards.begin(), cards.end(), [](const RewardCardData& card) {
        return card.ProductName == CoinProductName;
    });
    // The duplicates' cards carry their own refunded coins, so these are taken off the general
    // coin card: 100 earned coins with 80 refunded leave 20. Without a coin card nothing is
    // subtracted.
    if (coinCard != cards.end()) {
        coinCard->Amount -= static_cast<std::int32_t>(lastGachaPackRewardCoinsRefunded_);
    }
    // Duplicates come after the ordinary cards. They are cleared once handed out, so a later call
    // does not add them again.
    cards.insert(cards.end(), lastGachaPackRewardDuplicates_.begin(), lastGachaPackRewardDuplicates_.end());
    lastGachaPackRewardDuplicates_.clear();
    return GachaOpenPackReward(std::move(cards));
}

// ---- opening flows ---------------------------------------------------------------------

Platform::Task<void> CorvaGachaService::OpenMultipleProductGachaPacks(
    std::vector<std::string> gachaPacksToOpen) {
    if (gachaPacksToOpen.empty()) co_return;
    const Platform::Handle<CorvaGachaService> self(this);
    // Shared with the window's callback, which may outlive this coroutine's frame. The loop at the
    // end yields until the flag is true, so the task lasts until the animation has finished and
    // not just until the window is open. That loop reads only the flag, and so needs no check of
    // self.
    auto finished = std::make_shared<bool>(false);
    // Copied before erase, which destroys the first element. Only this pack is requested here; the
    // remaining ids travel on to the window.
    const std::string gachaPackId = gachaPacksToOpen.front();
    gachaPacksToOpen.erase(gachaPacksToOpen.begin());

    Platform::Task<std::optional<proto::product_chest_open_response>> sent =
        SendProductChestOpenRequest(gachaPackId);
    const std::optional<proto::product_chest_open_response> answer = co_await sent;
    // The service may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;
    if (IsSuccess(answer)) {
        Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
        Platform::Task<void> shown = ShowGachaOpenAnimation(
            gachaPackId, [finished] { *finished = true; }, std::move(gachaPacksToOpen));
        co_await shown;
    } else {
        *finished = true;
        // The flag is already set on this path, so the method ends once the popup's task is done.
        // The remaining packs are not requested.
        Platform::Task<void> popup = ::Corvalis::UI::GenericPopupUtils::EnterGenericErrorPopup();
        co_await popup;
    }
    while (!*finished) co_await Platform::Tasks::Yield();
}

Platform::Task<std::vector<RewardCardData>> CorvaGachaService::GetMergedCardDataFromGachaPacksAsync(
    std::vector<std::string> gachaPacksIds) {
    std::vector<RewardCardData> cards;
    const Platform::Handle<CorvaGachaService> self(this);
    // One request at a time, because the lastGachaPack fields have room for a single opening;
    // parallel requests would overwrite each other's rewards.
    for (const std::string& gachaPackId : gachaPacksIds) {
        Platform::Task<std::optional<proto::product_chest_open_response>> sent =
            SendProductChestOpenRequest(gachaPackId);
        const std::optional<proto::product_chest_open_response> answer = co_await sent;
        // If the service is gone, the cards gathered so far are still returned.
        if (!self) co_return cards;
        // A pack that fails to open is skipped without a popup and the others go on, so the result
        // may hold cards from only some of the packs.
        if (!IsSuccess(answer)) continue;
        // Read directly after the answer, with no wait in between, while the fields still belong
        // to this pack.
        GachaOpenPackReward reward = GetLastGachaRewards();
        cards.insert(cards.end(), std::make_move_iterator(reward.Rewards.begin()),
                     std::make_move_iterator(reward.Rewards.end()));
    }
    co_return cards;
}

Platform::Task<void> CorvaGachaService::ShowGachaOpenAnimation(
    const std::string& gachaPackId, std::function<void()> onAnimationFinish,
    std::vector<std::string> additionalGachaPacks) {
    const GachaPack* pack = GachaPacks::GetGachaPackFromID(gachaPackId);
    const GachaPackVisual* visual = pack != nullptr ? pack->GetGachaPackVisual() : nullptr;
    // Without a visual no window can be shown, and onAnimationFinish is then not called. The
    // exception is what tells the caller, who would otherwise wait for that callback.
    if (visual == nullptr) {
        const std::string what = pack == nullptr ? "No card pack has the id '" + gachaPackId + "'."
                                                 : "The card pack '" + gachaPackId + "' has no visual set.";
        Platform::Log::Error(std::string(Tag) + what + " No opening window can be shown.");
        throw Platform::InvalidOperationException(what);
    }
    Platform::Task<void> shown =
        ShowGachaOpenAnimation(visual, std::move(onAnimationFinish), std::move(additionalGachaPacks));
    co_await shown;
}

Platform::Task<void> CorvaGachaService::ShowGachaOpenAnimation(
    const GachaPackVisual* gachaPackVisual, std::function<void()> onAnimationFinish,
    std::vector<std::string> additionalGachaPacks) {
    if (gachaPackVisual == nullptr) throw Platform::ArgumentNullException("gachaPackVisual");
    const Platform::Handle<CorvaGachaService> self(this);
    ::Corvalis::UI::Window::SetUp<IGachaOpenPackWindow> setUp =
        [self, gachaPackVisual, onAnimationFinish = std::move(onAnimationFinish),
         additionalGachaPacks = std::move(additionalGachaPacks)](IGachaOpenPackWindow* window) {
            // This runs when the window is set up, not when the method is called, so the service
            // is checked again through the handle.
            if (!self) throw Platform::InvalidOperationException("The card-pack service is gone.");
            if (window == nullptr) throw Platform::ArgumentNullException("window");
            // The cards are taken only at this point, so the lastGachaPack fields must stay as the
            // opening left them until the window's set-up has run.
            return window->SetupAsync(gachaPackVisual, self->GetLastGachaRewards(), onAnimationFinish,
                                      additionalGachaPacks);
        };
    Platform::Task<void> opened = ReplaceTopWithSetUp<IGachaOpenPackWindow>(
        ::Corvalis::UI::Window::GachaOpenPack(), "GachaOpenPack", setUp);
    co_await opened;
}

Platform::Task<void> CorvaGachaService::ShowGachaOpenAnimation(
    const ChangeList& productChanges, const std::optional<Qbx::ContextData>& contextData,
    const GachaPackVisual* gachaVisual, std::int64_t gemCost, std::function<void()> onAnimationFinish) {
    // This overload is a plain function, not a coroutine: the fields are filled during the call,
    // before a task is returned, so productChanges and contextData need to live no longer than the
    // call.
    UpdateLastGachaPackRewards(productChanges, gemCost);
    // Without context data there are no refunds: the duplicates and refunded
    // coins of an earlier opening must not reach this one's cards.
    if (contextData) {
        AddRefundsToLastGachaPackRewards(*contextData);
    } else {
        AddRefundsToLastGachaPackRewards(std::vector<ParsedRefundData>{});
    }
    return ShowGachaOpenAnimation(gachaVisual, std::move(onAnimationFinish), std::vector<std::string>{});
}

Platform::Task<void> CorvaGachaService::OpenGachaPremiumPackPopup(const GachaPackPremium& gachaPack) {
    // Only the address goes into the set-up, so the caller must keep gachaPack alive until the
    // popup has been set up.
    const GachaPackPremium* pack = &gachaPack;
    ::Corvalis::UI::Window::SetUp<IGachaPremiumPackPopup> setUp = [pack](IGachaPremiumPackPopup* popup) {
        if (popup == nullptr) throw Platform::ArgumentNullException("popup");
        return popup->SetupAsync(*pack);
    };
    return ReplaceTopWithSetUp<IGachaPremiumPackPopup>(::Corvalis::UI::Window::GachaPremiumPackPopup(),
                                                       "GachaPremiumPackPopup", std::move(setUp));
}

Platform::Task<Platform::Handle<Platform::GameObject>> CorvaGachaService::InstantiatePackTemplate(
    std::string reference, Platform::GameObject* parent) {
    // The reference text is taken by value, so it lives in this coroutine's frame until the model
    // has been made.
    Platform::Task<Platform::Handle<Platform::GameObject>> made =
        Orvex::AddressedAssets::ZQAddressedAssets::InstantiateAsync(reference, parent, false, true).GetTask();
    const Platform::Handle<Platform::GameObject> model = co_await made;
    co_return model;
}

}  // namespace Orvex::Gacha
