/*
 * Keeps the raw pointers behind the three holders and owns the widget views built over the
 * catalogue and the wallet. Setting either of those builds its view first, installs it in the UI
 * holder and only then replaces the stored state, so a throwing view constructor leaves the old
 * setup in place. The pointers are borrowed, the views are owned here, and the teardown hook drops
 * both.
 */
#include "wallet/QbxHolders.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"
#include "ui/widgets/IWallet.h"
#include "wallet/WidgetCatalogue.h"
#include "wallet/WidgetWallet.h"

namespace Orvex::Qbx {

namespace {

IQbxService* service = nullptr;
IQbxDataModelEntityProvider* provider = nullptr;
IWallet* wallet = nullptr;
// The widget views of the held catalogue and wallet.
std::unique_ptr<WidgetCatalogue> widgetCatalogue;
std::unique_ptr<WidgetWallet> widgetWallet;
// Views replaced since the engine started: a counter's subscription made
// through a view calls back into it, so a view lives until teardown.
std::vector<std::unique_ptr<WidgetWallet>> retiredWidgetWallets;

void Reset() {
    service = nullptr;
    provider = nullptr;
    wallet = nullptr;
    widgetCatalogue.reset();
    widgetWallet.reset();
    retiredWidgetWallets.clear();
}

// The initialiser registers the hook once per process, not once per SetImplementation call.
const bool qbxHoldersResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook(Reset);
    return true;
}();

[[noreturn]] void ThrowUnset(const char* holder) {
    throw Platform::InvalidOperationException(std::string(holder) + ".Implementation is not set.");
}

}  // namespace

IQbxService* QbxService::Implementation() noexcept { return service; }

void QbxService::SetImplementation(IQbxService* implementation) noexcept {
    (void)qbxHoldersResetRegistered;
    service = implementation;
}

IQbxService& QbxService::Required() {
    if (service == nullptr) ThrowUnset("QbxService");
    return *service;
}

IQbxDataModelEntityProvider* QbxDataModelEntityProvider::Implementation() noexcept { return provider; }

void QbxDataModelEntityProvider::SetImplementation(IQbxDataModelEntityProvider* implementation) {
    (void)qbxHoldersResetRegistered;
    auto view = implementation != nullptr ? std::make_unique<WidgetCatalogue>(*implementation) : nullptr;
    // The UI holder must let go of the old view before the next line destroys it, or it would keep
    // a dangling pointer.
    UI::QbxDataModelEntityProvider::SetImplementation(view.get());
    widgetCatalogue = std::move(view);
    provider = implementation;
}

IQbxDataModelEntityProvider& QbxDataModelEntityProvider::Required() {
    if (provider == nullptr) ThrowUnset("QbxDataModelEntityProvider");
    return *provider;
}

IWallet* Wallet::Implementation() noexcept { return wallet; }

void Wallet::SetImplementation(IWallet* implementation) {
    (void)qbxHoldersResetRegistered;
    // Setting the same wallet again keeps its view, so nothing is retired and subscriptions made
    // through it go on; only the UI holder is pointed at it again. Null over null also ends here,
    // installing a null view.
    if (implementation == wallet && (widgetWallet != nullptr) == (implementation != nullptr)) {
        UI::Wallet::SetImplementation(widgetWallet.get());
        return;
    }
    auto view = implementation != nullptr ? std::make_unique<WidgetWallet>(*implementation) : nullptr;
    UI::Wallet::SetImplementation(view.get());
    if (widgetWallet != nullptr) retiredWidgetWallets.push_back(std::move(widgetWallet));
    widgetWallet = std::move(view);
    wallet = implementation;
}

IWallet& Wallet::Required() {
    if (wallet == nullptr) ThrowUnset("Orvex::Qbx::Wallet");
    return *wallet;
}

}  // namespace Orvex::Qbx
