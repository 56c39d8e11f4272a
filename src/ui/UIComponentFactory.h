#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/UIType.h"

namespace Platform {
class GameObject;
}

namespace Orvex::UI {

class UIComponent;

// Windows as the manager hands them out. A handle reads null once its window
// has been destroyed.
using UIComponentList = std::vector<Platform::Handle<UIComponent>>;

// What the manager keeps of a window between openings.
enum class UICachingMode {
    // The template is loaded for each opening and released when the window
    // leaves; each opening makes a new copy, destroyed when it leaves.
    NoCaching = 0,
    // The template stays in the factory's cache after its first load; each
    // opening makes a new copy, destroyed when it leaves.
    CacheTemplate = 1,
    // The first copy is cached and reused; it is only deactivated when the
    // window leaves. The template stays loaded (outside the template cache)
    // while the copy lives; both go when the manager purges cached instances.
    CacheInstance = 2,
};

// Finds window templates (the object from which window instances are copied).
// Called by the factory on the main thread, never twice at once for one
// window type.
class IUITemplateLoader {
public:
    virtual ~IUITemplateLoader() = default;
    // The template's window component, or a null handle when the template
    // could not be loaded (the loader logs why). `templateGuid` is the id the
    // template is stored under; absent, the loader uses the type's short name.
    [[nodiscard]] virtual Platform::Task<Platform::Handle<UIComponent>> LoadTemplate(
        UIType uiType, std::optional<std::string> templateGuid) = 0;
    // Gives up the loaded template of the component's window type. The
    // component may be the template or any copy of it: only its class counts.
    virtual void ReleaseTemplate(const UIComponent& component) = 0;
};

// Copies window templates.
class IUIInstantiator {
public:
    virtual ~IUIInstantiator() = default;
    // The window component of a new copy of `windowTemplate` attached under
    // `parent`. Throws the engine's error for copying nothing when
    // `windowTemplate` is null.
    [[nodiscard]] virtual UIComponent* Instantiate(UIComponent* windowTemplate,
                                                   Platform::GameObject* parent) = 0;
};

// Creates window instances from templates and keeps templates or instances
// for reuse by caching mode. Owned by one manager; main thread only. The
// caches and the two services it was given are shared with its pending
// loads, so a load that completes after the factory has gone touches
// nothing that has gone with it.
class UIComponentFactory {
public:
    UIComponentFactory(std::shared_ptr<IUITemplateLoader> templateLoader,
                       std::shared_ptr<IUIInstantiator> instantiator);
    UIComponentFactory(const UIComponentFactory&) = delete;
    UIComponentFactory& operator=(const UIComponentFactory&) = delete;

    [[nodiscard]] bool HasTemplate(UIType type) const;
    [[nodiscard]] bool HasCachedInstance(UIType type) const;

    // The cached template of `type`, or the loader's; a loaded template is
    // cached when `cache` is true (never an empty answer).
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> GetTemplate(
        UIType type, bool cache, std::optional<std::string> templateGuid);
    // The cached instance of `type` unchanged; otherwise a copy of its
    // template under `parent`, cached when `cacheInstance` is true. A window
    // whose instance is cached never puts its template into the template
    // cache. Fails with the loader's or the instantiator's error (nothing is
    // cached then); a template that did not load fails in the instantiator.
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> GetInstance(
        UIType type, Platform::GameObject* parent, bool cacheInstance, bool cacheTemplate,
        std::optional<std::string> templateGuid);

    // Keeps the cached instances of `typesToKeep` and forgets every other
    // one, giving those back in the cache's order. Destroys nothing.
    [[nodiscard]] UIComponentList RemoveOtherCachedInstances(const std::vector<UIType>& typesToKeep);
    // Releases every cached template and empties the template cache.
    void ClearTemplateCache();
    // Forwards to the loader.
    void ReleaseTemplate(const UIComponent& uiComponent);
    // Releases and forgets the cached template of `type`; without one, only
    // logs that there was none to remove.
    void RemoveTemplate(UIType type);

private:
    struct Caches {
        std::shared_ptr<IUITemplateLoader> templateLoader;
        std::shared_ptr<IUIInstantiator> instantiator;
        std::map<UIType, Platform::Handle<UIComponent>> cachedTemplates;
        std::map<UIType, Platform::Handle<UIComponent>> cachedInstances;
    };

    static Platform::Task<Platform::Handle<UIComponent>> LoadTemplate(std::shared_ptr<Caches> caches,
                                                                      UIType type, bool cache,
                                                                      std::optional<std::string> guid);
    static Platform::Task<Platform::Handle<UIComponent>> MakeInstance(
        std::shared_ptr<Caches> caches, UIType type, Platform::Handle<Platform::GameObject> parent,
        bool cacheInstance, bool cacheTemplate, std::optional<std::string> guid);

    std::shared_ptr<Caches> caches_;
};

}  // namespace Orvex::UI
