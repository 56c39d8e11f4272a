#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/EventSource.h"

// What the widgets read of the wallet and its catalogue of products. The
// wallet service implements these interfaces and installs itself in the two
// facades at start-up; tests install fakes.
namespace Orvex::UI {

// A product of the wallet's catalogue (coins, gems, ...).
class IProduct {
public:
    virtual ~IProduct() = default;
    [[nodiscard]] virtual const std::string& Name() const = 0;
};

// One value of one product's property, such as its amount.
class IProductPropertyValue {
public:
    virtual ~IProductPropertyValue() = default;
    // The product the value belongs to; it lives as long as the catalogue.
    [[nodiscard]] virtual const IProduct& Product() const = 0;
    [[nodiscard]] virtual std::int64_t Value() const = 0;
};

// A value that has changed; Value is the new value.
class IProductPropertyValueChange : public IProductPropertyValue {};

// The values changed by one wallet update.
class IProductPropertyContainer {
public:
    virtual ~IProductPropertyContainer() = default;
    // Every change in the container, in the wallet's order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<const IProductPropertyValueChange>> GetValues()
        const = 0;
};

class IWallet;

// Called with the wallet and what changed.
using OnWalletChangedEventHandler = std::function<void(IWallet&, const IProductPropertyContainer&)>;

// The player's wallet as the widgets see it.
// Contract: OnChanged handlers run on the main thread, after the wallet has
// taken the new values, in the order they subscribed; a handler may
// subscribe and unsubscribe. GetAmountValue answers from the wallet's
// current values.
class IWallet {
public:
    virtual ~IWallet() = default;
    // Subscribes to every change of the wallet's values; dropping the
    // subscription unsubscribes (it may outlive the wallet).
    [[nodiscard]] virtual Platform::Subscription SubscribeOnChanged(OnWalletChangedEventHandler handler) = 0;
    // The product's amount; null when the wallet holds none for it (and for
    // a null product).
    [[nodiscard]] virtual std::shared_ptr<const IProductPropertyValue> GetAmountValue(
        const IProduct* product) = 0;
};

// The wallet's catalogue of configured products.
class IQbxDataModelEntityProvider {
public:
    virtual ~IQbxDataModelEntityProvider() = default;
    // The product named `name`; null for a name the catalogue lacks. The
    // product lives as long as the catalogue.
    [[nodiscard]] virtual const IProduct* GetProduct(const std::string& name) const = 0;
};

// The global wallet. Main thread only. The installer keeps the wallet alive
// while it is installed; it is uninstalled when an engine is destroyed.
class Wallet {
public:
    Wallet() = delete;
    // Null until a wallet is installed.
    [[nodiscard]] static IWallet* Implementation() noexcept;
    static void SetImplementation(IWallet* wallet) noexcept;
};

// The global catalogue, installed like the wallet.
class QbxDataModelEntityProvider {
public:
    QbxDataModelEntityProvider() = delete;
    [[nodiscard]] static IQbxDataModelEntityProvider* Implementation() noexcept;
    static void SetImplementation(IQbxDataModelEntityProvider* provider) noexcept;
};

}  // namespace Orvex::UI
