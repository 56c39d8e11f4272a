/*
 * Builds the object trees of the game's popups, loading window and two plain windows in code.
 * Register gives Prefab one builder per template id, and each builder gets a root object to fill.
 * AddWindow puts the canvas parts and the window component on that root, the other helpers add
 * named children, and the builder then binds the window's fields to the components it has just
 * made.
 */
#include "windows/core/GameWindowTemplates.h"

#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "windows/core/GenericPopup.h"
#include "windows/core/LoadingWindow.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

// The canvas and its group go on before the window component, so they are already on the root when
// T is added. The result is returned for the builder to bind its fields.
template <class T>
T* AddWindow(GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    return root.AddComponent<T>();
}

Platform::TextComponentBase* AddText(GameObject& parent, const char* name) {
    return Prefab::CreateChild(parent, name)->AddComponent<Platform::UiText>();
}

// A button with its picture and, when `labelled`, a label under it.
Platform::Button* AddButton(GameObject& parent, const char* name, bool labelled, Platform::Image** image) {
    GameObject* node = Prefab::CreateChild(parent, name);
    Platform::Image* picture = node->AddComponent<Platform::Image>();
    // The picture is an optional result: the exit button passes null because no popup field refers
    // to its image.
    if (image != nullptr) *image = picture;
    auto* button = node->AddComponent<Platform::Button>();
    if (labelled) AddText(*node, "Label");
    return button;
}

// Works for each T that has the title, body, button and button image fields bound below. The three
// popup templates share it, so a child added or renamed here changes all of them.
template <class T>
T* BuildPopup(GameObject& root) {
    T* popup = AddWindow<T>(root);
    GameObject* blocker = Prefab::CreateChild(root, "InputBlocker");
    blocker->AddComponent<Platform::Image>();
    blocker->AddComponent<PopupInputBlockerColorController>();
    popup->title = Platform::Handle<Platform::TextComponentBase>(AddText(root, "Title"));
    popup->body = Platform::Handle<Platform::TextComponentBase>(AddText(root, "Body"));
    // AddButton fills both pointers, so the image handles can be bound only after the two button
    // calls.
    Platform::Image* confirmImage = nullptr;
    Platform::Image* cancelImage = nullptr;
    popup->confirmButton =
        Platform::Handle<Platform::Button>(AddButton(root, "ConfirmButton", true, &confirmImage));
    popup->cancelButton =
        Platform::Handle<Platform::Button>(AddButton(root, "CancelButton", true, &cancelImage));
    popup->exitButton = Platform::Handle<Platform::Button>(AddButton(root, "ExitButton", false, nullptr));
    popup->confirmButtonImage = Platform::Handle<Platform::Image>(confirmImage);
    popup->cancelButtonImage = Platform::Handle<Platform::Image>(cancelImage);
    return popup;
}

}  // namespace

void GameWindowTemplates::Register() {
    Prefab::Register(GenericPopupId, [](GameObject& root) { BuildPopup<GenericPopup>(root); });
    Prefab::Register(CriticalPopupId, [](GameObject& root) { BuildPopup<CriticalPopup>(root); });
    Prefab::Register(GenericPopupWithScrollId, [](GameObject& root) {
        auto* popup = BuildPopup<GenericPopupWithScroll>(root);
        popup->scrollRect = Platform::Handle<Platform::ScrollRect>(
            Prefab::CreateChild(root, "BodyScroll")->AddComponent<Platform::ScrollRect>());
    });
    // These two windows get no children and no bound fields here, only the canvas parts and their
    // component.
    Prefab::Register(ConnectionLostId, [](GameObject& root) { AddWindow<ConnectionLostWindow>(root); });
    Prefab::Register(LoadingConfigId, [](GameObject& root) { AddWindow<LoadingConfigWindow>(root); });
    Prefab::Register(LoadingWindowId, [](GameObject& root) {
        auto* window = AddWindow<LoadingWindow>(root);
        window->loadingText = Platform::Handle<Platform::TextComponentBase>(AddText(root, "LoadingText"));
        window->opaqueBackground = Platform::Handle<Platform::Image>(
            Prefab::CreateChild(root, "OpaqueBackground")->AddComponent<Platform::Image>());
        GameObject* splash = Prefab::CreateChild(root, "SplashBackground");
        splash->AddComponent<Platform::Image>();
        // The splash starts hidden. The window holds the whole object rather than its image, so it
        // can be switched on with SetActive.
        splash->SetActive(false);
        window->splashBackground = Platform::Handle<GameObject>(splash);
    });
}

}  // namespace Corvalis::UI
