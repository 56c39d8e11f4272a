#pragma once

#include "ui/widgets/IWallet.h"
#include "wallet/IWallet.h"

namespace Orvex::Qbx {

// A wallet as the widgets read it (Orvex::UI::IWallet): the same values and
// change events, with products as the catalogue's own product objects. It
// borrows the wallet, which must outlive it; a wallet usually owns its view.
class WidgetWallet final : public UI::IWallet {
public:
    explicit WidgetWallet(Qbx::IWallet& wallet) : wallet_(wallet) {}
    WidgetWallet(const WidgetWallet&) = delete;
    WidgetWallet& operator=(const WidgetWallet&) = delete;

    // The handler sees the amount changes of the wallet's change set (the
    // widgets' values are amounts), each with its product.
    [[nodiscard]] Platform::Subscription SubscribeOnChanged(UI::OnWalletChangedEventHandler handler) override;
    // Null for a null product and for a product that is not the catalogue's.
    [[nodiscard]] std::shared_ptr<const UI::IProductPropertyValue> GetAmountValue(
        const UI::IProduct* product) override;

private:
    Qbx::IWallet& wallet_;
};

}  // namespace Orvex::Qbx
