#pragma once

#include <string>
#include <unordered_map>

#include "ui/widgets/IWallet.h"
#include "wallet/IQbxDataModelEntityProvider.h"

namespace Orvex::Qbx {

// A catalogue as the widgets read it (Orvex::UI::IQbxDataModelEntityProvider).
// The widgets' interface hands out raw product pointers, so every product
// handed out is kept here for the view's lifetime, through refreshes of the
// catalogue. Borrows the catalogue, which must outlive the view. Main thread only.
class WidgetCatalogue final : public UI::IQbxDataModelEntityProvider {
public:
    explicit WidgetCatalogue(Qbx::IQbxDataModelEntityProvider& provider) : provider_(provider) {}
    WidgetCatalogue(const WidgetCatalogue&) = delete;
    WidgetCatalogue& operator=(const WidgetCatalogue&) = delete;

    [[nodiscard]] const UI::IProduct* GetProduct(const std::string& name) const override;

private:
    Qbx::IQbxDataModelEntityProvider& provider_;
    mutable std::unordered_map<const IProduct*, ProductPtr> handedOut_;
};

}  // namespace Orvex::Qbx
