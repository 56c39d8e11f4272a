#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Orvex::Corvalis::Debug {

// A debug label that shows the bot planner's last decision: the strategy's
// type name without its namespaces, a line feed, then "Miss" or "OK".
// Listens to GlobalEvents::BotStrategySelected on the global bus while enabled.
class MissShotPresenter : public Platform::Component {
public:
    [[nodiscard]] const std::string& Text() const noexcept { return missShotText; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string missShotText;
    Platform::Subscription subscription;
};

}  // namespace Orvex::Corvalis::Debug
