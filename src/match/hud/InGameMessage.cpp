/*
 * Loads the match banners' messages and colour groups from JSON and hands out the shared instances
 * from the data-asset registry. RegisterInGameMessageTypes tells the registry which types to
 * build, ReadData fills each item, and the static accessors then look up collections and fixed
 * items. A lookup that succeeds is kept in a function-local static, so later calls skip the
 * search.
 */
#include "match/hud/InGameMessage.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/assets/DataAssetReading.h"

namespace Corvalis::Match {

namespace {

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;

// The static exists once per T, not per identifier, so each collection type must be asked for with
// one identifier only. A failed search stores an empty handle, and the next call searches again.
template <class T>
T* CachedCollection(const char* identifier) {
    static Platform::Handle<T> cached;
    if (T* kept = cached.Get()) return kept;
    T* found = DataAssetRegistry::FindCollection<T>(identifier);
    cached = Platform::Handle<T>(found);
    return found;
}

}  // namespace

void InGameMessageColorGroup::ReadData(const nlohmann::json& data) {
    // A missing key leaves its colour as it was, which is white on a fresh item.
    if (auto it = data.find("edgeColor"); it != data.end()) {
        edgeColor = Platform::Assets::ReadColor(*it, "edgeColor");
    }
    if (auto it = data.find("messageColor"); it != data.end()) {
        messageColor = Platform::Assets::ReadColor(*it, "messageColor");
    }
    if (auto it = data.find("glowColor"); it != data.end()) {
        glowColor = Platform::Assets::ReadColor(*it, "glowColor");
    }
}

InGameMessageColorGroupCollection* InGameMessageColorGroupCollection::Values() {
    return CachedCollection<InGameMessageColorGroupCollection>(CollectionIdentifier);
}

void InGameMessage::ReadData(const nlohmann::json& data) {
    Platform::Assets::ReadMember(data, "messageText", messageText);
    std::string group;
    Platform::Assets::ReadMember(data, "colorGroup", group);
    // Without a group name the reference stays as it is instead of pointing at an item with an
    // empty identifier.
    if (!group.empty()) colorGroup = InGameMessageColorGroupIndirectReference(group);
    Platform::Assets::ReadMember(data, "duration", duration);
}

InGameMessageCollection* InGameMessage::Values() {
    return CachedCollection<InGameMessageCollection>(InGameMessageCollection::CollectionIdentifier);
}

// Name is pasted into both the accessor and its constant: Foul gives InGameMessage::Foul() reading
// FoulIdentifier. A new message therefore needs both declared in the header under matching names.
#define CORVA_FIXED_MESSAGE(Name)                                                                \
    InGameMessage* InGameMessage::Name() {                                                       \
        static FixedDataAsset<InGameMessage> item(InGameMessageCollection::CollectionIdentifier, \
                                                  Name##Identifier);                             \
        return item.Get();                                                                       \
    }
CORVA_FIXED_MESSAGE(Foul)
CORVA_FIXED_MESSAGE(SetPoint)
CORVA_FIXED_MESSAGE(MatchPoint)
CORVA_FIXED_MESSAGE(SetBreak)
CORVA_FIXED_MESSAGE(SetN)
CORVA_FIXED_MESSAGE(MatchRule)
CORVA_FIXED_MESSAGE(OpponentWins)
CORVA_FIXED_MESSAGE(YouWin)
#undef CORVA_FIXED_MESSAGE

void RegisterInGameMessageTypes() {
    // Later calls return without registering again, and a concurrent caller waits until the first
    // registration is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        DataAssetRegistry::RegisterItemType<InGameMessage>(InGameMessage::TypeName);
        DataAssetRegistry::RegisterCollectionType<InGameMessageCollection>(InGameMessageCollection::TypeName);
        DataAssetRegistry::RegisterItemType<InGameMessageColorGroup>(InGameMessageColorGroup::TypeName);
        DataAssetRegistry::RegisterCollectionType<InGameMessageColorGroupCollection>(
            InGameMessageColorGroupCollection::TypeName);
    });
}

}  // namespace Corvalis::Match
