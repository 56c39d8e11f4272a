#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
class TextComponentBase;
class Toggle;
}  // namespace Platform

namespace Corvalis::UI {

// One row of the language list: the language's name, its code (empty for
// the row that follows the device language), and its selection shown by a
// check mark and a highlight. The row's toggle (on the same node, found
// when the node is created) selects it: its changes call
// SetSelected(value, false). Main thread.
class LanguageNode final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> checkMark;
    Platform::Handle<Platform::GameObject> selectedHighlight;
    Platform::Handle<Platform::TextComponentBase> languageName;
    std::string LanguageCode;

    void SetLanguageName(const std::string& name);
    // A change of selection: stored; the check mark follows it when
    // `setCheckmark`, the highlight always, and the toggle is set to match.
    // The same value again does nothing.
    void SetSelected(bool selected, bool setCheckmark);

    [[nodiscard]] bool IsSelected() const noexcept { return selected; }
    [[nodiscard]] Platform::Toggle* Toggle() const { return toggle.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::Toggle> toggle;
    Platform::Subscription toggleChanges;
    bool selected = false;
};

}  // namespace Corvalis::UI
