/*
 * Loads a user's slot marks once, at construction, and answers lookups from memory after that. A
 * save changes the lists in memory first and then writes them out. Position i of the key list and
 * position i of the value list describe the same slot, so both must grow together.
 */
#include "rewards/cardpacks/GachaPersistence.h"

#include <algorithm>
#include <exception>

#include "core/persistence/PersistenceService.h"
#include "platform/log/Log.h"

namespace Orvex::Gacha {

namespace {

using Persistence::PersistenceScope;
using Persistence::PersistenceService;

template <class T>
std::vector<T> ReadList(const char* key, const std::string& userId) {
    try {
        return PersistenceService::Get<std::vector<T>>(key, "", PersistenceScope::User, userId);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[GachaPersistence] Unreadable ") + key + ": " + error.what());
        return {};
    }
}

}  // namespace

GachaPersistence::GachaPersistence(std::string userId)
    : userId_(std::move(userId)),
      keys_(ReadList<std::uint32_t>(KeysKey, userId_)),
      values_(ReadList<bool>(ValuesKey, userId_)) {
    // Keys {1, 2, 3} with values {true, false} give a common length of 2, and slot 3 loses its
    // mark. If either list was unreadable and came back empty, both end up empty.
    const std::size_t common = std::min(keys_.size(), values_.size());
    keys_.resize(common);
    values_.resize(common);
}

bool GachaPersistence::HasSeenSlot(std::uint32_t slotIndex) const {
    const auto found = std::find(keys_.begin(), keys_.end(), slotIndex);
    if (found == keys_.end()) return false;
    return values_[static_cast<std::size_t>(found - keys_.begin())];
}

void GachaPersistence::SaveSlotHasSeenFirstTime(std::uint32_t slotIndex, bool hasSeenSlot) {
    const auto found = std::find(keys_.begin(), keys_.end(), slotIndex);
    if (found == keys_.end()) {
        keys_.push_back(slotIndex);
        values_.push_back(hasSeenSlot);
    } else {
        values_[static_cast<std::size_t>(found - keys_.begin())] = hasSeenSlot;
    }
    PersistenceService::Set(KeysKey, keys_, "", PersistenceScope::User, userId_);
    PersistenceService::Set(ValuesKey, values_, "", PersistenceScope::User, userId_);
}

}  // namespace Orvex::Gacha
