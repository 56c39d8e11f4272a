#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/BindActionToButton.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}

namespace Corvalis::UI {

// The game's one listener of the window manager's back-button event. While
// a tutorial runs the press is ignored. Otherwise the top-most window (the
// decoration layer left aside) may handle the press itself; if it does not,
// the rule of its class's layer applies: on a full-screen layer (Window,
// WindowOverlay, Overlay) go back one window of the current application
// state, else one application state; on Popup close the top popup; on any
// other layer log "Unexpected layer on back button: {0}. Behaviour not
// defined." and do nothing. Subscribes when its object starts (the game's
// window manager must exist then) and unsubscribes when it is destroyed.
// Main thread.
class BackButtonHandler final : public Platform::Component {
public:
    void Construct(Orvex::StatesManager::ZQStatesManager* statesManager);

    void OnBackButtonSelected();
    // Replaces the top of a layer with that layer's previous window when
    // the newest window-history entry was recorded in the current
    // application state; whether it did.
    bool ReplaceWithPreviousIfSameState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> zqStatesManager;
    Platform::Subscription backButtonSelected;
};

// Cancels matchmaking through the match driver of the scene.
class BackButton final : public Orvex::UI::OnClickButton {
public:
    void OnClick() override;
};

// Shows its target when it is hidden and hides it when it is shown.
class ToggleActiveStateOnClick final : public Orvex::UI::OnClickButton {
public:
    Platform::Handle<Platform::GameObject> targetObject;

    void OnClick() override;
};

}  // namespace Corvalis::UI
