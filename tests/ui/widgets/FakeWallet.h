/*
 * Stands in for the wallet and the product provider while it lives, installing itself in both
 * static slots on construction. A product is created the first time Preset or Set names it, and
 * its address then serves as its identity: amounts are keyed by it, and lookups and change events
 * hand out the same object. Set stores the new amounts before it raises the event, so a handler
 * that reads the wallet back sees the state the event describes. Values handed out refer to
 * products owned here and must not outlive the fake.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/EventSource.h"
#include "ui/widgets/IWallet.h"

namespace WidgetTest {

// A wallet and catalogue in memory: products exist once named; Set changes
// amounts and raises one change event listing them, in the order given.
class FakeWallet final : public Orvex::UI::IWallet, public Orvex::UI::IQbxDataModelEntityProvider {
public:
    FakeWallet() {
        Orvex::UI::Wallet::SetImplementation(this);
        Orvex::UI::QbxDataModelEntityProvider::SetImplementation(this);
    }
    // Each slot is cleared only if it still points here, so a fake installed later stays in place
    // when this one goes.
    ~FakeWallet() override {
        if (Orvex::UI::Wallet::Implementation() == this) Orvex::UI::Wallet::SetImplementation(nullptr);
        if (Orvex::UI::QbxDataModelEntityProvider::Implementation() == this) {
            Orvex::UI::QbxDataModelEntityProvider::SetImplementation(nullptr);
        }
    }
    // A copy would not be the object the static slots point to.
    FakeWallet(const FakeWallet&) = delete;
    FakeWallet& operator=(const FakeWallet&) = delete;

    // Sets amounts without an event (the wallet's state at start-up).
    void Preset(const std::string& product, std::int64_t amount) { amounts_[&Product(product)] = amount; }

    // Sets amounts and raises one change event with them.
    void Set(std::vector<std::pair<std::string, std::int64_t>> changes) {
        Changes container;
        for (auto& [name, amount] : changes) {
            const Item& product = Product(name);
            // A name given twice keeps its last amount here, yet the event lists both entries: {a,
            // 1}, {a, 2} stores 2 and reports 1, then 2.
            amounts_[&product] = amount;
            container.values.push_back(std::make_shared<Amount>(product, amount));
        }
        // Runs once per call, even for an empty list. The container is a local, so handlers may
        // use the reference only during the call.
        changed_.Raise(*this, container);
    }
    void Set(const std::string& product, std::int64_t amount) { Set({{product, amount}}); }

    [[nodiscard]] Platform::Subscription SubscribeOnChanged(
        Orvex::UI::OnWalletChangedEventHandler handler) override {
        return changed_.Subscribe(std::move(handler));
    }
    [[nodiscard]] std::shared_ptr<const Orvex::UI::IProductPropertyValue> GetAmountValue(
        const Orvex::UI::IProduct* product) override {
        auto it = amounts_.find(product);
        // Null means no amount was ever set; an amount of zero still yields a value object.
        if (it == amounts_.end()) return nullptr;
        // The result is a snapshot: a later Set does not change it.
        return std::make_shared<Amount>(*it->first, it->second);
    }
    [[nodiscard]] const Orvex::UI::IProduct* GetProduct(const std::string& name) const override {
        // Looks up without creating, so an unknown name gives null and leaves the catalogue as it
        // was.
        auto it = products_.find(name);
        return it != products_.end() ? it->second.get() : nullptr;
    }
    [[nodiscard]] std::size_t SubscriberCount() const { return changed_.HandlerCount(); }

private:
    struct Item final : Orvex::UI::IProduct {
        explicit Item(std::string n) : name(std::move(n)) {}
        [[nodiscard]] const std::string& Name() const override { return name; }
        std::string name;
    };
    struct Amount final : Orvex::UI::IProductPropertyValueChange {
        Amount(const Orvex::UI::IProduct& p, std::int64_t v) : product(p), value(v) {}
        [[nodiscard]] const Orvex::UI::IProduct& Product() const override { return product; }
        [[nodiscard]] std::int64_t Value() const override { return value; }
        const Orvex::UI::IProduct& product;
        std::int64_t value;
    };
    struct Changes final : Orvex::UI::IProductPropertyContainer {
        [[nodiscard]] std::vector<std::shared_ptr<const Orvex::UI::IProductPropertyValueChange>> GetValues()
            const override {
            return values;
        }
        std::vector<std::shared_ptr<const Orvex::UI::IProductPropertyValueChange>> values;
    };

    const Item& Product(const std::string& name) {
        // The index operator inserts an empty slot for a new name, which the next line fills; a
        // known name keeps its item and address.
        auto& slot = products_[name];
        if (!slot) slot = std::make_unique<Item>(name);
        return *slot;
    }

    // Items are held by pointer so that the keys of amounts_ and the references in Amount stay
    // valid as the catalogue grows.
    std::map<std::string, std::unique_ptr<Item>> products_;
    std::map<const Orvex::UI::IProduct*, std::int64_t> amounts_;
    Platform::EventSource<Orvex::UI::IWallet&, const Orvex::UI::IProductPropertyContainer&> changed_;
};

}  // namespace WidgetTest
