#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ui/widgets/IWallet.h"

// The named entities of the wallet's catalogue: products, properties,
// bundles, costs, in-app purchases and transactions (see Entities.h for the
// last four). Entities are compared by name and concrete class, never by
// object identity: the catalogue may hand out several objects for one
// configuration row over time, and containers key their maps on products
// and properties with this equality. Entities are shared, immutable from the
// outside (they derive their parts lazily and keep what they derived), and
// used on the main thread.
namespace Orvex::Qbx {

// Text that may be absent (a configuration column holding null).
using Text = std::optional<std::string>;

class IBaseEntity {
public:
    virtual ~IBaseEntity() = default;
    IBaseEntity() = default;
    IBaseEntity(const IBaseEntity&) = delete;
    IBaseEntity& operator=(const IBaseEntity&) = delete;

    [[nodiscard]] virtual const std::string& Name() const = 0;
    // True when `other` is present, has the same Name (ordinal comparison)
    // and is of the same concrete class.
    [[nodiscard]] virtual bool Equals(const IBaseEntity* other) const = 0;
    // Consistent with Equals: the hash of Name.
    [[nodiscard]] virtual std::size_t GetHashCode() const = 0;
};

// A product: a currency, character, equipment piece, card pack... It is also
// the product the widgets read (Orvex::UI::IProduct).
class IProduct : public virtual IBaseEntity, public UI::IProduct {
public:
    [[nodiscard]] const std::string& Name() const override = 0;
    [[nodiscard]] virtual const Text& Type() const = 0;
    [[nodiscard]] virtual const Text& ExternalId() const = 0;
    [[nodiscard]] virtual const Text& AnalyticsTag() const = 0;
};

// A property of products, such as "amount" or "level".
class IProperty : public virtual IBaseEntity {};

using ProductPtr = std::shared_ptr<const IProduct>;
using PropertyPtr = std::shared_ptr<const IProperty>;

// Entity equality with absence: two absent entities are equal, an absent
// and a present one are not.
[[nodiscard]] inline bool SameEntity(const IBaseEntity* a, const IBaseEntity* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->Equals(b);
}
template <class A, class B>
[[nodiscard]] bool SameEntity(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
    return SameEntity(static_cast<const IBaseEntity*>(a.get()), static_cast<const IBaseEntity*>(b.get()));
}

// Hash and equality of entity pointers for unordered maps: by entity
// equality, so any object for the same row finds an entry. Keys are never null.
struct EntityHash {
    template <class E>
    std::size_t operator()(const std::shared_ptr<E>& entity) const {
        return entity->GetHashCode();
    }
};
struct EntityEqual {
    template <class A, class B>
    bool operator()(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) const {
        return SameEntity(a, b);
    }
};

}  // namespace Orvex::Qbx
