/*
 * Draws one GUI pass, testing each behaviour just before its turn, so an earlier OnGUI can still
 * disable it.
 */
#include "platform/imgui/GuiBehaviour.h"

#include "platform/engine/Engine.h"

namespace Platform::Gui {

void RunGuiPass() {
    for (GuiBehaviour* behaviour : Engine::Current().FindObjectsOfType<GuiBehaviour>()) {
        if (behaviour->IsActiveAndEnabled()) behaviour->OnGUI();
    }
}

}  // namespace Platform::Gui
