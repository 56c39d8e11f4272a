/*
 * Keeps one borrowed pointer for the whole program, null until Install sets it; replacing it
 * deletes nothing.
 */
#include "simulation/rules/ISetBreakWindows.h"

namespace Gameplay::Phases {

namespace {
ISetBreakWindows* installed = nullptr;
}  // namespace

void ISetBreakWindows::Install(ISetBreakWindows* windows) noexcept { installed = windows; }

ISetBreakWindows* ISetBreakWindows::Current() noexcept { return installed; }

}  // namespace Gameplay::Phases
