/*
 * Turns each bot strategy selection event into a two-line text. Enabling subscribes a handler that
 * rewrites the text and disabling drops the subscription, while the text stays as last written
 * until the next event or Start.
 */
#include "simulation/tuning/MissShotPresenter.h"

#include <typeinfo>

#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/TypeName.h"
#include "simulation/bots/IBotStrategy.h"
#include "simulation/rules/GlobalEvents.h"

namespace Orvex::Corvalis::Debug {

namespace {

// The last part of a full type name ("A::B::ChaseBallStrategy" or
// "A.B.ChaseBallStrategy" gives "ChaseBallStrategy").
std::string LastNamePart(const std::string& fullName) {
    const std::size_t cut = fullName.find_last_of(".:");
    // For "A::B" the cut falls on the second colon, so cut + 1 starts at "B".
    return cut == std::string::npos ? fullName : fullName.substr(cut + 1);
}

}  // namespace

void MissShotPresenter::Start() { missShotText.clear(); }

void MissShotPresenter::OnEnable() {
    using Events::Global::GlobalEvents::BotStrategySelected;
    // The handler captures this, so the subscription must not outlive the presenter.
    subscription =
        Core::GlobalEventDispatcher::Subscribe<BotStrategySelected>([this](const BotStrategySelected& event) {
            std::string name;
            // Without a strategy the name stays empty and the text starts with the line feed.
            if (const ::Corvalis::Simulation::IBotStrategy* strategy = event.Strategy.get()) {
                name = LastNamePart(Platform::DemangledName(typeid(*strategy)));
            }
            missShotText = name + "\n" + (event.IsMiss ? "Miss" : "OK");
        });
}

void MissShotPresenter::OnDisable() { subscription.Reset(); }

}  // namespace Orvex::Corvalis::Debug
