#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/DataAccess.h"
#include "promo/engine/triggers/MultiTriggerEvent.h"

namespace Orvex::PromoSystem {

class Trigger;

// The owner's method a trigger calls on every firing.
using TriggerCallback = std::function<void()>;

// The configuration of a trigger: a data asset shipped with the campaign
// content (its name is the trigger's name). Shared by every trigger built
// from it; data accesses may rewrite WillActivate and OnActivateEvents when
// they are processed. Held by shared pointer: the content loader and the
// triggers share it, and a trigger that builds its own config owns it alone.
class TriggerConfig : public DataAccessTarget, public std::enable_shared_from_this<TriggerConfig> {
public:
    std::string name;
    // 0 or less: unlimited; otherwise the trigger fires at most this many times.
    std::int32_t MaxActivations = 0;
    // Disabling the trigger resets it; a disabled trigger then ignores its reset events.
    bool ResetOnDisable = false;
    // Promotion events published after every firing.
    std::vector<std::string> onActivateEvents;
    MultiTriggerEventInfo ResetEventInfo;
    MultiTriggerEventInfo EnableEventInfo;
    MultiTriggerEventInfo DisableEventInfo;
    // False at the moment of firing: the firing is swallowed.
    bool willActivate = true;
    PromoSystem::DataAccessDictionary DataAccessDictionary;

    ~TriggerConfig() override = default;
    TriggerConfig(const TriggerConfig&) = delete;
    TriggerConfig& operator=(const TriggerConfig&) = delete;

    [[nodiscard]] const std::string& TriggerName() const noexcept { return name; }

    // A new, disabled trigger of the config's kind bound to this config and
    // the callback; null for a kind that builds none. The config must be held
    // by a shared pointer.
    [[nodiscard]] virtual std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) = 0;
    // Logs the authoring errors of the kind; the base logs none.
    virtual void OnValidate();

    // Processes the data accesses under the given property names, in order.
    void ProcessDataAccesses(std::span<const std::string_view> propertyNames);

    // Writable properties: "WillActivate" (bool), "OnActivateEvents" (list of texts).
    [[nodiscard]] const DataAccessProperty* FindDataAccessProperty(
        std::string_view propertyName) const override;

protected:
    TriggerConfig() = default;
};

}  // namespace Orvex::PromoSystem
