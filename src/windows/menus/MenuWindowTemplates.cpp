/*
 * Builds the node trees of the splash, environment, language and settings windows in code and
 * registers the builders under their window ids. A builder adds the window component to the root,
 * creates the child nodes and stores references to them in the component's fields, which is how
 * the window classes reach their parts. Nodes that must not show at first, such as the language
 * row template and the credits view, are set inactive here. Register has to run before these
 * templates can be looked up by id.
 */
#include "windows/menus/MenuWindowTemplates.h"

#include <string>
#include <vector>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Toggle.h"
#include "services/ClearDataOnClick.h"
#include "ui/UIType.h"
#include "windows/menus/CorvaSplashArtWindow.h"
#include "windows/menus/CreditsView.h"
#include "windows/menus/EnvironmentSelectorWindow.h"
#include "windows/menus/FakeFillBar.h"
#include "windows/menus/LanguageNode.h"
#include "windows/menus/LanguagePopup.h"
#include "windows/menus/SettingsPopup.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/OnOffSwitch.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;
using WindowTemplateParts::AddWindow;

void BuildSplashWindow(GameObject& root) {
    auto* window = AddWindow<CorvaSplashArtWindow>(root);
    // The minimum active time is 1.5 seconds, taken from the constant in the header.
    window->splashWindowMinActiveDuration = MenuWindowTemplates::SplashMinimumSeconds;
    GameObject* barNode = Prefab::CreateChild(root, "FillBar");
    barNode->AddComponent<Platform::Slider>();
    window->fillBar = barNode->AddComponent<FakeFillBar>();
}

// The options appear in the order of the vector, so reordering a caller's list also moves the
// entries' positions.
Platform::Dropdown* AddDropdown(GameObject& root, const char* name, const std::vector<std::string>& options) {
    auto* dropdown = Prefab::CreateChild(root, name)->AddComponent<Platform::Dropdown>();
    dropdown->AddOptions(options);
    return dropdown;
}

void BuildEnvironmentSelector(GameObject& root) {
    auto* window = AddWindow<EnvironmentSelectorWindow>(root);
    using Orvex::Core::BuildEnvironment;
    std::vector<std::string> environments;
    // Written out by hand: a new environment is offered only once it is added to this list.
    for (BuildEnvironment environment : {BuildEnvironment::Development, BuildEnvironment::Testing,
                                         BuildEnvironment::Staging, BuildEnvironment::Production})
        environments.push_back(Orvex::Core::BuildEnvironmentName(environment));
    window->environmentDropDown = AddDropdown(root, "Environment", environments);
    window->configurationDropdown = AddDropdown(root, "Configuration", {"Downloaded", "Bundled"});
    window->acceptButton = AddButton(root, "AcceptButton");
}

GameObject* BuildLanguageRow(GameObject* parent) {
    GameObject* root = GameObject::Create("LanguageRow");
    // Inactive from the start and left so, because this row is only a pattern;
    // LanguagePopup::AddRow activates the copies it makes.
    root->SetActive(false);
    root->SetParent(parent);
    root->AddComponent<Platform::Image>();
    // The toggle sits on the same node as the LanguageNode, which looks for it there. Without it a
    // row could neither join the group nor be found by ConfirmAsync.
    root->AddComponent<Platform::Toggle>();
    auto* row = root->AddComponent<LanguageNode>();
    row->checkMark = Prefab::CreateChild(*root, "CheckMark");
    // Check mark and highlight start hidden to match a LanguageNode whose selected flag starts
    // false. SetSelected ignores an unchanged value, so a mark left visible here would stay on a
    // row that was never selected.
    row->checkMark->SetActive(false);
    row->selectedHighlight = Prefab::CreateChild(*root, "Highlight");
    row->selectedHighlight->SetActive(false);
    row->languageName = Prefab::CreateChild(*root, "Name")->AddComponent<Platform::UiText>();
    return root;
}

void BuildLanguagePopup(GameObject& root) {
    auto* popup = AddWindow<LanguagePopup>(root);
    popup->exitButton = AddButton(root, "ExitButton");
    popup->confirmButton = AddButton(root, "ConfirmButton");
    GameObject* list = Prefab::CreateChild(root, "List");
    list->AddComponent<Platform::VerticalLayoutGroup>();
    popup->listContent = list;
    // The group lives on the list node, but rows do not join it by being children: AddRow sets it
    // on their toggles. ConfirmAsync reads the choice from this same group.
    popup->toggleGroup = list->AddComponent<Platform::ToggleGroup>();
    // The template is kept under its own inactive node, apart from the list, so it is not laid out
    // among the real rows.
    GameObject* templates = Prefab::CreateChild(root, "Templates");
    templates->SetActive(false);
    GameObject* row = Prefab::Build(MenuWindowTemplates::LanguageRowKey, &BuildLanguageRow, templates);
    // AddRow copies the whole node that owns this component. With the reference unset it returns
    // early and the list stays empty.
    popup->languageNodeTemplate = row->GetComponent<LanguageNode>();
}

