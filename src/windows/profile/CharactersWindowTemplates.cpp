/*
 * Registers builders for the characters window and its grid slots, and supplies the info panels
 * the shared layout needs. Register stores the builders; when the window's one runs, it adds the
 * window component and passes it to BuildScene, which gives the layout two functions that create
 * the item and ability panels. The layout code thus sees these panels only through their
 * interfaces.
 */
#include "windows/profile/CharactersWindowTemplates.h"

#include "characters/ui/CharactersWindow.h"
#include "characters/ui/CharactersWindowTemplate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windows/profile/AbilityInfoPanel.h"
#include "windows/profile/ItemInfoPanel.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Characters::UI::CharactersWindow;
using Characters::UI::CharactersWindowTemplate;
using Platform::GameObject;
using WindowTemplateParts::AddText;

// Creates the panel together with the text nodes its handles point to. The handles are filled here
// in code, so a text added to the panel also needs its node here.
Characters::UI::IItemInfoPanel* AddItemInfoPanel(GameObject& node) {
    auto* panel = node.AddComponent<ItemInfoPanel>();
    panel->itemName = AddText(node, "Name");
    panel->itemRarity = AddText(node, "Rarity");
    panel->itemPower = AddText(node, "Power");
    return panel;
}

Characters::UI::IAbilityInfoPanel* AddAbilityInfoPanel(GameObject& node) {
    auto* panel = node.AddComponent<AbilityInfoPanel>();
    panel->abilityName = AddText(node, "Name");
    panel->tierRarity = AddText(node, "Rarity");
    panel->charges = AddText(node, "Charges");
    panel->icon = Platform::Prefab::CreateChild(node, "Icon")->AddComponent<Platform::Image>();
    panel->description = AddText(node, "Description");
    return panel;
}

void BuildCharactersWindow(GameObject& root) {
    // The window component is created while the argument is evaluated, so it is on the root before
    // BuildScene starts, as BuildScene requires.
    CharactersWindowTemplates::BuildScene(root, *WindowTemplateParts::AddWindow<CharactersWindow>(root));
}

}  // namespace

void CharactersWindowTemplates::BuildScene(GameObject& root, CharactersWindow& window) {
    CharactersWindowTemplate::Panels panels;
    // Plain function pointers without state: the layout passes in the node that is to carry the
    // panel, and one function can serve several nodes.
    panels.ItemInfo = &AddItemInfoPanel;
    panels.AbilityInfo = &AddAbilityInfoPanel;
    CharactersWindowTemplate::BuildWindow(root, window, panels);
}

// Has to run before either template is asked for by its id. The call to Of is made for its effect
// on the class registry, so its result is dropped.
void CharactersWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<CharactersWindow>();
    GameWindowTemplates::RegisterTemplate(CharactersWindowTemplate::SlotTemplateId, [](GameObject& root) {
        CharactersWindowTemplate::BuildSlot(root);
    });
    GameWindowTemplates::RegisterTemplate(CharactersWindowTemplate::WindowTemplateId, &BuildCharactersWindow);
}

}  // namespace Corvalis::UI
