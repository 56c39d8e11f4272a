/*
 * A click erases the local data first and only then asks the application to quit.
 */
#include "services/ClearDataOnClick.h"

#include "core/persistence/PersistenceUtils.h"
#include "platform/engine/Application.h"

namespace Corvalis::Services {

void ClearDataOnClick::OnClick() {
    Orvex::Persistence::PersistenceUtils::CleanAllLocalData();
    Platform::Application::Quit();
}

}  // namespace Corvalis::Services
