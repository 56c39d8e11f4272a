#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace Orvex::UI {

// Marks an interface element with an automation tag, so that a test driver
// can find every live element that carries a tag. Each component is in the
// registry of its tag type from its creation (Awake) to its destruction,
// under the identity of its tag (an engine object: the tag's InstanceId).
// The game itself never queries the registry. Main thread only.
template <class TagType>
class BaseTagComponent : public Platform::Component {
    static_assert(std::is_base_of_v<Platform::Object, TagType>, "tags are engine objects");

public:
    // The element's tag, set in the object template; may be absent.
    Platform::Handle<TagType> automationTag;

    [[nodiscard]] TagType* Tag() const noexcept { return automationTag.Get(); }
    // Leaves the registry, takes the new tag and enters the registry again
    // at the end of the new tag's list (an absent tag leaves it out).
    void SetTag(TagType* tag) {
        Unregister();
        automationTag = Platform::Handle<TagType>(tag);
        Register();
    }

    // The live components with `tag`, in the order they registered: the list
    // is first purged of components the engine has destroyed, then copied
    // (later registry changes do not touch the copy). Empty for a null tag
    // and for a tag nobody carries. The pointers are valid within the frame.
    [[nodiscard]] static std::vector<BaseTagComponent*> FindAll(const TagType* tag) {
        std::vector<BaseTagComponent*> found;
        if (tag == nullptr) return found;
        auto& registry = ExistingObjects();
        auto it = registry.find(tag->InstanceId());
        if (it == registry.end()) return found;
        auto& list = it->second;
        std::erase_if(list,
                      [](const Platform::Handle<BaseTagComponent>& entry) { return entry.Get() == nullptr; });
        for (const auto& entry : list) found.push_back(entry.Get());
        if (list.empty()) registry.erase(it);
        return found;
    }
    [[nodiscard]] static std::size_t Count(const TagType* tag) { return FindAll(tag).size(); }

protected:
    void Awake() override { Register(); }
    void OnDestroy() override { Unregister(); }

private:
    using Registry = std::unordered_map<std::uint64_t, std::vector<Platform::Handle<BaseTagComponent>>>;

    // Per tag type: tag identity → its components in registration order. A
    // key exists only while its list is not empty. Cleared when an engine goes.
    static Registry& ExistingObjects() {
        static Registry registry;
        static const bool resetRegistered = [] {
            Platform::Engine::RegisterTeardownHook([] { registry.clear(); });
            return true;
        }();
        (void)resetRegistered;
        return registry;
    }

    void Register() {
        const TagType* tag = automationTag.Get();
        if (tag == nullptr || registered_ || !IsAlive()) return;
        automationTagHashCode_ = tag->InstanceId();
        ExistingObjects()[automationTagHashCode_].push_back(Platform::Handle<BaseTagComponent>(this));
        registered_ = true;
    }

    // Under the tag it registered with, even when that tag has gone since.
    void Unregister() {
        if (!registered_) return;
        registered_ = false;
        auto& registry = ExistingObjects();
        auto it = registry.find(automationTagHashCode_);
        if (it == registry.end()) return;
        auto& list = it->second;
        auto entry =
            std::find_if(list.begin(), list.end(),
                         [this](const Platform::Handle<BaseTagComponent>& e) { return e.Get() == this; });
        if (entry != list.end()) list.erase(entry);
        if (list.empty()) registry.erase(it);
    }

    std::uint64_t automationTagHashCode_ = 0;
    bool registered_ = false;
};

// One tag of the catalogue: a data asset whose identity is the tag.
class TagCollectionItem : public Platform::Asset {};

// The catalogue of every tag, looked up by the tag asset's name.
class TagsCollection : public Platform::Asset {
public:
    std::vector<Platform::Handle<TagCollectionItem>> items;

    // The live tag named `identifier`, or null.
    [[nodiscard]] TagCollectionItem* Get(std::string_view identifier) const {
        for (const auto& item : items) {
            if (TagCollectionItem* tag = item.Get(); tag != nullptr && tag->Name() == identifier) return tag;
        }
        return nullptr;
    }
};

// The tag component of the game's object templates.
class TagComponent final : public BaseTagComponent<TagCollectionItem> {};

}  // namespace Orvex::UI
