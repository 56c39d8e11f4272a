#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"

namespace Orvex::UI {

// Base of the view pieces of promotion layouts: a piece that fills itself
// (from an offer's data, a configured id, ...) when asked to reload.
//
// When the piece is enabled and `runOnEnable` is set, it starts
// ReloadComponentAsync() without awaiting it; that reload stays reachable
// through LastEnableReload() (a failure nobody reads reaches the task
// layer's unobserved-failure handler). A piece sets IsReady itself once its
// last reload has finished. Main thread only.
class ReloadableComponent : public Platform::Component {
public:
    // Set in the layout.
    bool runOnEnable = false;

    // Fills the piece; completes with true when the piece shows its content.
    [[nodiscard]] virtual Platform::Task<bool> ReloadComponentAsync() = 0;

    [[nodiscard]] bool IsReady() const noexcept { return isReady_; }
    // The reload the last enable started, if any.
    [[nodiscard]] const std::optional<Platform::Task<bool>>& LastEnableReload() const noexcept {
        return lastEnableReload_;
    }

protected:
    void OnEnable() override;
    void SetIsReady(bool isReady) noexcept { isReady_ = isReady; }

private:
    bool isReady_ = false;
    std::optional<Platform::Task<bool>> lastEnableReload_;
};

}  // namespace Orvex::UI
