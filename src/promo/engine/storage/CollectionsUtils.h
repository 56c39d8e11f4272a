#pragma once

#include <iterator>
#include <memory>
#include <optional>

namespace Orvex::PromoSystem {

// True when a collection is missing (null or empty optional) or has no elements.
class CollectionsUtils {
public:
    CollectionsUtils() = delete;

    // Typed collections.
    template <class C>
    [[nodiscard]] static bool IsCollectionEmpty(const C* collection) {
        return collection == nullptr || std::empty(*collection);
    }
    template <class C>
    [[nodiscard]] static bool IsCollectionEmpty(const std::optional<C>& collection) {
        return !collection || std::empty(*collection);
    }
    template <class C>
    [[nodiscard]] static bool IsCollectionEmpty(const std::shared_ptr<C>& collection) {
        return IsCollectionEmpty(collection.get());
    }
    // Collections of any element type (the same test).
    template <class C>
    [[nodiscard]] static bool IsSimpleCollectionEmpty(const C& collection) {
        return IsCollectionEmpty(collection);
    }
};

}  // namespace Orvex::PromoSystem
