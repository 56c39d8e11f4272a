#pragma once

#include <optional>
#include <string>

#include "core/events/EventDispatcher.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"
#include "wallet/QbxResults.h"

// The events that announce how a wallet transaction ended, on the
// application's text-keyed bus (Orvex::Core::EventDispatcher<>). The
// pending-purchase wallet handler publishes one per wallet update, on the
// thread that raised the update; the pending-purchase popup and the premium
// pack popup listen to them.
//
// Arguments, an ObjectArray:
//   [0] the wallet transaction id (std::string; empty std::any when the
//       update names no transaction),
//   [1] the update's value changes (Orvex::Qbx::ValueCollection of
//       IProductPropertyValueChange; empty std::any when it has none),
//   [2] its context data (Orvex::Qbx::ContextData; empty std::any when absent),
//   [3] the fail event only: its TransactionFailType.
namespace Corvalis::UI {

enum class TransactionFailType { ERROR = 0, INSUFFICIENT_FUNDS = 1 };

inline constexpr const char* TransactionPendingSuccessEvent = "TransactionPendingSuccessEvent";
inline constexpr const char* TransactionPendingCancelledEvent = "TransactionPendingCancelledEvent";
inline constexpr const char* TransactionPendingFailEvent = "TransactionPendingFailEvent";

using ValueChanges = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>;

// The readable form of such an argument array.
struct EventArgumentsWrapper {
    // Empty when [0] is absent or not text.
    std::string TransactionId;
    std::optional<ValueChanges> ChangedValues;
    std::optional<Orvex::Qbx::ContextData> ContextData;
    // From [3] when the array has four entries or more (a TransactionFailType,
    // or its number as an int); ERROR otherwise.
    TransactionFailType FailType = TransactionFailType::ERROR;

    // Platform::ArgumentException when [1] or [2] is present but of another
    // type than the ones above.
    [[nodiscard]] static EventArgumentsWrapper From(const Orvex::Core::ObjectArray& args);
};

}  // namespace Corvalis::UI
