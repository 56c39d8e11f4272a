#pragma once

// A condition of the tutorial: the start test of a sequence (all must hold)
// and the wait of a step (the sequence goes on once it holds). Conditions are
// authored data; each concrete class reads the game's state when asked.
// Main thread.
namespace Corvalis::Tutorial {

class ATutorialCondition {
public:
    virtual ~ATutorialCondition();
    [[nodiscard]] virtual bool IsValid() = 0;
};

}  // namespace Corvalis::Tutorial
