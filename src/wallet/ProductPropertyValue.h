#pragma once

#include <cstdint>
#include <memory>

#include "wallet/IBaseEntity.h"

// A 64-bit value of one property of one product (120 "amount" of coins,
// "level" 3 of a character) and the change of such a value.
namespace Orvex::Qbx {

class IProductPropertyValue {
public:
    virtual ~IProductPropertyValue() = default;
    // Absent only in a value a caller built so; containers ignore such values.
    [[nodiscard]] virtual const ProductPtr& Product() const = 0;
    [[nodiscard]] virtual const PropertyPtr& Property() const = 0;
    [[nodiscard]] virtual std::int64_t Value() const = 0;
};

// A value that changed; Value is the new value.
class IProductPropertyValueChange : public IProductPropertyValue {
public:
    [[nodiscard]] virtual std::int64_t FromValue() const = 0;
    // Value − FromValue in wrapping 64-bit arithmetic.
    [[nodiscard]] virtual std::int64_t DeltaValue() const = 0;
};

// A plain value record. Containers hold records as shared immutable
// objects; a caller may reassign Product and Property before sharing one.
class DefaultProductPropertyValue final : public IProductPropertyValue {
public:
    DefaultProductPropertyValue(ProductPtr product, PropertyPtr property, std::int64_t value)
        : product_(std::move(product)), property_(std::move(property)), value_(value) {}

    [[nodiscard]] const ProductPtr& Product() const override { return product_; }
    [[nodiscard]] const PropertyPtr& Property() const override { return property_; }
    [[nodiscard]] std::int64_t Value() const override { return value_; }
    void SetProduct(ProductPtr product) { product_ = std::move(product); }
    void SetProperty(PropertyPtr property) { property_ = std::move(property); }

private:
    ProductPtr product_;
    PropertyPtr property_;
    std::int64_t value_;
};

class DefaultProductPropertyValueChange final : public IProductPropertyValueChange {
public:
    DefaultProductPropertyValueChange(ProductPtr product, PropertyPtr property, std::int64_t fromValue,
                                      std::int64_t toValue)
        : product_(std::move(product)),
          property_(std::move(property)),
          fromValue_(fromValue),
          value_(toValue) {}

    [[nodiscard]] const ProductPtr& Product() const override { return product_; }
    [[nodiscard]] const PropertyPtr& Property() const override { return property_; }
    [[nodiscard]] std::int64_t Value() const override { return value_; }
    [[nodiscard]] std::int64_t FromValue() const override { return fromValue_; }
    [[nodiscard]] std::int64_t DeltaValue() const override {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(value_) -
                                         static_cast<std::uint64_t>(fromValue_));
    }
    void SetProduct(ProductPtr product) { product_ = std::move(product); }
    void SetProperty(PropertyPtr property) { property_ = std::move(property); }
    void SetFromValue(std::int64_t fromValue) { fromValue_ = fromValue; }
    void SetValue(std::int64_t value) { value_ = value; }

private:
    ProductPtr product_;
    PropertyPtr property_;
    std::int64_t fromValue_;
    std::int64_t value_;
};

}  // namespace Orvex::Qbx
