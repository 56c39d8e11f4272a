#pragma once

#include <string>

#include "platform/tasks/Task.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/QbxResults.h"

namespace Corvalis::Views {

// The product types that have wallet views (the configured product's Type).
namespace ProductTypes {
inline constexpr const char* Currency = "currency";
inline constexpr const char* Equipment = "equipment";
inline constexpr const char* Character = "character";
inline constexpr const char* Gacha = "gacha";           // a card pack waiting to be opened
inline constexpr const char* GachaCard = "gacha_card";  // a pack card
}  // namespace ProductTypes

// One view of wallet changes, for the products of one type. A handler also
// implements one or both of the two open contracts below; the view container
// asks each handler for them. Handlers keep no state between calls and run
// on the main thread, one at a time.
class IQbxViewHandler {
public:
    virtual ~IQbxViewHandler() = default;
    // The product type this handler shows.
    [[nodiscard]] virtual std::string Type() const = 0;
};

// Shows a wallet update. The task completes once the view is shown (a window
// has entered), not when the player closes it; a failure faults it.
class IQbxUpdateViewHandler : public virtual IQbxViewHandler {
public:
    [[nodiscard]] virtual Platform::Task<void> Open(Orvex::Qbx::QbxUpdate qbxUpdate) = 0;
};

// Shows a collection of wallet values, with the same task contract.
class IQbxChangesViewHandler : public virtual IQbxViewHandler {
public:
    [[nodiscard]] virtual Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) = 0;
};

}  // namespace Corvalis::Views
