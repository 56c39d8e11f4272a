/*
 * Keeps one descriptor per class for the whole process and answers identity and instance questions
 * from it. Store files a descriptor by type and by name under a mutex, and a UIType carries just
 * the pointer, so comparing values takes no lock.
 */
#include "ui/UIType.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ui/UIComponent.h"

namespace Orvex::UI {

namespace {

struct TypeRegistry {
    std::mutex mutex;
    // Owns the descriptors on the heap, so their addresses hold while the map grows; byName only
    // borrows them.
    std::map<std::type_index, std::unique_ptr<const UITypeInfo>> byType;
    std::map<std::string, const UITypeInfo*, std::less<>> byName;
};

TypeRegistry& Registry() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever their order.
    static TypeRegistry registry;
    return registry;
}

const std::string emptyName;

}  // namespace

const UITypeInfo* UIType::Store(UITypeInfo info) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byType.find(info.type);
    if (found != registry.byType.end()) return found->second.get();
    auto stored = std::make_unique<const UITypeInfo>(std::move(info));
    const UITypeInfo* raw = stored.get();
    registry.byType.emplace(raw->type, std::move(stored));
    // If two classes share a full name, the first keeps it and Find returns that one.
    registry.byName.emplace(raw->fullName, raw);
    return raw;
}

UIType UIType::Of(const UIComponent& window) {
    std::type_index type(typeid(window));
    {
        // This block releases the mutex before Store locks it again; std::mutex is not recursive.
        // Should another thread add the class in between, Store returns that descriptor.
        auto& registry = Registry();
        std::lock_guard lock(registry.mutex);
        auto found = registry.byType.find(type);
        if (found != registry.byType.end()) return UIType(found->second.get());
    }
    UITypeInfo info{type, Platform::DemangledName(typeid(window)), Platform::ShortName(typeid(window))};
    info.isWindow = true;
    return UIType(Store(std::move(info)));
}

UIType UIType::Find(std::string_view fullName) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byName.find(fullName);
    return found == registry.byName.end() ? UIType() : UIType(found->second);
}

const std::string& UIType::FullName() const noexcept {
    return info_ == nullptr ? emptyName : info_->fullName;
}

const std::string& UIType::ShortName() const noexcept {
    return info_ == nullptr ? emptyName : info_->shortName;
}

bool UIType::IsInstance(const UIComponent* window) const {
    if (window == nullptr || info_ == nullptr || !info_->isWindow) return false;
    // Descriptors built from a live window have no such function, so they match the exact class
    // only.
    if (info_->isInstance != nullptr) return info_->isInstance(*window);
    return IsExactClassOf(window);
}

bool UIType::IsExactClassOf(const UIComponent* window) const {
    return window != nullptr && info_ != nullptr && std::type_index(typeid(*window)) == info_->type;
}

std::strong_ordering operator<=>(UIType a, UIType b) noexcept {
    if (a.info_ == b.info_) return std::strong_ordering::equal;
    // No type sorts before every class.
    if (a.info_ == nullptr) return std::strong_ordering::less;
    if (b.info_ == nullptr) return std::strong_ordering::greater;
    if (a.info_->type < b.info_->type) return std::strong_ordering::less;
    if (b.info_->type < a.info_->type) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

}  // namespace Orvex::UI
