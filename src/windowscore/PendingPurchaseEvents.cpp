/*
 * Turns the loosely typed argument array of a pending-purchase event into a typed wrapper,
 * checking the array's length before touching each slot. A mismatched id or fail type quietly
 * keeps its default, while mismatched value changes or context data throw.
 */
#include "windowscore/PendingPurchaseEvents.h"

#include <any>

#include "platform/util/Exceptions.h"

namespace Corvalis::UI {

EventArgumentsWrapper EventArgumentsWrapper::From(const Orvex::Core::ObjectArray& args) {
    EventArgumentsWrapper wrapper;
    if (!args.empty()) {
        // The pointer form of any_cast gives null instead of throwing, so an empty slot or another
        // type leaves the id empty.
        if (const auto* id = std::any_cast<std::string>(&args[0])) wrapper.TransactionId = *id;
    }
    // Testing has_value first keeps an absent value apart from a wrong type, since any_cast
    // answers null for both.
    if (args.size() >= 2 && args[1].has_value()) {
        const auto* changes = std::any_cast<ValueChanges>(&args[1]);
        if (changes == nullptr)
            throw Platform::ArgumentException(
                "The pending-purchase event's value changes are of another type.");
        wrapper.ChangedValues = *changes;
    }
    if (args.size() >= 3 && args[2].has_value()) {
        const auto* context = std::any_cast<Orvex::Qbx::ContextData>(&args[2]);
        if (context == nullptr)
            throw Platform::ArgumentException(
                "The pending-purchase event's context data are of another type.");
        wrapper.ContextData = *context;
    }
    if (args.size() >= 4) {
        if (const auto* type = std::any_cast<TransactionFailType>(&args[3])) {
            wrapper.FailType = *type;
        } else if (const auto* code = std::any_cast<int>(&args[3])) {
            wrapper.FailType = static_cast<TransactionFailType>(*code);
        }
    }
    return wrapper;
}

}  // namespace Corvalis::UI
