#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "wallet/IBaseEntity.h"
#include "wallet/ProductPropertyValue.h"

// The two-level container of values by product and property that bundles,
// costs, the wallet and change sets use, and the read-only collections it
// hands out. Main thread only; no locks.
namespace Orvex::Qbx {

template <class T>
using ValuePtr = std::shared_ptr<const T>;

// A map that enumerates its entries in the order their keys were first
// inserted; replacing a value keeps the entry's place and key object. An
// erase closes the gap (later entries keep their order). The entry list is a
// shared object, so a view of it (EntryView) reflects later changes and stays
// valid after the map is gone.
template <class K, class V, class Hash, class Eq>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;
    using Entries = std::vector<Entry>;

    InsertionOrderedMap() : entries_(std::make_shared<Entries>()) {}
    InsertionOrderedMap(const InsertionOrderedMap&) = delete;
    InsertionOrderedMap& operator=(const InsertionOrderedMap&) = delete;

    [[nodiscard]] const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &(*entries_)[it->second].second;
    }
    [[nodiscard]] V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &(*entries_)[it->second].second;
    }
    // Stores `value` under `key`, replacing the value of an equal key.
    V& Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_->emplace_back(key, std::move(value));
        try {
            index_.emplace(key, entries_->size() - 1);
        } catch (...) {
            entries_->pop_back();
            throw;
        }
        return entries_->back().second;
    }
    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t position = it->second;
        index_.erase(it);
        entries_->erase(entries_->begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [_, slot] : index_) {
            if (slot > position) --slot;
        }
        return true;
    }
    void Clear() noexcept {
        index_.clear();
        entries_->clear();
    }
    [[nodiscard]] std::size_t Size() const noexcept { return entries_->size(); }
    [[nodiscard]] const Entries& Items() const noexcept { return *entries_; }
    [[nodiscard]] std::shared_ptr<const Entries> SharedEntries() const noexcept { return entries_; }

private:
    std::shared_ptr<Entries> entries_;
    std::unordered_map<K, std::size_t, Hash, Eq> index_;
};

// A read-only collection over a list of (key, value) entries, giving the
// keys (Keys = true) or the values. Made either over a container's live
// entry list (it then shows later changes) or over a fresh list of its own.
// Cheap to copy; a copy shares the list. Do not change the container while
// iterating over a live view.
template <class Entry, bool Keys>
class EntryView {
public:
    using Entries = std::vector<Entry>;
    using value_type = std::conditional_t<Keys, typename Entry::first_type, typename Entry::second_type>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = EntryView::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        explicit const_iterator(typename Entries::const_iterator it) : it_(it) {}
        reference operator*() const {
            if constexpr (Keys) {
                return it_->first;
            } else {
                return it_->second;
            }
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator copy = *this;
            ++it_;
            return copy;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.it_ == b.it_; }

    private:
        typename Entries::const_iterator it_;
    };

    // An empty collection.
    EntryView() : entries_(std::make_shared<const Entries>()) {}
    explicit EntryView(std::shared_ptr<const Entries> entries) : entries_(std::move(entries)) {}

    [[nodiscard]] std::size_t size() const noexcept { return entries_->size(); }
    [[nodiscard]] bool empty() const noexcept { return entries_->empty(); }
    [[nodiscard]] const_iterator begin() const noexcept { return const_iterator(entries_->begin()); }
    [[nodiscard]] const_iterator end() const noexcept { return const_iterator(entries_->end()); }
    [[nodiscard]] const value_type& operator[](std::size_t index) const {
        if constexpr (Keys) {
            return (*entries_)[index].first;
        } else {
            return (*entries_)[index].second;
        }
    }
    // A copy of the elements as they are now.
    [[nodiscard]] std::vector<value_type> ToVector() const { return std::vector<value_type>(begin(), end()); }

private:
    std::shared_ptr<const Entries> entries_;
};

// The values of one product, by property.
template <class T>
using PropertyValueMap = InsertionOrderedMap<PropertyPtr, ValuePtr<T>, EntityHash, EntityEqual>;

// A read-only collection of values.
template <class T>
class ValueCollection : public EntryView<std::pair<PropertyPtr, ValuePtr<T>>, false> {
    using Base = EntryView<std::pair<PropertyPtr, ValuePtr<T>>, false>;

public:
    using Base::Base;
    // A fresh collection of `values`, in order (absent values are kept).
    [[nodiscard]] static ValueCollection Of(std::vector<ValuePtr<T>> values) {
        auto entries = std::make_shared<typename Base::Entries>();
        entries->reserve(values.size());
        for (auto& value : values) {
            PropertyPtr property = value ? value->Property() : nullptr;
            entries->emplace_back(std::move(property), std::move(value));
        }
        return ValueCollection(std::move(entries));
    }
    [[nodiscard]] static ValueCollection Of(std::initializer_list<ValuePtr<T>> values) {
        return Of(std::vector<ValuePtr<T>>(values));
    }
};

// A read-only collection of the products that have an entry in a container.
template <class T>
using ProductCollection = EntryView<std::pair<ProductPtr, std::shared_ptr<PropertyValueMap<T>>>, true>;

// Values by product and property. T is IProductPropertyValue or
// IProductPropertyValueChange.
template <class T>
class IProductPropertyContainer {
public:
    virtual ~IProductPropertyContainer() = default;

