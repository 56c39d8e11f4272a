/*
 * Looks products up by name, keeping ownership beside each raw pointer returned.
 */
#include "wallet/WidgetCatalogue.h"

namespace Orvex::Qbx {

const UI::IProduct* WidgetCatalogue::GetProduct(const std::string& name) const {
    ProductPtr product = provider_.GetProduct(name);
    if (product == nullptr) return nullptr;
    const IProduct* raw = product.get();
    // Repeat look-ups keep one entry.
    handedOut_.try_emplace(raw, std::move(product));
    return raw;
}

}  // namespace Orvex::Qbx
