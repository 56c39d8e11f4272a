/*
 * Switches between nested objects, creating each on first use and keeping it hidden for reuse. A
 * successful load reaches SetTemplate through the subscription made in Awake, and OnDestroy ends
 * that subscription before it destroys the instances.
 */
#include "promo/displays/TemplateAssetComponent.h"

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

void TemplateAssetComponent::Awake() {
    loaded_ = OnAssetSuccessfullyLoaded.Subscribe(
        [this](const AssetPtr& objectTemplate) { SetTemplate(objectTemplate); });
}

Platform::GameObject* TemplateAssetComponent::InstanceOf(const AssetPtr& objectTemplate) const {
    auto found = templateInstanceDictionary.find(objectTemplate);
    return found != templateInstanceDictionary.end() ? found->second.Get() : nullptr;
}

void TemplateAssetComponent::SetTemplate(const AssetPtr& objectTemplate) {
    if (objectTemplate == nullptr) return;
    if (Platform::GameObject* shown = instantiatedObject.Get()) shown->SetActive(false);
    Platform::GameObject* instance = InstanceOf(objectTemplate);
    // An instance destroyed elsewhere also reads as null; it is then built anew and replaces the
    // old map entry.
    if (instance != nullptr) {
        instance->SetActive(true);
    } else {
        try {
            instance = objectTemplate->Instantiate(GetGameObject());
        } catch (const std::exception& error) {
            // A template that builds nothing: the component shows nothing.
            Platform::Log::Exception(error);
            // The previous instance is hidden already. No map entry is made, so a later call with
            // this template tries again.
            instantiatedObject.Reset();
            return;
        }
        templateInstanceDictionary[objectTemplate] = instance;
    }
    instantiatedObject = instance;
}

void TemplateAssetComponent::OnDestroy() {
    // The callback captures `this`, so it is dropped before the state it uses.
    loaded_.Reset();
    for (const auto& [objectTemplate, instance] : templateInstanceDictionary)
        Platform::Object::Destroy(instance.Get());
    templateInstanceDictionary.clear();
    AssetComponent::OnDestroy();
}

}  // namespace Orvex::PromoSystem
