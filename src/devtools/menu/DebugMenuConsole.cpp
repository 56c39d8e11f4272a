#include "devtools/menu/DebugMenuConsole.h"

#include <string>
#include <utility>

#include "options/DebugMenuOptions.h"
#include "options/DebugMenuProperties.h"
#include "platform/debug/DebugConsole.h"

namespace Corvalis::DevTools {

DebugMenuConsole::DebugMenuConsole(Platform::Debug::DebugConsole& console) {
    std::vector<Platform::Debug::PropertyDefinition> properties = MakeDebugMenuProperties();
    // The options page lists the options' properties: their first use.
    DebugMenuOptions& options = DebugMenuOptions::Current();
    controls = console.AddProperties(std::move(properties));
    // The selected set's number has no parameter of its own: the current-slot
    // parameter changes with every selection, so its change refreshes the set's control too.
    std::string currentSlot(DebugMenuOptions::ParameterCatalog()->CurrentSlotParameterName());
    refresh = options.PropertyChanged.Subscribe(
        [&console, currentSlot = std::move(currentSlot)](const DebugMenuOptions&, const std::string& name) {
            console.RefreshProperty(name);
            if (name == currentSlot) console.RefreshProperty(CurrentSetPropertyName);
        });
}

}  // namespace Corvalis::DevTools

namespace Corvalis::DevTools {

void DebugMenuConsoleHolder::Awake() { menu.emplace(Platform::Debug::DebugConsole::Current()); }

void DebugMenuConsoleHolder::OnDestroy() { menu.reset(); }

}  // namespace Corvalis::DevTools
