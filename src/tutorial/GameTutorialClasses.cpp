#include "tutorial/TutorialConditions.h"
#include "tutorial/TutorialContentRegistry.h"

namespace Corvalis::Tutorial {

// Each group of the tutorial registers its classes here, by the names the
// content uses.
void RegisterGameTutorialClasses(TutorialContentRegistry& registry) { RegisterTutorialConditions(registry); }

}  // namespace Corvalis::Tutorial
