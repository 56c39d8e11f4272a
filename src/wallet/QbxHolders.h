#pragma once

#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/IQbxService.h"
#include "wallet/IWallet.h"

// The static holders through which the facade (QbxHelper) reaches the wallet
// service, its catalogue and the wallet. The start-up state sets all three
// before the first facade call; an engine's destruction clears them, and
// tests may set null. The setter's caller keeps the object alive while it is
// set. Main thread only.
namespace Orvex::Qbx {

class QbxService {
public:
    QbxService() = delete;
    [[nodiscard]] static IQbxService* Implementation() noexcept;
    static void SetImplementation(IQbxService* service) noexcept;
    // The service; InvalidOperationException naming the holder while unset.
    [[nodiscard]] static IQbxService& Required();
};

// Setting the catalogue also installs a widget view of it in
// Orvex::UI::QbxDataModelEntityProvider, so the counters and the facade read
// one catalogue (null clears both).
class QbxDataModelEntityProvider {
public:
    QbxDataModelEntityProvider() = delete;
    [[nodiscard]] static IQbxDataModelEntityProvider* Implementation() noexcept;
    static void SetImplementation(IQbxDataModelEntityProvider* provider);
    [[nodiscard]] static IQbxDataModelEntityProvider& Required();
};

// Setting the wallet also installs a widget view of it in Orvex::UI::Wallet,
// so the counters and the facade read one wallet (null clears both).
class Wallet {
public:
    Wallet() = delete;
    [[nodiscard]] static IWallet* Implementation() noexcept;
    static void SetImplementation(IWallet* wallet);
    [[nodiscard]] static IWallet& Required();
};

}  // namespace Orvex::Qbx
