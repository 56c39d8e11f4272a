/*
 * Builds the object trees of the login, login conflict, authentication and account deletion
 * windows in code. Register ties each window id to its builder. A builder puts the window
 * component on the given root, creates the child objects and stores them in the component's
 * handles, through which the window later reaches them. The small helpers above the builders
 * create the repeated pieces: buttons, input fields, data panels and stage panels.
 */
#include "windows/menus/AccountWindowTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "ui/UIType.h"
#include "windows/menus/AccountDeletionPopup.h"
#include "windows/menus/AuthenticationPopup.h"
#include "windows/menus/LoginConflictPopup.h"
#include "windows/menus/LoginWindow.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;

GameObject* AccountChild(GameObject& parent, const char* name) {
    return Platform::Prefab::CreateChild(parent, name);
}

using WindowTemplateParts::AddText;
using WindowTemplateParts::AddWindow;

// The label is created under the button's own object and not returned, so a caller that wants one
// gets no handle to it.
Platform::Button* AddButton(GameObject& parent, const char* name, bool withLabel = false) {
    Platform::Button* button = WindowTemplateParts::AddButton(parent, name);
    if (withLabel) AddText(*button->GetGameObject(), "Label");
    return button;
}

// The three texts hang from the panel's own node, not from the root, so the device and the cloud
// panel can use the same child names without clashing.
ConflictUserDataPanel* AddPanel(GameObject& root, const char* name) {
    GameObject* node = AccountChild(root, name);
    auto* panel = node->AddComponent<ConflictUserDataPanel>();
    panel->levelText = AddText(*node, "Level");
    panel->coinsText = AddText(*node, "Coins");
    panel->gemsText = AddText(*node, "Gems");
    return panel;
}

void BuildLoginConflictPopup(GameObject& root) {
    auto* popup = AddWindow<LoginConflictPopup>(root);
    popup->deviceDataPanel = AddPanel(root, "DeviceData");
    popup->cloudDataPanel = AddPanel(root, "CloudData");
    popup->useDeviceButton = AddButton(root, "UseDeviceButton");
    popup->useCloudButton = AddButton(root, "UseCloudButton");
    popup->exitButton = AddButton(root, "ExitButton");
}

Platform::InputField* AddField(GameObject& root, const char* name, Platform::InputContentType type) {
    GameObject* node = AccountChild(root, name);
    auto* field = node->AddComponent<Platform::InputField>();
    // The content type is what sets the password field apart from the username field; the rest of
    // the two is built alike.
    field->contentType = type;
    field->textComponent = AddText(*node, "Text");
    return field;
}

void BuildAuthenticationPopup(GameObject& root) {
    auto* popup = AddWindow<AuthenticationPopup>(root);
    popup->title = AddText(root, "Title");
    popup->body = AddText(root, "Body");
    popup->confirmButton = AddButton(root, "ConfirmButton", true);
    popup->exitButton = AddButton(root, "ExitButton");
    popup->username = AddField(root, "Username", Platform::InputContentType::Standard);
    popup->password = AddField(root, "Password", Platform::InputContentType::Password);
}

void BuildLoginWindow(GameObject& root) {
    auto* window = AddWindow<LoginWindow>(root);
    // The login buttons go under a node of their own, so the vertical group arranges them and
    // leaves the row of links below alone.
    GameObject* column = AccountChild(root, "Buttons");
    window->verticalLayoutGroup = column->AddComponent<Platform::VerticalLayoutGroup>();
    // These three names are constants of AccountWindowTemplates, unlike the literals used for the
    // links, so changing a constant renames the object built here.
    window->facebookButton = AddButton(*column, AccountWindowTemplates::LoginWindowFacebookButton);
    window->appleButton = AddButton(*column, AccountWindowTemplates::LoginWindowAppleButton);
    window->guestButton = AddButton(*column, AccountWindowTemplates::LoginWindowGuestButton);
    GameObject* links = AccountChild(root, "Links");
    window->horizontalLayoutGroup = links->AddComponent<Platform::HorizontalLayoutGroup>();
    window->privacyPolicyButton = AddButton(*links, "PrivacyPolicyButton");
    window->termsAndConditionsButton = AddButton(*links, "TermsAndConditionsButton");
}

