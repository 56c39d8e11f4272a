#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"

namespace Orvex::AddressedAssets {

// The developer's prompt for a local content server's address: the layer
// fills in the configured address and waits until an address is submitted.
// The addressed template "LocalServerIPCanvas" carries this component.
class LocalServerIPCanvas : public Platform::Component {
public:
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    // Submits the current text (the first submission counts).
    void Submit() { submitted_.TrySetResult(text_); }
    [[nodiscard]] Platform::Task<std::string> WaitForSubmitAsync() const { return submitted_.GetTask(); }

private:
    std::string text_;
    Platform::TaskCompletionSource<std::string> submitted_;
};

}  // namespace Orvex::AddressedAssets
