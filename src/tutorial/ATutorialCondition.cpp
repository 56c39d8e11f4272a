/*
 * Defines the virtual destructor that lets conditions be deleted through the base.
 */
#include "tutorial/ATutorialCondition.h"

namespace Corvalis::Tutorial {

ATutorialCondition::~ATutorialCondition() = default;

}  // namespace Corvalis::Tutorial
