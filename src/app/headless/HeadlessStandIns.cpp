#include "app/headless/HeadlessStandIns.h"

#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/Overlay.h"
#include "match/results/RewardsSeams.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/util/Exceptions.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "ui/widgets/BindActionToButton.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxHolders.h"
#include "windows/states/AppStateSeams.h"
#include "windows/states/MatchStateSeams.h"
#include "windows/states/PrivacySeams.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Headless {

// Defaulted here rather than in the header, which only forward-declares UIManagerOverlayExit:
// overlayExit_ needs the complete type to delete it.
HeadlessStandIns::HeadlessStandIns() = default;

// Members are destroyed after this body, so the statics that point at them are emptied first. Each
// one is compared before it is reset, so a replacement installed by someone else stays in place.
HeadlessStandIns::~HeadlessStandIns() {
    RemoveProcessSeams();
    // A non-null store_ also shows that BindApplicationStandIns ran, which is the call that sets
    // the static wallet too.
    if (store_) {
        if (Orvex::InAppPurchasing::InAppPurchasesService::Implementation() == store_.get())
            Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(nullptr);
        if (Orvex::Qbx::Wallet::Implementation() == &Wallet) Orvex::Qbx::Wallet::SetImplementation(nullptr);
    }
    if (deviceInstalled_) {
        // The native device unbinds itself when it goes.
        if (&Platform::Java::JavaInterop::Current() == &Java)
            Platform::Java::JavaInterop::SetCurrent(nullptr);
    }
}

void HeadlessStandIns::InstallDevice() {
    StoreModule.SetAutoDeliver(true);
    Java.SetLenient(true);
    Platform::Java::JavaInterop::SetCurrent(&Java);
    Platform::Native::NativeLibraries::SetDevice(&NativeDevice);
    deviceInstalled_ = true;
}

void HeadlessStandIns::BindWindowSeams(Platform::DiContainer& container) {
    container.Bind<States::IGameWindows, Match::IMatchFlowWindows, States::IStandardPopups>()
        .FromInstance(&Windows)
        .AsSingle();
    container.Bind<States::IPrivacyWindows>().FromInstance(&PrivacyWindows).AsSingle();
    container.Bind<Match::IRewardsWindowEntry>().FromInstance(&WindowServices).AsSingle();
}

void HeadlessStandIns::BindApplicationStandIns(Platform::DiContainer& container) {
    container.Bind<States::ITutorialStarter>().FromInstance(&Tutorials).AsSingle();
    container.Bind<States::ILevelUpManager>().FromInstance(&LevelUps).AsSingle();
    // Both rate interfaces lead to the same object, so its count of initialisations covers either
    // road.
    container.Bind<States::IRatePrompt>().FromInstance(&RatePrompt).AsSingle();
    container.Bind<Match::IRatePopupService>().FromInstance(&RatePrompt).AsSingle();
    container.Bind<States::IAccountDeletion>().FromInstance(&AccountDeletion).AsSingle();
    container.Bind<States::IPromotionEvents>().FromInstance(&Promotions).AsSingle();
    container.Bind<Orvex::Qbx::IQbxViewContainer>().FromInstance(&QbxViews).AsSingle();
    // Made before it is bound, since the container and the static accessor below both take its raw
    // pointer; store_ remains the owner.
    store_ = std::make_unique<Orvex::InAppPurchasing::DefaultInAppPurchasesService>(StoreData);
    container.Bind<Orvex::InAppPurchasing::IInAppPurchasesService>().FromInstance(store_.get()).AsSingle();
    container.Bind<Services::IMatchmakingEntry>().FromInstance(&Matchmaking).AsSingle();
    container.Bind<Orvex::ZQAdsImplementation::ITargetedAdsConsent>().FromInstance(&AdsConsent).AsSingle();
    container.Bind<Orvex::Qbx::IQbxServiceRemoteBackend>().FromInstance(&WalletBackend).AsSingle();
    Orvex::InAppPurchasing::InAppPurchasesService::SetImplementation(store_.get());
    Orvex::Qbx::Wallet::SetImplementation(&Wallet);
}

void HeadlessStandIns::BindOverlayExit(Platform::DiContainer& container, UI::GameUIManager& manager) {
    // Looked up before anything is made, so a missing entry throws with the container and
    // overlayExit_ unchanged.
    UI::Window* overlay = UI::Window::Overlay();
    if (overlay == nullptr)
        throw Platform::InvalidOperationException("The window registry has no overlay entry.");
    overlayExit_ = std::make_unique<Match::UIManagerOverlayExit>(manager, static_cast<int>(overlay->layer));
    container.Bind<Match::IOverlayWindowExit>().FromInstance(overlayExit_.get()).AsSingle();
}

void HeadlessStandIns::InstallProcessSeams(Match::IPlayerProfileManager* profiles,
                                           Match::IPendingPurchaseSkipList* pendingPurchases) {
    // Has to run before the two pointers are overwritten, because removal hands the previously
    // installed ones back to MatchServices. On a first installation it returns at once.
    RemoveProcessSeams();
    profiles_ = profiles;
    pendingPurchases_ = pendingPurchases;
    ::Gameplay::Phases::ISetBreakWindows::Install(&SetBreakWindows);
    // The current set is copied, one field is changed and the set is put back, so the other
    // presentation services survive. The character services below are treated the same way.
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Windows = &WindowServices;
    Characters::PresentationServices::Install(presentation);
    Characters::CharacterServices characters = Characters::CharacterServices::Current();
    characters.Popups = &WindowServices;
    Characters::CharacterServices::Install(characters);
    Match::MatchServices::Install(
        {.Windows = &Windows, .ProfileManager = profiles_, .PendingPurchases = pendingPurchases_});
    Orvex::Utility::ImageFetcher::SetHttpClient(&Http);
    Orvex::UI::IButtonClickSound::Install(&ButtonSounds);
    Platform::Ads::AdMediation::SetCurrent(&AdNetwork);
    processSeamsInstalled_ = true;
}

// Undoes InstallProcessSeams in reverse order. The flag makes a repeated call harmless, such as
// the destructor's after an explicit removal.
void HeadlessStandIns::RemoveProcessSeams() {
    if (!processSeamsInstalled_) return;
    processSeamsInstalled_ = false;
    if (&Platform::Ads::AdMediation::Current() == &AdNetwork) Platform::Ads::AdMediation::SetCurrent(nullptr);
    if (Orvex::UI::IButtonClickSound::Current() == &ButtonSounds)
        Orvex::UI::IButtonClickSound::Install(nullptr);
    Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
    // Names the same three pointers that were installed, which is why profiles_ and
    // pendingPurchases_ are cleared only at the end.
    Match::MatchServices::Remove(
        {.Windows = &Windows, .ProfileManager = profiles_, .PendingPurchases = pendingPurchases_});
    Characters::CharacterServices characters = Characters::CharacterServices::Current();
    // Only a pointer that is still this object's is emptied; another owner's popups are written
    // back unchanged.
    if (characters.Popups == &WindowServices) characters.Popups = nullptr;
    Characters::CharacterServices::Install(characters);
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    if (presentation.Windows == &WindowServices) presentation.Windows = nullptr;
    Characters::PresentationServices::Install(presentation);
    if (::Gameplay::Phases::ISetBreakWindows::Current() == &SetBreakWindows) {
        ::Gameplay::Phases::ISetBreakWindows::Install(nullptr);
    }
    profiles_ = nullptr;
    pendingPurchases_ = nullptr;
}

}  // namespace Corvalis::Headless
