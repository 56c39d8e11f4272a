#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/util/EventSource.h"

namespace Corvalis::Characters {
struct EquipmentOverMaxLevelEvent;
}

namespace Corvalis::Telemetry {

// Turns the equipment catalogue's over-maximum events into crash-report
// context: for an item not reported yet in the current backend session it
// sets the custom keys "ProductId", "CurrentEquipmentLevel" and
// "MaxEquipmentLevel" (decimal texts) and sends one non-fatal report of
// EquipmentOverMaxLevelException. A new session (Network.OnSessionCreated)
// forgets the reported items, so every session reports each item at most
// once.
//
// Created and driven by the crash-key state logger, which subscribes it when
// it initialises and unsubscribes it when it is switched off. Main thread
// (events on the publishing thread).
class SessionWithWrongEquipmentLevel {
public:
    // Identifies the non-fatal report by its type alone; it carries no message.
    class EquipmentOverMaxLevelException final : public std::exception {
    public:
        [[nodiscard]] const char* what() const noexcept override { return ""; }
    };

    SessionWithWrongEquipmentLevel() = default;
    SessionWithWrongEquipmentLevel(const SessionWithWrongEquipmentLevel&) = delete;
    SessionWithWrongEquipmentLevel& operator=(const SessionWithWrongEquipmentLevel&) = delete;

    // Subscribes to EquipmentOverMaxLevelEvent and Network.OnSessionCreated
    // on the global bus (again: replaces the earlier subscriptions).
    void SubscribeToEvents();
    void UnsubscribeToEvents();

    void OnEquipmentOverMaxLevel(const Characters::EquipmentOverMaxLevelEvent& event);

    // The product ids reported in the current session, in report order.
    [[nodiscard]] const std::vector<std::string>& AlreadySentEquipmentProductIds() const noexcept {
        return alreadySentEquipmentProductId_;
    }

private:
    std::vector<std::string> alreadySentEquipmentProductId_;
    Platform::Subscription overMaxLevel_;
    Platform::Subscription sessionCreated_;
};

}  // namespace Corvalis::Telemetry
