/*
 * Bundles the two shared services that the window manager needs into one object, which shares
 * ownership of both for as long as it lives.
 */
#pragma once

#include <memory>

#include "ui/UIComponentFactory.h"

namespace Corvalis::Install {

// What the window manager is initialised with: the window instantiator and
// the window template loader.
class UIManagerInitializationComponents {
public:
    UIManagerInitializationComponents(std::shared_ptr<Orvex::UI::IUIInstantiator> instantiator,
                                      std::shared_ptr<Orvex::UI::IUITemplateLoader> templateLoader)
        : instantiator_(std::move(instantiator)), templateLoader_(std::move(templateLoader)) {}

    // Returns a reference to the member, not a new owner: copy the pointer to keep the service
    // beyond this object. A null given to the constructor comes back as null.
    [[nodiscard]] const std::shared_ptr<Orvex::UI::IUIInstantiator>& Instantiator() const noexcept {
        return instantiator_;
    }
    [[nodiscard]] const std::shared_ptr<Orvex::UI::IUITemplateLoader>& TemplateLoader() const noexcept {
        return templateLoader_;
    }

private:
    std::shared_ptr<Orvex::UI::IUIInstantiator> instantiator_;
    std::shared_ptr<Orvex::UI::IUITemplateLoader> templateLoader_;
};

}  // namespace Corvalis::Install
