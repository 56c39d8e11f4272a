#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex::Gacha {

// The per-user "seen" marks of the card-pack slots: whether the player has
// been shown the pack of a slot. Stored as two lists of equal length in the
// user scope (empty domain) under the user id: "hasSeenSlotKeys" (slot
// indexes, unsigned 32-bit) and "hasSeenSlotValues" (booleans), always
// written together and whole. Stored lists of unequal length (a damaged
// save) are cut to the shorter one when read.
//
// Main thread only; reads and writes go through the persistence facade.
class GachaPersistence {
public:
    static constexpr const char* KeysKey = "hasSeenSlotKeys";
    static constexpr const char* ValuesKey = "hasSeenSlotValues";

    // Loads both lists of `userId` (a missing or unreadable value: empty).
    explicit GachaPersistence(std::string userId);

    // The stored mark; false for a slot without one.
    [[nodiscard]] bool HasSeenSlot(std::uint32_t slotIndex) const;
    // Sets the mark (overwrites the slot's entry, or appends one) and writes
    // both lists.
    void SaveSlotHasSeenFirstTime(std::uint32_t slotIndex, bool hasSeenSlot);

    [[nodiscard]] const std::string& UserId() const noexcept { return userId_; }

private:
    std::string userId_;
    std::vector<std::uint32_t> keys_;
    std::vector<bool> values_;
};

}  // namespace Orvex::Gacha
