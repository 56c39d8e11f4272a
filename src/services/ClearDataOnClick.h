#pragma once

#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::Services {

// The erase-all-local-data action of its button: the persistent data folder,
// the cached downloaded content and the player preferences go, then the
// application quits. A plain clickable button: a click plays the click
// sound and runs OnClick.
class ClearDataOnClick : public Orvex::UI::OnClickButton {
public:
    void OnClick() override;
};

}  // namespace Corvalis::Services
