#pragma once

#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::Match {

// The results screen's button back to the main menu: a click asks the game
// scene's GameManager to leave the match (once per match, through the
// interstitial gate). Without a GameManager a click logs a warning and does
// nothing else. Main thread.
class ResultsScreenBackOnClick final : public Orvex::UI::OnClickButton {
public:
    void OnClick() override;
};

}  // namespace Corvalis::Match
