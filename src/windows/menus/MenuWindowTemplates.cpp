#include "windows/menus/MenuWindowTemplates.h"

#include <string>
#include <vector>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windows/core/GameWindowTemplates.h"
#include "windows/menus/CorvaSplashArtWindow.h"
#include "windows/menus/EnvironmentSelectorWindow.h"
#include "windows/menus/FakeFillBar.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

template <class T>
T* AddWindow(GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    return root.AddComponent<T>();
}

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
    GameObject* accept = Prefab::CreateChild(root, "AcceptButton");
    accept->AddComponent<Platform::Image>();
    window->acceptButton = accept->AddComponent<Platform::Button>();
}

}  // namespace

void MenuWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<CorvaSplashArtWindow>();
    (void)Orvex::UI::UIType::Of<EnvironmentSelectorWindow>();
    GameWindowTemplates::RegisterTemplate(SplashId, &BuildSplashWindow);
    GameWindowTemplates::RegisterTemplate(EnvironmentSelectorId, &BuildEnvironmentSelector);
}

}  // namespace Corvalis::UI
