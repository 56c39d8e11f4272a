/*
 * Implements the two levels of a bundle dictionary, products over properties, as linear scans of
 * vectors, which keep first-insertion order. The setters overwrite a matching id in place, so an
 * id appears once and keeps its position. Writes go through the shared product list and shared
 * property maps, so other handles see them at once.
 */
#include "wallet/expressions/ExpressionValue.h"

namespace Orvex::Qbx {

const std::int64_t* BundlePropertyMap::Find(std::string_view propertyId) const noexcept {
    for (const auto& [id, value] : entries_) {
        // The pointer aims into the vector, so a later Set that appends may reallocate and leave
        // it dangling.
        if (id == propertyId) return &value;
    }
    return nullptr;
}

void BundlePropertyMap::Set(std::string_view propertyId, std::int64_t value) {
    for (auto& [id, stored] : entries_) {
        if (id == propertyId) {
            stored = value;
            return;
        }
    }
    entries_.emplace_back(std::string(propertyId), value);
}

BundleDictionary::BundleDictionary() : products_(std::make_shared<ProductList>()) {}

BundleDictionary::PropertyMapPointer BundleDictionary::FindProduct(
    std::string_view productId) const noexcept {
    for (const auto& [id, properties] : products_->entries) {
        if (id == productId) return properties;
    }
    return nullptr;
}

void BundleDictionary::SetProduct(std::string_view productId, PropertyMapPointer properties) {
    for (auto& [id, stored] : products_->entries) {
        if (id == productId) {
            stored = std::move(properties);
            return;
        }
    }
    products_->entries.emplace_back(std::string(productId), std::move(properties));
}

const std::int64_t* BundleDictionary::Find(std::string_view productId,
                                           std::string_view propertyId) const noexcept {
    const PropertyMapPointer properties = FindProduct(productId);
    // Null covers an absent product, a product stored with a null map and an absent property
    // alike.
    return properties ? properties->Find(propertyId) : nullptr;
}

void BundleDictionary::Set(std::string_view productId, std::string_view propertyId, std::int64_t value) {
    PropertyMapPointer properties = FindProduct(productId);
    if (!properties) {
        properties = std::make_shared<BundlePropertyMap>();
        // Storing the shared pointer before the write is enough, since both refer to one map. A
        // product held with a null map gets the new map in its old position.
        SetProduct(productId, properties);
    }
    properties->Set(propertyId, value);
}

std::vector<std::tuple<std::string, std::string, std::int64_t>> BundleDictionary::Flatten() const {
    std::vector<std::tuple<std::string, std::string, std::int64_t>> flat;
    for (const auto& [product, properties] : products_->entries) {
        // SetProduct accepts a null map, so a product can be present without one; like an empty
        // map, it adds no tuple.
        if (!properties) continue;
        for (const auto& [property, value] : properties->Entries())
            flat.emplace_back(product, property, value);
    }
    return flat;
}

}  // namespace Orvex::Qbx
