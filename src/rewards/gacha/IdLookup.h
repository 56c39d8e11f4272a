#pragma once

#include <map>
#include <string>

#include "platform/engine/Object.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {

// The map from identifier (Item::Id) to item of one catalogue collection,
// built from the collection living when Build is called and kept while that
// collection lives. Two items with one identifier fail the build with
// Platform::ArgumentException ("An item with the same key has already been
// added. Key: <id>"), and nothing half built is kept. Main thread.
template <class Collection, class Item>
class IdLookup {
public:
    void Build(Collection* collection) {
        std::map<std::string, Platform::Handle<Item>> built;
        if (collection != nullptr) {
            for (Item* item : collection->template ItemsOf<Item>()) {
                if (!built.try_emplace(item->Id(), item).second) {
                    throw Platform::ArgumentException(
                        "An item with the same key has already been added. Key: " + item->Id());
                }
            }
        }
        idToItem_ = std::move(built);
        builtFrom_ = Platform::Handle<Collection>(collection);
        hasInitialized_ = true;
    }
    // Built, from a collection that still lives.
    [[nodiscard]] bool HasInitialized() const { return hasInitialized_ && builtFrom_.Get() != nullptr; }
    // The item of that identifier; null when the map has none.
    [[nodiscard]] Item* Find(const std::string& id) const {
        auto it = idToItem_.find(id);
        return it == idToItem_.end() ? nullptr : it->second.Get();
    }

private:
    bool hasInitialized_ = false;
    Platform::Handle<Collection> builtFrom_;
    std::map<std::string, Platform::Handle<Item>> idToItem_;
};

}  // namespace Orvex::Gacha
