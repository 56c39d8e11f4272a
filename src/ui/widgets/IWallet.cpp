/*
 * Holds the two process-wide pointers behind the wallet and catalogue facades. Both are borrowed:
 * installing replaces the pointer and frees nothing.
 */
#include "ui/widgets/IWallet.h"

#include "platform/engine/Engine.h"

namespace Orvex::UI {

namespace {

IWallet* wallet = nullptr;
IQbxDataModelEntityProvider* provider = nullptr;

// Registered once, during static initialisation. The hook clears both pointers at engine teardown,
// so the next engine does not see the previous one's services.
const bool walletResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        wallet = nullptr;
        provider = nullptr;
    });
    return true;
}();

}  // namespace

IWallet* Wallet::Implementation() noexcept { return wallet; }

void Wallet::SetImplementation(IWallet* implementation) noexcept {
    (void)walletResetRegistered;
    wallet = implementation;
}

IQbxDataModelEntityProvider* QbxDataModelEntityProvider::Implementation() noexcept { return provider; }

void QbxDataModelEntityProvider::SetImplementation(IQbxDataModelEntityProvider* implementation) noexcept {
    (void)walletResetRegistered;
    provider = implementation;
}

}  // namespace Orvex::UI
