/*
 * Hands out window copies, going from the instance cache to the template cache, then to the loader
 * and the instantiator. The public calls GetTemplate and GetInstance start static coroutines that
 * carry their own shared pointer to the caches. Cached entries are weak handles, so an entry can
 * remain after its object was destroyed; the lookups test the handle as well as the key. The
 * factory itself destroys no window: it gives instances back to its caller and templates back to
 * the loader.
 */
#include "ui/UIComponentFactory.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "ui/UIComponent.h"

namespace Orvex::UI {

UIComponentFactory::UIComponentFactory(std::shared_ptr<IUITemplateLoader> templateLoader,
                                       std::shared_ptr<IUIInstantiator> instantiator)
    : caches_(std::make_shared<Caches>()) {
    caches_->templateLoader = std::move(templateLoader);
    caches_->instantiator = std::move(instantiator);
}

bool UIComponentFactory::HasTemplate(UIType type) const {
    auto it = caches_->cachedTemplates.find(type);
    return it != caches_->cachedTemplates.end() && it->second;
}

bool UIComponentFactory::HasCachedInstance(UIType type) const {
    auto it = caches_->cachedInstances.find(type);
    return it != caches_->cachedInstances.end() && it->second;
}

Platform::Task<Platform::Handle<UIComponent>> UIComponentFactory::GetTemplate(
    UIType type, bool cache, std::optional<std::string> templateGuid) {
    return LoadTemplate(caches_, type, cache, std::move(templateGuid));
}

Platform::Task<Platform::Handle<UIComponent>> UIComponentFactory::LoadTemplate(
    std::shared_ptr<Caches> caches, UIType type, bool cache, std::optional<std::string> guid) {
    auto cached = caches->cachedTemplates.find(type);
    if (cached != caches->cachedTemplates.end()) {
        if (cached->second) co_return cached->second;
        // The template object was destroyed behind the cache's back.
        caches->cachedTemplates.erase(cached);
    }
    Platform::Task<Platform::Handle<UIComponent>> load =
        caches->templateLoader->LoadTemplate(type, std::move(guid));
    Platform::Handle<UIComponent> loaded = co_await load;
    // The map is indexed afresh because it may have changed during the await. A null answer is not
    // stored, so the next request asks the loader again.
    if (cache && loaded) caches->cachedTemplates[type] = loaded;
    co_return loaded;
}

Platform::Task<Platform::Handle<UIComponent>> UIComponentFactory::GetInstance(
    UIType type, Platform::GameObject* parent, bool cacheInstance, bool cacheTemplate,
    std::optional<std::string> templateGuid) {
    return MakeInstance(caches_, type, Platform::Handle<Platform::GameObject>(parent), cacheInstance,
                        cacheTemplate, std::move(templateGuid));
}

// A live cached instance is returned before `parent` or the flags are looked at, so it stays where
// it is attached.
Platform::Task<Platform::Handle<UIComponent>> UIComponentFactory::MakeInstance(
    std::shared_ptr<Caches> caches, UIType type, Platform::Handle<Platform::GameObject> parent,
    bool cacheInstance, bool cacheTemplate, std::optional<std::string> guid) {
    auto cached = caches->cachedInstances.find(type);
    if (cached != caches->cachedInstances.end()) {
        if (cached->second) co_return cached->second;
        caches->cachedInstances.erase(cached);
    }
    // Remembered before the await, since afterwards a parent that was never given and one
    // destroyed meanwhile both read null. Only the second gives up; without a parent from the
    // start, the copy is still made.
    const bool hadParent = static_cast<bool>(parent);
    // Caching the instance wins over caching the template: with both flags true, LoadTemplate gets
    // false and the template is left out of the template cache.
    Platform::Task<Platform::Handle<UIComponent>> getTemplate =
        LoadTemplate(caches, type, cacheTemplate && !cacheInstance, std::move(guid));
    Platform::Handle<UIComponent> windowTemplate = co_await getTemplate;
    // The owner went while the template loaded: there is nowhere to put a copy.
    if (hadParent && !parent) co_return Platform::Handle<UIComponent>();
    Platform::Handle<UIComponent> copy(caches->instantiator->Instantiate(windowTemplate.Get(), parent.Get()));
    // Reached only when the instantiator did not throw, so a failed copy leaves the cache as it
    // was.
    if (cacheInstance && copy) caches->cachedInstances[type] = copy;
    co_return copy;
}

// With types A, B and C cached and only B to keep, A and C come back and B stays. Handles are
// passed on untested, so the caller may find some that read null; a type to keep that has no
// cached instance adds nothing.
UIComponentList UIComponentFactory::RemoveOtherCachedInstances(const std::vector<UIType>& typesToKeep) {
    std::map<UIType, Platform::Handle<UIComponent>> kept;
    UIComponentList dropped;
    for (auto& [type, instance] : caches_->cachedInstances) {
        if (std::find(typesToKeep.begin(), typesToKeep.end(), type) != typesToKeep.end()) {
            kept.emplace(type, instance);
        } else {
            dropped.push_back(instance);
        }
    }
    caches_->cachedInstances = std::move(kept);
    return dropped;
}

void UIComponentFactory::ClearTemplateCache() {
    // The cache is emptied before the first release, so it holds none of these templates while the
    // loader gives them up. Handles that read null are simply forgotten, as the loader needs a
    // component to tell the type.
    auto templates = std::exchange(caches_->cachedTemplates, {});
    for (auto& [type, windowTemplate] : templates) {
        if (auto* component = windowTemplate.Get()) caches_->templateLoader->ReleaseTemplate(*component);
    }
}

void UIComponentFactory::ReleaseTemplate(const UIComponent& uiComponent) {
    // A cache entry for the type is left in place; RemoveTemplate is the call that drops both.
    caches_->templateLoader->ReleaseTemplate(uiComponent);
}

void UIComponentFactory::RemoveTemplate(UIType type) {
    auto it = caches_->cachedTemplates.find(type);
    if (it == caches_->cachedTemplates.end()) {
        Platform::Log::Info("[UIComponentFactory] No cached template of type " + type.ShortName() +
                            " to remove.");
        return;
    }
    // Copied out first, because erasing the entry invalidates `it`.
    Platform::Handle<UIComponent> windowTemplate = it->second;
    caches_->cachedTemplates.erase(it);
    if (auto* component = windowTemplate.Get()) caches_->templateLoader->ReleaseTemplate(*component);
}

}  // namespace Orvex::UI
