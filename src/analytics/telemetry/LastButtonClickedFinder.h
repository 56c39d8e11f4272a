#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Corvalis::Telemetry {

// Publishes the path of the interface element the player selected last, for
// the crash-report keys and the monitoring breadcrumbs: every frame it takes
// the current event system's selected node and, when that node's path
// ("Canvas/MainMenu/Play": the names from the scene root down, joined by
// "/") differs from the path published last, publishes
// LastButtonClickedUpdate with it on the global bus. A tap on the element
// already selected publishes nothing; an element that stays selected is
// published once. Nothing happens in a frame without an event system or
// without a selected node.
//
// The last published path is shared by every instance (one per application
// is expected) and is forgotten when the engine goes. Main thread.
class LastButtonClickedFinder final : public Platform::Component {
public:
    // The path published last; empty before the first.
    [[nodiscard]] static const std::string& LastPublishedPath() noexcept;

protected:
    void Update() override;
};

}  // namespace Corvalis::Telemetry
