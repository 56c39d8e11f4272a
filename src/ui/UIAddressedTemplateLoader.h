#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "ui/UIComponentFactory.h"

namespace Orvex::UI {

// Loads window templates by key through the asset-addressing layer
// (Orvex::AddressedAssets::ZQAddressedAssets): the key is the template id,
// or the window type's short name when there is none, and names an object
// template (Platform::Assets::NodeTemplate) in the installed catalogs. The
// loaded template is built once as a template object (Platform::Prefab), whose
// window component is what the factory caches and copies.
//
// One load handle per window type, held from a successful load until
// ReleaseTemplate for that type; a second request while it is held shares it.
// A load that fails, or gives no object, is logged as an error naming the
// window type, the template id and the failure, and gives a null handle.
// Main thread only; a load completes in the frame the asset system answers.
class UIAddressedTemplateLoader final : public IUITemplateLoader {
public:
    UIAddressedTemplateLoader();

    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> LoadTemplate(
        UIType uiType, std::optional<std::string> templateGuid) override;
    // Releases the handle of the component's window type and destroys its
    // template object; does nothing for a type without a handle.
    void ReleaseTemplate(const UIComponent& component) override;

    [[nodiscard]] bool HoldsTemplate(UIType uiType) const { return handles_->count(uiType) != 0; }

private:
    struct Loaded {
        Platform::Assets::AsyncOperationHandle<std::shared_ptr<Platform::Assets::NodeTemplate>> handle;
        Platform::Handle<Platform::GameObject> templateObject;
    };
    using Handles = std::map<UIType, Loaded>;

    static Platform::Task<Platform::Handle<UIComponent>> Load(std::shared_ptr<Handles> handles, UIType uiType,
                                                              std::string key);

    // Shared with loads under way, which may end after the loader has gone.
    std::shared_ptr<Handles> handles_;
};

}  // namespace Orvex::UI
