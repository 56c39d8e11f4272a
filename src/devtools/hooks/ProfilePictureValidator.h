#pragma once

#include <memory>

#include "platform/routines/Enumerator.h"
#include "ui/widgets/BindActionToButton.h"

namespace Orvex::Framework::Routines {
class Routine;
}

namespace Corvalis::DevTools {

// A debug button that checks the bot profile pictures: for each row of the
// BotProfiles table, in table order, it fetches the picture at the bot
// picture address of its picture id and lists the ids whose picture could
// not be had. It logs StartLog first and, at the end, the list (each id
// followed by a line break) or NoMissingIdsLog. A click stops a check still
// running before it starts a new one on the shared routine runner; disabling
// or destroying the button stops it too. Main thread.
class ProfilePictureValidator final : public Orvex::UI::OnClickButton {
public:
    static constexpr const char* StartLog = "*** Start processing Ids ***";
    static constexpr const char* NoMissingIdsLog = "No missing ids!";

    void OnClick() override;

    // The check itself, as a routine body: what a click starts.
    [[nodiscard]] static Platform::Enumerator ValidateProfilePictures();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Orvex::Framework::Routines::Routine> routine;
};

}  // namespace Corvalis::DevTools
