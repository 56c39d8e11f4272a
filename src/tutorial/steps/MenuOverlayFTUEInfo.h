#pragma once

#include "tutorial/steps/OverlayStepInfo.h"

namespace Corvalis::Tutorial {

// The description of a step of a menu tutorial (card packs, character
// upgrade and equipment, the match result): the bubble, the highlight and
// the wait, with nothing that touches the match. Authored per step.
struct MenuOverlayFTUEInfo : OverlayStepInfo {};

}  // namespace Corvalis::Tutorial
