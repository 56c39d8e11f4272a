#pragma once

namespace Corvalis::Simulation {

// One decision rule of the bot planner. The strategies derive from this; the
// debug presenter shows a selected strategy by its type name.
class IBotStrategy {
public:
    virtual ~IBotStrategy() = default;
};

}  // namespace Corvalis::Simulation
