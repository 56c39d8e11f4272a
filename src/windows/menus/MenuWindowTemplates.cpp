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
#include "ui/UIType.h"
#include "windows/core/GameWindowTemplates.h"
#include "windows/core/WindowTemplateParts.h"
#include "windows/menus/CorvaSplashArtWindow.h"
#include "windows/menus/EnvironmentSelectorWindow.h"
#include "windows/menus/FakeFillBar.h"
#include "windows/menus/LanguageNode.h"
#include "windows/menus/LanguagePopup.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddWindow;

void BuildSplashWindow(GameObject& root) {
    auto* window = AddWindow<CorvaSplashArtWindow>(root);
    window->splashWindowMinActiveDuration = MenuWindowTemplates::SplashMinimumSeconds;
    GameObject* barNode = Prefab::CreateChild(root, "FillBar");
    barNode->AddComponent<Platform::Slider>();
    window->fillBar = barNode->AddComponent<FakeFillBar>();
}

Platform::Dropdown* AddDropdown(GameObject& root, const char* name, const std::vector<std::string>& options) {
    auto* dropdown = Prefab::CreateChild(root, name)->AddComponent<Platform::Dropdown>();
    dropdown->AddOptions(options);
    return dropdown;
}

void BuildEnvironmentSelector(GameObject& root) {
    auto* window = AddWindow<EnvironmentSelectorWindow>(root);
    using Orvex::Core::BuildEnvironment;
    std::vector<std::string> environments;
    for (BuildEnvironment environment : {BuildEnvironment::Development, BuildEnvironment::Testing,
                                         BuildEnvironment::Staging, BuildEnvironment::Production})
        environments.push_back(Orvex::Core::BuildEnvironmentName(environment));
    window->environmentDropDown = AddDropdown(root, "Environment", environments);
    window->configurationDropdown = AddDropdown(root, "Configuration", {"Downloaded", "Bundled"});
    window->acceptButton = AddButton(root, "AcceptButton");
}

GameObject* BuildLanguageRow(GameObject* parent) {
    GameObject* root = GameObject::Create("LanguageRow");
    root->SetActive(false);
    root->SetParent(parent);
    root->AddComponent<Platform::Image>();
    root->AddComponent<Platform::Toggle>();
    auto* row = root->AddComponent<LanguageNode>();
    row->checkMark = Prefab::CreateChild(*root, "CheckMark");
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
    popup->toggleGroup = list->AddComponent<Platform::ToggleGroup>();
    GameObject* templates = Prefab::CreateChild(root, "Templates");
    templates->SetActive(false);
    GameObject* row = Prefab::Build(MenuWindowTemplates::LanguageRowKey, &BuildLanguageRow, templates);
    popup->languageNodeTemplate = row->GetComponent<LanguageNode>();
}

}  // namespace

void MenuWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<CorvaSplashArtWindow>();
    (void)Orvex::UI::UIType::Of<EnvironmentSelectorWindow>();
    (void)Orvex::UI::UIType::Of<LanguagePopup>();
    GameWindowTemplates::RegisterTemplate(LanguagePopupId, &BuildLanguagePopup);
    GameWindowTemplates::RegisterTemplate(SplashId, &BuildSplashWindow);
    GameWindowTemplates::RegisterTemplate(EnvironmentSelectorId, &BuildEnvironmentSelector);
}

}  // namespace Corvalis::UI
