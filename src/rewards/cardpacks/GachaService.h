#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "rewards/cardpacks/GachaNetworkManager.h"
#include "rewards/cardpacks/GachaPersistence.h"
#include "rewards/cardpacks/GachaSlotsController.h"

namespace Corvalis::Services {
class ServerTimestampConverter;
}

namespace Orvex::Gacha {

// The client's mirror of the player's card-pack slots and the one client of
// the card-pack service: the five requests, the slot table (built from the
// first successful slot list of each session), a local timer per unlocking
// slot and the per-user seen marks. It publishes nothing: the game's
// subclass overrides the four hooks (calling the base first) and publishes
// its own events.
//
// Slot messages (an entry of a successful slot list, the slot of a
// successful unlock, the slot of a successful slot-open or break-lock, a slot
// handed to ReceiveGachaSlotMessage) are applied by their state's case. A
// message for an index outside 1..N of the current table, a message before
// any table exists, and a slot without a state are logged and dropped.
//
// Sessions: each session response sets overwriteGachaSlots and makes a new
// persistence for its user; the next successful slot list then builds a new
// table (the old one, and its timers, are dropped: its pending timers never
// fire). A slot list within a session updates the existing records.
//
// The table is shared: SharedSlotInfo hands out a slot's live record that
// keeps its table alive for as long as the holder keeps it. A dropped table
// stops its timers first, so a record held past its table's end reads the
// last state it was given and never changes again.
//
// Main thread only. Construct is called once, by the dependency-injection
// container; the connection is shared and the converter borrowed (it lives
// for the application).
class GachaService : public Core::SingletonComponent<GachaService> {
public:
    static constexpr const char* VictoryPackGroupName = GachaNetworkManager::VictoryPackGroupName;

    void Construct(std::shared_ptr<Net::VorlinkComm> vorlinkComm,
                   ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter);

    // The running service's slot table; null before its first successful
    // slot list (or with no running service).
    [[nodiscard]] static Orvex::Gacha::GachaSlotsController* GachaSlotsController();
    // This service's table (not the singleton's); null before its first slot list.
    [[nodiscard]] Orvex::Gacha::GachaSlotsController* SlotsController() const noexcept {
        return gachaSlotsController_.get();
    }
    [[nodiscard]] ::Corvalis::Services::ServerTimestampConverter* ServerTimestampConverter() const noexcept {
        return serverTimestampConverter_;
    }

    // The raw reply (the next card-pack carrier) or null. The table changes
    // through the dispatch, not through this reply.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::Gacha>> SendGetSlotsRequest();
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_unlock_response>>
    SendUnlockRequest(std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_open_response>> SendOpenRequest(
        std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_break_lock_response>>
    SendBreakLockRequest(std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::product_chest_open_response>>
    SendProductChestOpenRequest(std::string productId);
    // Sets and stores the slot's seen mark through the current table (none:
    // logged, nothing changes).
    void SetSlotSeen(std::uint32_t slotIndex, bool hasSeenFirstTime);

    [[nodiscard]] GachaNetworkManager* NetworkManager() const noexcept { return gachaNetworkManager_.get(); }

protected:
    // Applies the slot's state exactly as a reply would and gives its pack
    // id; none when the slot was dropped (see the class comment).
    std::optional<std::string> ReceiveGachaSlotMessage(const zr_gacha::proto::chest_slot& chestSlot);

    // The live record of slot `slotIndex`, sharing the table's life; null
    // with no table or for an index outside it.
    [[nodiscard]] std::shared_ptr<GachaSlotInfo> SharedSlotInfo(std::uint32_t slotIndex) const;
    // Drops the table (its timers stop); the next successful slot list builds
    // a new one.
    void DropGachaSlotsController();

    // Hooks; an override calls the base first.
    virtual void OnSlotTimerExpired(std::uint32_t slotIndex);
    virtual void OnGetSlotsResponse(const zr_gacha::proto::chest_slots& chestSlots);
    virtual void OnChestUnlockResponse(
        const zr_gacha::proto::slot_chest_unlock_response& slotChestUnlockResponse);
    virtual void ParseChestOpenResponse(const zr_gacha::proto::chest_open_response& chestOpenResponse,
                                        std::uint64_t messageId, bool isFromSlotChestOpen);

    void OnDestroy() override;

private:
    void OnCreateSession(const vorlink::user_proto::CreateSessionResponse& response);
    // Applies one slot message; false when it was dropped.
    bool UpdateSlot(const zr_gacha::proto::chest_slot& chestSlot, const char* source);

    ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter_ = nullptr;
    std::shared_ptr<Orvex::Gacha::GachaSlotsController> gachaSlotsController_;
    std::unique_ptr<GachaNetworkManager> gachaNetworkManager_;
    std::shared_ptr<GachaPersistence> gachaPersistence_;
    bool overwriteGachaSlots_ = false;
    std::vector<Platform::Subscription> subscriptions_;
};

}  // namespace Orvex::Gacha
