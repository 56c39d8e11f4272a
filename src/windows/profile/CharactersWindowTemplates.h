#pragma once

namespace Platform {
class GameObject;
}
namespace Corvalis::Characters::UI {
class CharactersWindow;
}

namespace Corvalis::UI {

// The game's template of the characters window ("Windows/Characters", the
// registry entry's) and of its grid slots ("Windows/CharactersSlot"): the
// scene the characters library lays out (CharactersWindowTemplate, whose
// header lists the node names), with this library's item and ability info
// panels (name, rarity and power texts; ability name, rarity, charges,
// picture and description) on the window and the character card.
// Registration is process-wide and makes the window class known to the
// registry's entry; main thread.
class CharactersWindowTemplates {
public:
    CharactersWindowTemplates() = delete;
    // Registers both templates (again replaces them) and the window class.
    static void Register();
    // The window's scene, with this library's panels, on `root` whose
    // `window` component is already on it: what the registered template
    // builds after the window's canvas, canvas group and component.
    static void BuildScene(Platform::GameObject& root, Characters::UI::CharactersWindow& window);
};

}  // namespace Corvalis::UI
