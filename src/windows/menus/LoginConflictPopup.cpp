/*
 * Fills the two account panels and turns the player's choice into calls on the social login
 * service, followed by window exits or a logout event. The services must be set by Inject or
 * Construct before SetupAsync, which reads the device account and subscribes to cancelled links.
 * The subscriptions it makes are released in OnUIExit.
 */
#include "windows/menus/LoginConflictPopup.h"

#include <string>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

namespace {

// An unset or expired text is skipped. 12500 is written as "12500", without separators.
void SetNumber(const Platform::Handle<Platform::TextComponentBase>& text, std::uint64_t value) {
    if (Platform::TextComponentBase* target = text.Get()) target->SetText(std::to_string(value));
}

// Both the conflict popup and the settings popup it may sit on live in the
// popup layer: the first exit closes the conflict popup, the second the
// settings popup when the link was started there.
Platform::Task<void> ExitConflictAndSettings() {
    co_await IGameWindowCommands::Current().ExitTopAsync(GameUILayers::Popup);
    co_await IGameWindowCommands::Current().ExitTopAsync(GameUILayers::Popup);
}

void ExitTopOfPopupLayer() { (void)IGameWindowCommands::Current().ExitTopAsync(GameUILayers::Popup); }

}  // namespace

void ConflictUserDataPanel::Show(const ConflictUserData& data) {
    SetNumber(levelText, data.Level);
    SetNumber(coinsText, data.Coins);
    SetNumber(gemsText, data.Gems);
}

void LoginConflictPopup::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    social_ = container.TryResolve<ILoginSocialServices>();
    device_ = container.TryResolve<IDeviceAccountSummary>();
}

Platform::Task<void> LoginConflictPopup::SetupAsync(const ConflictUserData& cloudUserData) {
    if (ConflictUserDataPanel* device = deviceDataPanel.Get()) {
        ConflictUserData local;
        // The braces fill the record by position: level, coins, gems.
        if (device_ != nullptr) local = {device_->Level(), device_->Coins(), device_->Gems()};
        device->Show(local);
    }
    if (ConflictUserDataPanel* cloud = cloudDataPanel.Get()) cloud->Show(cloudUserData);
    // Dropping the old subscriptions first keeps a second setup from making one click act twice.
    clicks_.clear();
    // The button callbacks hold a bare this, so they must not outlive the popup; OnUIExit releases
    // them.
    if (Platform::Button* button = useDeviceButton.Get())
        clicks_.push_back(button->SubscribeClick([this] { OnUseDeviceClicked(); }));
    if (Platform::Button* button = useCloudButton.Get())
        clicks_.push_back(button->SubscribeClick([this] { OnUseCloudClicked(); }));
    if (Platform::Button* button = exitButton.Get())
        clicks_.push_back(button->SubscribeClick([this] { OnExitClicked(); }));
    if (social_ != nullptr)
        conflictCanceled_ = social_->OnConflictCanceled().Subscribe([] { ExitTopOfPopupLayer(); });
    return Platform::Task<void>::CompletedTask();
}

void LoginConflictPopup::OnUseDeviceClicked() {
    if (social_ == nullptr) return;
    // The callback captures nothing of the popup, so the answer may come after it is gone. Until
    // the answer comes, this choice leaves the popup open.
    social_->SendForcedLinkRequest([](bool) { (void)ExitConflictAndSettings(); });
}

void LoginConflictPopup::OnUseCloudClicked() {
    // The cloud choice is handed over before the logout event goes out. Without the service the
    // logout is still published.
    if (social_ != nullptr) social_->UseCloudProgress(true);
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnLogout(false));
}

void LoginConflictPopup::OnExitClicked() {
    // The login is discarded before the exit is asked for; without the service the popup still
    // closes.
    if (social_ != nullptr) social_->DiscardLogin();
    ExitTopOfPopupLayer();
}

Platform::Task<void> LoginConflictPopup::OnUIExit(bool fromTopOfStack) {
    conflictCanceled_ = {};
    clicks_.clear();
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

bool LoginConflictPopup::TryCustomBackButtonBehaviour() {
    OnExitClicked();
    return true;
}

}  // namespace Corvalis::UI
