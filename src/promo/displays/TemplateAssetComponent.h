#pragma once

#include <map>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "promo/displays/AssetComponent.h"

namespace Orvex::PromoSystem {

// Shows a nested object template loaded by name, one instance per template:
// switching templates hides the instance shown and shows the new
// template's own instance, made under this component's node the first time
// (the template builds it with its own local placement). Destroying the
// component destroys every instance it made, then unloads the templates.
// Main thread only.
class TemplateAssetComponent final : public AssetComponent<Platform::Assets::NodeTemplate> {
public:
    // The instance shown; null before the first template.
    [[nodiscard]] Platform::GameObject* InstantiatedObject() const noexcept {
        return instantiatedObject.Get();
    }
    // The instance made for a template, or null.
    [[nodiscard]] Platform::GameObject* InstanceOf(const AssetPtr& objectTemplate) const;

    void SetTemplate(const AssetPtr& objectTemplate);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::GameObject> instantiatedObject;
    std::map<AssetPtr, Platform::Handle<Platform::GameObject>> templateInstanceDictionary;
    Platform::Subscription loaded_;
};

}  // namespace Orvex::PromoSystem
