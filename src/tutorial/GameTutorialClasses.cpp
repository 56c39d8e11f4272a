#include "tutorial/TutorialConditions.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/match/TutorialMatchSteps.h"
#include "tutorial/special/SpecialSteps.h"
#include "tutorial/steps/StandardSteps.h"

namespace Corvalis::Tutorial {

// Each group of the tutorial registers its classes here, by the names the
// content uses.
void RegisterGameTutorialClasses(TutorialContentRegistry& registry) {
    RegisterTutorialConditions(registry);
    RegisterStandardStepClasses(registry);
    RegisterSpecialStepClasses(registry);
    RegisterTutorialMatchStepClasses(registry);
}

}  // namespace Corvalis::Tutorial
