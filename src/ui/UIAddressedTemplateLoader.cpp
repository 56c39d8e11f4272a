/*
 * Loads a window template through the asset system and turns it into one template object per
 * window type. LoadTemplate picks the key and starts the static coroutine Load, which answers from
 * the shared map when the type is held, and otherwise awaits the asset, builds the object and
 * records it with its load handle. ReleaseTemplate undoes that record. Load works on its own
 * shared pointer to the map and never on the loader itself.
 */
#include "ui/UIAddressedTemplateLoader.h"

#include <stdexcept>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"
#include "ui/UIComponent.h"

namespace Orvex::UI {

using Orvex::AddressedAssets::ZQAddressedAssets;
using Platform::Assets::AsyncOperationStatus;
using Platform::Assets::NodeTemplate;

UIAddressedTemplateLoader::UIAddressedTemplateLoader() : handles_(std::make_shared<Handles>()) {}

Platform::Task<Platform::Handle<UIComponent>> UIAddressedTemplateLoader::LoadTemplate(
    UIType uiType, std::optional<std::string> templateGuid) {
    return Load(handles_, uiType, templateGuid.value_or(uiType.ShortName()));
}

Platform::Task<Platform::Handle<UIComponent>> UIAddressedTemplateLoader::Load(
    std::shared_ptr<Handles> handles, UIType uiType, std::string key) {
    // The lookup is by window type alone: while the type is held, a request with another key gets
    // the same template.
    auto held = handles->find(uiType);
    if (held != handles->end()) {
        Platform::GameObject* object = held->second.templateObject.Get();
        co_return Platform::Handle<UIComponent>(object != nullptr ? object->GetComponent<UIComponent>()
                                                                  : nullptr);
    }
    std::exception_ptr error;
    try {
        auto handle = ZQAddressedAssets::LoadAssetAsync<NodeTemplate>(key);
        Platform::Task<void> done = handle.WhenDone();
        co_await done;
        // The result is read only after success, so a failed load and a successful one without an
        // object both take the null branch below.
        std::shared_ptr<NodeTemplate> loaded =
            handle.Status() == AsyncOperationStatus::Succeeded ? handle.Result() : nullptr;
        if (loaded == nullptr) {
            error = handle.OperationException()
                        ? handle.OperationException()
                        : std::make_exception_ptr(std::runtime_error("Failed to load asset!"));
            // A failed load holds nothing worth keeping.
            ZQAddressedAssets::Release(handle);
        } else {
            // The builder captures the shared pointer by value, so the node template lives as long
            // as the builder does.
            Platform::GameObject* object = Platform::Prefab::MakeTemplate(
                key, [loaded](Platform::GameObject* parent) { return loaded->Build(parent); });
            (*handles)[uiType] = Loaded{handle, Platform::Handle<Platform::GameObject>(object)};
            co_return Platform::Handle<UIComponent>(object->GetComponent<UIComponent>());
        }
    } catch (...) {
        // Only stored here, so that exceptions and failed loads share the logging below.
        error = std::current_exception();
    }
    Platform::Log::Error("[UIAddressedTemplateLoader] Failed to load the template of " + uiType.FullName() +
                         " (template id '" + key + "'): " + Platform::Log::DescribeException(error));
    co_return Platform::Handle<UIComponent>();
}

void UIAddressedTemplateLoader::ReleaseTemplate(const UIComponent& component) {
    auto held = handles_->find(UIType::Of(component));
    if (held == handles_->end()) return;
    // The entry is taken out before anything is released, so the map never lists a template that
    // is being torn down. `component` may belong to the object destroyed last, which is why its
    // type is read once, at the top.
    Loaded loaded = std::move(held->second);
    handles_->erase(held);
    ZQAddressedAssets::Release(loaded.handle);
    Platform::Object::Destroy(loaded.templateObject.Get());
}

}  // namespace Orvex::UI
