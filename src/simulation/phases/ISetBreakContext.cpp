/*
 * Holds one borrowed pointer for the whole program, null until the first Install; a later Install
 * overwrites it.
 */
#include "simulation/phases/ISetBreakContext.h"

namespace Gameplay::Phases {

namespace {
ISetBreakContext* installed = nullptr;
}  // namespace

void ISetBreakContext::Install(ISetBreakContext* context) noexcept { installed = context; }

ISetBreakContext* ISetBreakContext::Current() noexcept { return installed; }

}  // namespace Gameplay::Phases
