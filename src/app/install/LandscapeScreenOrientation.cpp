/*
 * Limits autorotation to the two landscape sides, setting the four permissions before switching to
 * AutoRotation so that the mode starts with the portrait sides already excluded.
 */
#include "app/install/LandscapeScreenOrientation.h"

#include "platform/ui/Screen.h"

namespace Corvalis::Install {

void LandscapeScreenOrientation::ResetLandscapeOrientation() {
    Platform::Screen::SetAutorotateToPortrait(false);
    Platform::Screen::SetAutorotateToPortraitUpsideDown(false);
    Platform::Screen::SetAutorotateToLandscapeLeft(true);
    Platform::Screen::SetAutorotateToLandscapeRight(true);
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::AutoRotation);
}

}  // namespace Corvalis::Install
