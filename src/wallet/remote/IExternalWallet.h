#pragma once

#include <memory>

#include "wallet/IWallet.h"

namespace Orvex::Qbx {

// The wallet mirror's writing side: the remote backend writes the values the
// server reports. Contract: main thread only. A write that changes values
// raises the wallet's OnChanged once, after every value is written.
class IExternalWallet : public IWallet {
public:
    // The whole wallet becomes `values`: a stored pair missing from them is
    // removed (a change to 0). False, with no change and `changes` null, for
    // null values; else true, with `changes` the change set or null when
    // nothing changed.
    virtual bool Set(const ValueCollection<IProductPropertyValue>* values,
                     std::shared_ptr<const ProductPropertyValueChanges>& changes) = 0;
    // Only the given values change; nothing is removed. Results as Set.
    virtual bool Update(const ValueCollection<IProductPropertyValue>* values,
                        std::shared_ptr<const ProductPropertyValueChanges>& changes) = 0;
};

}  // namespace Orvex::Qbx
