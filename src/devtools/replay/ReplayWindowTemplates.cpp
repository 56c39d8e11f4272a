/*
 * Builds the replay window's object tree and registers that builder under the template id. Build
 * puts the window component on the root first, then stores each child control in that component's
 * handles as it creates it, which is how the window reaches its slider, drop-down and buttons.
 */
#include "devtools/replay/ReplayWindowTemplates.h"

#include "devtools/replay/ReplayWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::DevTools {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using UI::WindowTemplateParts::AddButton;
using UI::WindowTemplateParts::AddText;
using UI::WindowTemplateParts::AddWindow;

}  // namespace

void ReplayWindowTemplates::Build(GameObject& root) {
    auto* window = AddWindow<UI::ReplayWindow>(root);
    window->framesSlider = Prefab::CreateChild(root, "FramesSlider")->AddComponent<Platform::Slider>();
    GameObject* files = Prefab::CreateChild(root, "FilesDropdown");
    auto* dropdown = files->AddComponent<Platform::Dropdown>();
    // The drop-down shows its choice through captionText, so the label made under its own node has
    // to be assigned here.
    dropdown->captionText = AddText(*files, "Label");
    window->filesDropdown = dropdown;
    window->trimLeftButton = AddButton(root, "TrimLeft");
    window->trimRightButton = AddButton(root, "TrimRight");
    window->playButton = AddButton(root, "Play");
    window->saveButton = AddButton(root, "Save");
    window->closeButton = AddButton(root, "Close");
}

// The UIType::Of result is discarded: the call is made for its effect of making the window class
// known.
void ReplayWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<UI::ReplayWindow>();
    UI::GameWindowTemplates::RegisterTemplate(ReplayId, &ReplayWindowTemplates::Build);
}

}  // namespace Corvalis::DevTools