// A switch over its button, with the on and off masks as children.
OnOffSwitch* AddSwitch(GameObject& parent, const char* name) {
    Platform::Button* button = AddButton(parent, name);
    GameObject* node = button->GetGameObject();
    auto* toggle = node->AddComponent<OnOffSwitch>();
    // The switch and its button share one node, and the masks are children of it, so hiding that
    // node hides the complete switch.
    toggle->button = button;
    toggle->onMask = Prefab::CreateChild(*node, "On")->AddComponent<Platform::Image>();
    toggle->offMask = Prefab::CreateChild(*node, "Off")->AddComponent<Platform::Image>();
    return toggle;
}

// Splits the popup into two sibling nodes, the settings view and the credits view, so that one can
// be shown without the other. Controls go under the view and not the root; only the title and exit
// button belong to both.
void BuildSettingsPopup(GameObject& root) {
    auto* popup = AddWindow<SettingsPopup>(root);
    popup->title = AddText(root, "Title");
    popup->exitButton = AddButton(root, "ExitButton");

    GameObject* view = Prefab::CreateChild(root, "SettingsView");
    popup->settingsView = view;
    popup->soundEffects = AddSwitch(*view, "SoundEffects");
    popup->music = AddSwitch(*view, "Music");
    // The consent switch gets a row node of its own, and the popup keeps both: the row to show or
    // hide the whole entry, the switch for its value.
    GameObject* consentRow = Prefab::CreateChild(*view, "TargetedAdvertisement");
    popup->targetedAdvertisementNode = consentRow;
    popup->targetedAdvertisement = AddSwitch(*consentRow, "Switch");
    // The language row opens the language popup over this one.
    GameObject* languageRow = Prefab::CreateChild(*view, "LanguageButton");
    languageRow->AddComponent<Platform::Image>();
    auto* openLanguages = languageRow->AddComponent<OpenWindowOnClick>();
    // The row opens its window through this component, so SettingsPopup needs no reference to the
    // button, only to the text. With replaceTop false the settings popup stays underneath.
    openLanguages->window = Window::LanguagePopup();
    openLanguages->replaceTop = false;
    popup->changeLanguageText = AddText(*languageRow, "Text");
    popup->facebookButton = AddButton(*view, "FacebookButton");
    popup->facebookButtonText = AddText(*popup->facebookButton->GetGameObject(), "Label");
    // As with the consent row, the wrapper lets the Apple button and its label be hidden together
    // through appleNode.
    GameObject* appleRow = Prefab::CreateChild(*view, "AppleRow");
    popup->appleNode = appleRow;
    popup->appleButton = AddButton(*appleRow, "AppleButton");
    popup->appleButtonText = AddText(*popup->appleButton->GetGameObject(), "Label");
    popup->deleteAccountButton = AddButton(*view, "DeleteAccountButton");
    popup->customerSupportButton = AddButton(*view, "CustomerSupportButton");
    popup->privacyPolicyButton = AddButton(*view, "PrivacyPolicyButton");
    popup->termsAndConditionsButton = AddButton(*view, "TermsAndConditionsButton");
    popup->probabilityButton = AddButton(*view, "ProbabilityButton");
    popup->creditsButton = AddButton(*view, "CreditsButton");
    // Erases every local record and quits.
    GameObject* clearData = Prefab::CreateChild(*view, MenuWindowTemplates::ClearDataButtonName);
    // No popup field points at this node: the click is handled by the component added here, and
    // the node is known only by its name constant.
    clearData->AddComponent<Platform::Image>();
    clearData->AddComponent<Services::ClearDataOnClick>();
    popup->userId = AddText(*view, "UserId");
    popup->gameVersion = AddText(*view, "GameVersion");

    GameObject* credits = Prefab::CreateChild(root, "CreditsView");
    // Hidden at first, so the popup opens on the settings view. The two texts are still created
    // and linked now, ready to be filled while the view is inactive.
    credits->SetActive(false);
    popup->creditsView = credits;
    auto* creditsView = credits->AddComponent<CreditsView>();
    creditsView->gameTeamText = AddText(*credits, "GameTeam");
    creditsView->specialThanksText = AddText(*credits, "SpecialThanks");
}

}  // namespace

void MenuWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<CorvaSplashArtWindow>();
    (void)Orvex::UI::UIType::Of<EnvironmentSelectorWindow>();
    (void)Orvex::UI::UIType::Of<LanguagePopup>();
    (void)Orvex::UI::UIType::Of<SettingsPopup>();
    // Only the builder's address is handed over, paired with the id. A new window here needs its
    // builder, its id in the header, a UIType line above and a registration below.
    GameWindowTemplates::RegisterTemplate(LanguagePopupId, &BuildLanguagePopup);
    GameWindowTemplates::RegisterTemplate(SettingsId, &BuildSettingsPopup);
    GameWindowTemplates::RegisterTemplate(SplashId, &BuildSplashWindow);
    GameWindowTemplates::RegisterTemplate(EnvironmentSelectorId, &BuildEnvironmentSelector);
}

}  // namespace Corvalis::UI
