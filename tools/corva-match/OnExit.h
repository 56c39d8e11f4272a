#pragma once

#include <functional>
#include <utility>

namespace Corvalis::Tools {

// Runs its action when it goes, so that a run that fails half-way leaves no
// process-wide seam pointing at its objects.
class OnExit {
public:
    explicit OnExit(std::function<void()> action) : action(std::move(action)) {}
    ~OnExit() { action(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> action;
};

}  // namespace Corvalis::Tools
