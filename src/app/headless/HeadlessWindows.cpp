#include "app/headless/HeadlessWindows.h"

#include "app/headless/HeadlessRewards.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "core/states/ZQStatesManager.h"
#include "devtools/replay/ReplayWindowTemplates.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchControls.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/Overlay.h"
#include "match/results/RewardsWindow.h"
#include "match/view/CameraManager.h"
#include "match/view/CameraZoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "ui/UIAddressedTemplateLoader.h"
#include "ui/UIContainerInstantiator.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/match/TierSelectorTemplates.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/Window.h"

namespace Corvalis::Headless {

namespace {

using Orvex::UI::UIType;
using UI::Window;

// The overlay's own template, and the binding that gives it the window
// manager's exit when the window is made.
void AddOverlay(Platform::GameObject& root) {
    Match::Overlay::BuildTemplate(root);
    root.AddComponent<OverlayExitBinding>();
}

// One entry's stand-in: its class and how its template fills the root;
// `keepTemplate`: a template already registered for the entry is kept.
struct StandIn {
    Window* (*entry)();
    UIType type;
    void (*addWindow)(Platform::GameObject& root);
    bool keepTemplate = false;
};

}  // namespace

void InstallStandInWindows() {
    Window::RegisterTypes();
    UI::GenericPopupSkin::RegisterTypes();
    UI::GameWindowTemplates::Register();
    UI::MatchWindowTemplates::Register();
    UI::MenuAndResultTemplates::Register();
    UI::TierSelectorTemplates::Register();
    DevTools::ReplayWindowTemplates::Register();
    const StandIn standIns[] = {
        {&Window::Overlay, UIType::Of<Match::Overlay>(), &AddOverlay, true},
        {&Window::RewardsWindow, UIType::Of<Match::RewardsWindow>(), &AddRewardsWindow, true},
    };
    for (const StandIn& standIn : standIns) {
        Window* entry = standIn.entry();
        if (entry == nullptr)
            throw Platform::InvalidOperationException("The window registry has no such entry.");
        // An entry whose own class has landed keeps its class and its template.
        if (!entry->StandIn(standIn.type)) continue;
        if (standIn.keepTemplate && UI::GameWindowTemplates::IsRegistered(entry->templateGuid)) continue;
        auto addWindow = standIn.addWindow;
        UI::GameWindowTemplates::RegisterTemplate(
            entry->templateGuid, [addWindow](Platform::GameObject& root) { addWindow(root); });
    }
}

UI::GameUIManager& CreateGameUIManager(Platform::DiContainer& container) {
    InstallStandInWindows();
    UI::GameWindowTemplates::InstallCatalog();
    Platform::GameObject* node = Platform::GameObject::Create(UI::GameUIManager::NodeName);
    Platform::Engine::Current().DontDestroyOnLoad(node);
    auto* manager = node->AddComponent<UI::GameUIManager>();
    auto setup = std::make_shared<UI::Window::Setup>();
    // The entries of windows not built yet stay unregistered, as they do for
    // the game installer (which names them in its log).
    (void)Window::RegisterUIs(*setup);
    manager->Initialize(std::make_shared<Orvex::UI::UIAddressedTemplateLoader>(),
                        std::make_shared<Orvex::UI::UIContainerInstantiator>(container), setup);
    return *manager;
}

void OverlayExitBinding::Inject(Platform::DiContainer& container) {
    if (auto* overlay = GetGameObject()->GetComponent<Match::Overlay>()) {
        overlay->windowExit = container.TryResolve<Match::IOverlayWindowExit>();
    }
}

}  // namespace Corvalis::Headless
