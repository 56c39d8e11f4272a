#pragma once

#include <string>

#include "platform/tasks/Task.h"

namespace Orvex::UI {

// A label of a window that shows a text about a store transaction (the
// purchase-complete popup's transaction text), filled by the promotion
// engine's product texts. The window sets the transaction id and awaits the
// reload; the reload completes with true once the label shows its text (an
// empty text for a transaction the engine does not know). Main thread only;
// the label is a component of the window's own tree and lives as long as it.
class IProductTextComponent {
public:
    virtual ~IProductTextComponent() = default;
    virtual void SetTransactionId(std::string transactionId) = 0;
    [[nodiscard]] virtual Platform::Task<bool> ReloadComponentAsync() = 0;
};

}  // namespace Orvex::UI
