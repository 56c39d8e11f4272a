#pragma once

#include "platform/di/DiContainer.h"

namespace Corvalis::Tutorial {

// The application's service container as the tutorial reaches it: the
// conditions resolve the level-up service and the local profile manager from
// it when they are asked. The game installer installs its kept container once
// it has stored it; tests install their own. Borrowed: whoever installs a
// container keeps it alive until it is replaced or reset (Install(nullptr)).
// With none installed nothing resolves (the conditions take their
// no-service answers). Main thread.
class TutorialServiceContainer {
public:
    TutorialServiceContainer() = delete;

    static void Install(Platform::DiContainer* container) noexcept { Slot() = container; }
    [[nodiscard]] static Platform::DiContainer* Installed() noexcept { return Slot(); }
    // The installed container's instance of T; null without a container or a binding.
    template <class T>
    [[nodiscard]] static T* TryResolve() {
        Platform::DiContainer* container = Installed();
        return container != nullptr ? container->TryResolve<T>() : nullptr;
    }

private:
    static Platform::DiContainer*& Slot() noexcept {
        static Platform::DiContainer* container = nullptr;
        return container;
    }
};

}  // namespace Corvalis::Tutorial
