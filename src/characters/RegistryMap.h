#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Corvalis::Characters {

// The process-wide map of one registry kind, in registration order: the
// first item of a key wins; an item whose engine is gone reads as absent.
// Main thread.
template <class Item>
struct RegistryMap {
    std::vector<std::pair<std::string, Platform::Handle<Item>>> entries;

    void Add(const std::string& key, Item* item) {
        for (const auto& entry : entries) {
            if (entry.first == key) return;
        }
        entries.emplace_back(key, Platform::Handle<Item>(item));
    }
    Item* Find(const std::string& key) const {
        for (const auto& entry : entries) {
            if (entry.first == key) return entry.second.Get();
        }
        return nullptr;
    }
    std::vector<Item*> Values() const {
        std::vector<Item*> values;
        for (const auto& entry : entries) {
            if (Item* item = entry.second.Get()) values.push_back(item);
        }
        return values;
    }
};

}  // namespace Corvalis::Characters
