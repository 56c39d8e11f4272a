#include "app/headless/HeadlessProcessSeams.h"

#include "app/headless/HeadlessGameWindows.h"
#include "characters/PresentationServices.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/MatchSeams.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::Headless {

void HeadlessProcessSeams::Install() const {
    ::Gameplay::Phases::ISetBreakWindows::Install(SetBreakWindows);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = Windows;
    Characters::PresentationServices::Install(presentation);
    Match::MatchServices matchServices = Match::MatchServices::Current();
    matchServices.Windows = Windows;
    matchServices.ProfileManager = Profiles;
    Match::MatchServices::Install(matchServices);
    Orvex::Utility::ImageFetcher::SetHttpClient(Http);
    Orvex::UI::IButtonClickSound::Install(ButtonSound);
}

void HeadlessProcessSeams::Remove() const {
    if (Orvex::UI::IButtonClickSound::Current() == ButtonSound)
        Orvex::UI::IButtonClickSound::Install(nullptr);
    Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
    Match::MatchServices matchServices = Match::MatchServices::Current();
    matchServices.Windows = nullptr;
    matchServices.ProfileManager = nullptr;
    Match::MatchServices::Install(matchServices);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = nullptr;
    Characters::PresentationServices::Install(presentation);
    if (::Gameplay::Phases::ISetBreakWindows::Current() == SetBreakWindows) {
        ::Gameplay::Phases::ISetBreakWindows::Install(nullptr);
    }
}

}  // namespace Corvalis::Headless