// A stage panel: its component on a child `name`, the shown or hidden object
// (inactive until a stage is activated) and its text.
template <class T>
T* AddDeletionPanel(GameObject& root, const char* name) {
    GameObject* node = AccountChild(root, name);
    auto* stage = node->AddComponent<T>();
    // The component sits on the outer node and switches only this inner one, so hiding a stage
    // leaves the component's own object active. The text, and the buttons added later, lie inside
    // and come and go with the stage.
    GameObject* panel = AccountChild(*node, "Panel");
    panel->SetActive(false);
    stage->panel = panel;
    stage->text = AddText(*panel, "Text");
    return stage;
}

// A button of class T (one of the one-purpose buttons) on a child `name`.
template <class T>
T* AddButtonOf(GameObject& parent, const char* name) {
    GameObject* node = AccountChild(parent, name);
    node->AddComponent<Platform::Image>();
    return node->AddComponent<T>();
}

void BuildAccountDeletionPopup(GameObject& root) {
    auto* popup = AddWindow<AccountDeletionPopup>(root);
    auto* information = AddDeletionPanel<AccountDeletionInformationPanel>(root, "InformationPanel");
    auto* warning = AddDeletionPanel<AccountDeletionWarningPanel>(root, "WarningPanel");
    auto* confirmation = AddDeletionPanel<AccountDeletionConfirmationPanel>(root, "ConfirmationPanel");
    auto* cancelled = AddDeletionPanel<AccountDeletionCancelledPanel>(root, "CancelledPanel");
    // ShowOnly reaches only the panels in this list; one left out would stay inactive in its
    // stage. The order does not matter, as panels are picked by stage or by class.
    popup->panels = {information, warning, confirmation, cancelled};
    // Placed inside the information panel, so deletion can be requested from that stage alone.
    popup->deleteAccountButton = AddButton(*information->panel, "DeleteAccountButton");
    // The cancelled stage has nothing left to cancel.
    for (AccountDeletionPanelBase* stage : {static_cast<AccountDeletionPanelBase*>(information),
                                            static_cast<AccountDeletionPanelBase*>(warning),
                                            static_cast<AccountDeletionPanelBase*>(confirmation)}) {
        // Three buttons share one name but have different parents, and each is hidden with its
        // panel. The popup subscribes them all to the same cancel callback when it is entered, so
        // the list must be filled before that.
        popup->cancelDeletionButtons.emplace_back(
            AddButton(*stage->panel, AccountWindowTemplates::AccountDeletionCancelButton));
    }
    (void)AddButtonOf<ReadMoreAccountDeletionButton>(root, "ReadMoreButton");
    // Like the read-more button, this one is a child of the root and not of a stage panel, so it
    // stays available whichever stage is shown. It closes by layer, hence the popup layer set
    // here.
    AddButtonOf<CloseWindowOnLayerOnClick>(root, AccountWindowTemplates::AccountDeletionCloseButton)
        ->uiLayer = GameUILayers::Popup;
}

}  // namespace

// The results of the type lookups are dropped: they are called for their effect alone, ahead of
// the templates. Each of the four windows appears in both groups, so keep the two in step when
// adding or removing one.
void AccountWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<LoginConflictPopup>();
    (void)Orvex::UI::UIType::Of<AuthenticationPopup>();
    (void)Orvex::UI::UIType::Of<LoginWindow>();
    (void)Orvex::UI::UIType::Of<AccountDeletionPopup>();
    // Only the builder's address is handed over; no window is built at this point.
    GameWindowTemplates::RegisterTemplate(LoginWindowId, &BuildLoginWindow);
    GameWindowTemplates::RegisterTemplate(LoginConflictPopupId, &BuildLoginConflictPopup);
    GameWindowTemplates::RegisterTemplate(AuthenticationPopupId, &BuildAuthenticationPopup);
    GameWindowTemplates::RegisterTemplate(AccountDeletionPopupId, &BuildAccountDeletionPopup);
}

}  // namespace Corvalis::UI
