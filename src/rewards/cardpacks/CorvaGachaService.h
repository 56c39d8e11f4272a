#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "platform/tasks/Task.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/cardpacks/GachaWindowSeams.h"
#include "rewards/cardpacks/RefundService.h"
#include "services/game/GameServiceSeams.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/QbxResults.h"

namespace Platform {
class GameObject;
}
namespace Orvex::Qbx {
class IQbxServiceBackend;
}

namespace Orvex::Gacha {

class GachaPack;

// The game's card-pack service: the slot service (GachaService) with what
// the game needs around it.
//
// - Slot events: Gacha.SlotUpdate (the slot's live record) after a slot list
//   (each slot, in the list's order, once its rewarded-ad speed-up settings
//   are set from the RewardedAdsAcceleration row
//   "gacha_acceleration_slot_{index}"), a successful unlock, a successful
//   slot open or break-lock, an expired unlock timer and UpdateGachaSlot;
//   only while the connection is authenticated and a slot table exists.
//   Logout drops the table: IsReady is false and no event goes out until the
//   next slot list.
// - The card-pack part of a bot-match reward (ParseMatchReward).
// - The last opening: every open answer the card-pack listener receives
//   (slot open, break-lock, product open) clears it; a successful one with
//   wallet bytes hands those to the remote wallet backend (with the answer's
//   message id and context) and records the wallet changes, and its refunds
//   become duplicate cards. GetLastGachaRewards turns the record into the
//   opening's cards.
// - The opening flows that are not tied to one slot, the opening window and
//   premium popup (opened through their registry entries, set up through
//   IGachaOpenPackWindow / IGachaPremiumPackPopup), the break-lock price and
//   pack models.
//
// Order the flows rely on: the card-pack listener is registered when the
// service is constructed, before any request, so the connection hands it
// every answer before it completes the request awaiting the same answer
// (both calls are queued on the main thread in listener-table order). A
// flow that awaits a request therefore reads an opening record that already
// holds that answer. One record exists: openings never overlap, since every
// flow opens one pack at a time and waits for its answer.
//
// Outside bytes (slots of match rewards and speed-up answers, refund blobs)
// are parsed, never trusted: bytes that do not parse and slot indexes outside
// the current table are logged and ignored.
//
// One instance, the card-pack singleton, made by the game installer; main
// thread only. The connection is shared, the converter and the wallet
// backend borrowed (they live for the application).
class CorvaGachaService final : public GachaService,
                                public ICorvaGachaService,
                                public ::Corvalis::Services::ICardPackRewardParser {
public:
    using ChangeList = std::vector<Qbx::ValuePtr<Qbx::IProductPropertyValueChange>>;

    // Every started 10 minutes of multiplied unlock time costs one gem.
    static constexpr std::int32_t MinutesPerGem = 10;
    // The row key of a slot's rewarded-ad speed-up; {0} is the slot index.
    static constexpr const char* AccelerationActionIdFormat = "gacha_acceleration_slot_{0}";

    // The singleton when it is of this class (never creates one).
    [[nodiscard]] static CorvaGachaService* CorvaInstance();
    // The singleton exists and holds a slot table.
    [[nodiscard]] static bool IsReady();

    // Called once by the installer: the base's construction, then the wallet
    // backend and the logout subscription.
    void Construct(std::shared_ptr<Net::VorlinkComm> vorlinkComm,
                   ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter,
                   Qbx::IQbxServiceBackend* qbxServiceBackend);

    [[nodiscard]] Orvex::Gacha::RefundService& GetRefundService() noexcept { return refundService_; }
    void SetRefundService(Orvex::Gacha::RefundService refundService) noexcept {
        refundService_ = refundService;
    }

    // ---- slots ----------------------------------------------------------------
    // The pack a slot holds; null for a free slot or an unknown identifier.
    [[nodiscard]] static const GachaPack* GetGachaPackForSlot(const GachaSlotInfo& slot);
    void PublishSlotUpdateEvent(std::uint32_t slotIndex);
    // Applies a serialized chest_slot that another service delivered (the
    // rewarded-ad speed-up's updated slot) and publishes its slot event; the
    // slot as it is now. None (logged, nothing changed) for bytes that are not
    // a chest_slot or a slot the table cannot take.
    std::optional<GachaSlotInfo> UpdateGachaSlot(const std::string& updatedSlot);
    [[nodiscard]] static bool AreSlotsFull(
        brelmont::vorlink::user_proto::GachaReward::NotAwarded::Reason reason) {
        return reason == brelmont::vorlink::user_proto::GachaReward::NotAwarded::NO_SLOTS_AVAILABLE;
    }
    // The gem price of opening the slot's pack at once: the whole unlock
    // time of a locked slot, the time left of an unlocking one, 0 for other
    // states and for a pack the catalogue does not know.
    [[nodiscard]] std::int32_t CalculateGemsBreakCost(const GachaSlotInfo& slot) const;
    // ceil(max(0, seconds) / 60 * multiplier / MinutesPerGem), every step in
    // single precision in this order.
    [[nodiscard]] static std::int32_t CalculateGemsBreakCost(float seconds,
                                                             std::int32_t breakUnlockMinutesMultiplier);

    // ---- match reward -----------------------------------------------------------
    // The card-pack part of a bot-match reward: no case -> None; awarded ->
    // the slot is marked unseen, then applied, and its pack kept (a slot that
    // does not parse or lies outside the table is logged and gives None);
    // not awarded -> NoSlotsAvailable or NotEntitled. Publishes no slot event.
    void ParseMatchReward(const brelmont::vorlink::user_proto::GachaReward& gachaReward,
                          GachaMatchReward& reward);
    // ICardPackRewardParser: the same, as a new record.
    [[nodiscard]] std::shared_ptr<const GachaMatchReward> ParseMatchReward(
        const brelmont::vorlink::user_proto::GachaReward& gachaReward) override;

    // ---- the last opening -------------------------------------------------------
    void ParseChestOpenResponse(const zr_gacha::proto::chest_open_response& chestOpenResponse,
                                std::uint64_t messageId, bool isFromSlotChestOpen) override;
    void UpdateLastGachaPackRewards(const ChangeList& valuesChanged, std::int64_t gemCost);
    void UpdateLastGachaPackGemCost(std::int64_t gemCost) noexcept { lastGachaPackGemCost_ = gemCost; }
    // Makes the duplicate cards (replacing earlier ones) and their coin total.
    void AddRefundsToLastGachaPackRewards(const std::vector<ParsedRefundData>& refunds);
    void AddRefundsToLastGachaPackRewards(const Qbx::ContextData& contextData);
    // The rarity of the refund's from-side product; empty when it cannot be read.
    [[nodiscard]] std::string GetProductRarityName(const brelmont::vorlink::user_proto::Refund& refund) const;
    // Each duplicate card absorbs, and removes from the recorded changes,
    // every change of its product.
    void MergeRefundCards();
    // The opening's cards (coin, gem, other products, then the duplicates);
    // hands the duplicate cards out once. No recorded changes: the duplicate
    // cards only.
    [[nodiscard]] GachaOpenPackReward GetLastGachaRewards();

    [[nodiscard]] const std::optional<ChangeList>& LastGachaPackRewards() const noexcept {
        return lastGachaPackRewards_;
    }
    [[nodiscard]] const std::vector<RewardCardData>& LastGachaPackRewardDuplicates() const noexcept {
        return lastGachaPackRewardDuplicates_;
    }
    [[nodiscard]] std::int64_t LastGachaPackRewardCoinsRefunded() const noexcept {
        return lastGachaPackRewardCoinsRefunded_;
    }
    [[nodiscard]] std::int64_t LastGachaPackGemCost() const noexcept { return lastGachaPackGemCost_; }

    // ---- opening flows (tasks complete on the main thread) ------------------------
    // Opens the first pack (one product-open request); on success publishes
    // "currency_updater" and shows the opening window with the remaining
    // identifiers, which the window opens itself; otherwise the generic error
    // popup. Completes once the player has left the window (or at once for an
    // empty list).
    [[nodiscard]] Platform::Task<void> OpenMultipleProductGachaPacks(
        std::vector<std::string> gachaPacksToOpen) override;
    // One product-open request per pack, in order; the cards of each
    // successful opening one pack after the other (failed answers skipped).
    [[nodiscard]] Platform::Task<std::vector<RewardCardData>> GetMergedCardDataFromGachaPacksAsync(
        std::vector<std::string> gachaPacksIds) override;
    // The opening window for the pack's visual set (InvalidOperationException
    // for a pack the catalogue does not know or one without a visual set).
    [[nodiscard]] Platform::Task<void> ShowGachaOpenAnimation(const std::string& gachaPackId,
                                                              std::function<void()> onAnimationFinish,
                                                              std::vector<std::string> additionalGachaPacks);
    // Replaces the top of the opening window's layer with it, set up with the
    // visual set and GetLastGachaRewards(); completes when it has entered.
    [[nodiscard]] Platform::Task<void> ShowGachaOpenAnimation(const GachaPackVisual* gachaPackVisual,
                                                              std::function<void()> onAnimationFinish,
                                                              std::vector<std::string> additionalGachaPacks);
    // An ad reward that gave a pack: records the given changes and gem cost
    // as the last opening, with the refunds among `contextData` as duplicate
    // cards (none given: no duplicates and no refunded coins), then the
    // visual-set form without additional packs.
    [[nodiscard]] Platform::Task<void> ShowGachaOpenAnimation(
        const ChangeList& productChanges, const std::optional<Qbx::ContextData>& contextData,
        const GachaPackVisual* gachaVisual, std::int64_t gemCost, std::function<void()> onAnimationFinish);
    // Replaces the top of the premium popup's layer with it, set up with the pack.
    [[nodiscard]] Platform::Task<void> OpenGachaPremiumPackPopup(const GachaPackPremium& gachaPack);
    // Builds the pack model of the asset-addressing key under `parent` (its
    // load tracked with the node) and yields it.
    [[nodiscard]] Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackTemplate(
        std::string reference, Platform::GameObject* parent) override;

protected:
    void OnSlotTimerExpired(std::uint32_t slotIndex) override;
    void OnGetSlotsResponse(const zr_gacha::proto::chest_slots& chestSlots) override;
    void OnChestUnlockResponse(
        const zr_gacha::proto::slot_chest_unlock_response& slotChestUnlockResponse) override;
    void OnDestroy() override;

private:
    void OnLogout();
    // Marks and applies a won slot; its pack, or none when it was dropped.
    std::optional<std::string> ApplyAwardedSlot(const std::string& gachaSlot);

    Orvex::Gacha::RefundService refundService_;
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    Qbx::IQbxServiceBackend* qbxServiceBackend_ = nullptr;
    std::optional<ChangeList> lastGachaPackRewards_;
    std::vector<RewardCardData> lastGachaPackRewardDuplicates_;
    std::int64_t lastGachaPackRewardCoinsRefunded_ = 0;
    std::int64_t lastGachaPackGemCost_ = 0;
    Platform::Subscription logout_;
};

}  // namespace Orvex::Gacha
