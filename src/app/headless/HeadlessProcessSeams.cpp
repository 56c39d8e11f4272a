/*
 * Puts the pointers this object holds into process-wide slots and takes them out again in the
 * reverse order. Both methods are const, as they change the slots and not the object. Remove uses
 * the same fields to recognise what Install put in, so they must keep their values between the two
 * calls.
 */
#include "app/headless/HeadlessProcessSeams.h"

#include "app/install/GameWindows.h"
#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/MatchSeams.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "ui/widgets/BindActionToButton.h"
#include "windowscore/GameWindowServices.h"

namespace Corvalis::Headless {

void HeadlessProcessSeams::Install() const {
    ::Gameplay::Phases::ISetBreakWindows::Install(SetBreakWindows);
    // Read, change one field, install again: the record's other services stay as they were. The
    // character services below are handled the same way.
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = WindowServices;
    Characters::PresentationServices::Install(presentation);
    Characters::CharacterServices characters = Characters::CharacterServices::Current();
    characters.Popups = WindowServices;
    Characters::CharacterServices::Install(characters);
    Match::MatchServices::Install(
        {.Windows = Windows, .ProfileManager = Profiles, .PendingPurchases = PendingPurchases});
    Orvex::Utility::ImageFetcher::SetHttpClient(Http);
    Orvex::UI::IButtonClickSound::Install(ButtonSound);
}

void HeadlessProcessSeams::Remove() const {
    // A click sound that another owner has installed in the meantime is left alone.
    if (Orvex::UI::IButtonClickSound::Current() == ButtonSound)
        Orvex::UI::IButtonClickSound::Install(nullptr);
    Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
    // Names the same three pointers that Install passed, so a field changed since then would no
    // longer describe what was installed.
    Match::MatchServices::Remove(
        {.Windows = Windows, .ProfileManager = Profiles, .PendingPurchases = PendingPurchases});
    Characters::CharacterServices characters = Characters::CharacterServices::Current();
    if (characters.Popups == WindowServices) characters.Popups = nullptr;
    Characters::CharacterServices::Install(characters);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = nullptr;
    Characters::PresentationServices::Install(presentation);
    // Checked last, as it was installed first; windows set by somebody else since then remain.
    if (::Gameplay::Phases::ISetBreakWindows::Current() == SetBreakWindows) {
        ::Gameplay::Phases::ISetBreakWindows::Install(nullptr);
    }
}

}  // namespace Corvalis::Headless