    // The products that have an entry, as a view that reflects later changes.
    // A product stays listed after its last value was cleared.
    [[nodiscard]] virtual ProductCollection<T> Products() const = 0;
    // The value of the pair; null when either is absent or nothing is stored.
    [[nodiscard]] virtual ValuePtr<T> GetValue(const ProductPtr& product,
                                               const PropertyPtr& property) const = 0;
    [[nodiscard]] virtual bool HasValue(const ProductPtr& product, const PropertyPtr& property) const = 0;
    // Either filter may be absent. Both: the one value or nothing. Product
    // only: a view of that product's values that reflects later changes (a
    // fresh empty list when the product has no entry). Property only: that
    // property's value of each product, in product order. Neither: every
    // value, product by product, property by property. All but the
    // product-only form are fresh lists.
    [[nodiscard]] virtual ValueCollection<T> GetValues(const ProductPtr& productFilter,
                                                       const PropertyPtr& propertyFilter) const = 0;
};

template <class T>
class IProductPropertyMutableContainer : public IProductPropertyContainer<T> {
public:
    // Ignores a null value and a value without product or property; else
    // stores it, replacing the pair's earlier value.
    virtual void SetValue(ValuePtr<T> value) = 0;
    // SetValue for each element in order; nothing for null.
    virtual void SetValues(const ValueCollection<T>* values) = 0;
    // Removes every product with its values.
    virtual void Clear() = 0;
    // Removes the pair's value; the product's entry stays, possibly empty.
    virtual void Clear(const ProductPtr& product, const PropertyPtr& property) = 0;
    virtual void Clear(const ValuePtr<T>& value) = 0;
};

// Maps keyed by entity equality (name and class), enumerated in the order of
// first insertion: bundles and costs built from configuration list their
// values in table row order.
template <class T>
class DefaultProductPropertyContainer final : public IProductPropertyMutableContainer<T> {
public:
    DefaultProductPropertyContainer() = default;
    DefaultProductPropertyContainer(const DefaultProductPropertyContainer&) = delete;
    DefaultProductPropertyContainer& operator=(const DefaultProductPropertyContainer&) = delete;

    [[nodiscard]] ProductCollection<T> Products() const override {
        return ProductCollection<T>(productPropertyValues_.SharedEntries());
    }

    [[nodiscard]] ValuePtr<T> GetValue(const ProductPtr& product,
                                       const PropertyPtr& property) const override {
        if (product == nullptr || property == nullptr) return nullptr;
        const auto* inner = productPropertyValues_.Find(product);
        if (inner == nullptr) return nullptr;
        const ValuePtr<T>* value = (*inner)->Find(property);
        return value != nullptr ? *value : nullptr;
    }

    [[nodiscard]] bool HasValue(const ProductPtr& product, const PropertyPtr& property) const override {
        return GetValue(product, property) != nullptr;
    }

    [[nodiscard]] ValueCollection<T> GetValues(const ProductPtr& productFilter,
                                               const PropertyPtr& propertyFilter) const override {
        auto fresh = std::make_shared<std::vector<std::pair<PropertyPtr, ValuePtr<T>>>>();
        if (productFilter != nullptr && propertyFilter != nullptr) {
            if (ValuePtr<T> value = GetValue(productFilter, propertyFilter))
                fresh->emplace_back(propertyFilter, value);
        } else if (productFilter != nullptr) {
            if (const auto* inner = productPropertyValues_.Find(productFilter)) {
                return ValueCollection<T>((*inner)->SharedEntries());
            }
        } else if (propertyFilter != nullptr) {
            for (const auto& [product, inner] : productPropertyValues_.Items()) {
                if (const ValuePtr<T>* value = inner->Find(propertyFilter))
                    fresh->emplace_back(propertyFilter, *value);
            }
        } else {
            for (const auto& [product, inner] : productPropertyValues_.Items()) {
                for (const auto& entry : inner->Items()) fresh->push_back(entry);
            }
        }
        return ValueCollection<T>(std::move(fresh));
    }

    void SetValue(ValuePtr<T> value) override {
        if (value == nullptr || value->Product() == nullptr || value->Property() == nullptr) return;
        ProductPtr product = value->Product();
        PropertyPtr property = value->Property();
        std::shared_ptr<PropertyValueMap<T>>* inner = productPropertyValues_.Find(product);
        if (inner == nullptr) {
            inner = &productPropertyValues_.Set(product, std::make_shared<PropertyValueMap<T>>());
        }
        (*inner)->Set(property, std::move(value));
    }

    void SetValues(const ValueCollection<T>* values) override {
        if (values == nullptr) return;
        for (const ValuePtr<T>& value : *values) SetValue(value);
    }

    void Clear() override { productPropertyValues_.Clear(); }

    void Clear(const ProductPtr& product, const PropertyPtr& property) override {
        if (product == nullptr || property == nullptr) return;
        if (auto* inner = productPropertyValues_.Find(product)) (*inner)->Erase(property);
    }

    void Clear(const ValuePtr<T>& value) override {
        if (value != nullptr) Clear(value->Product(), value->Property());
    }

private:
    InsertionOrderedMap<ProductPtr, std::shared_ptr<PropertyValueMap<T>>, EntityHash, EntityEqual>
        productPropertyValues_;
};

using ValueContainer = DefaultProductPropertyContainer<IProductPropertyValue>;
using ChangeContainer = DefaultProductPropertyContainer<IProductPropertyValueChange>;

}  // namespace Orvex::Qbx
