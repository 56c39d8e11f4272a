/*
 * Keeps the local player's profile record in line with profile updates, account links and social
 * logouts, which Initialize connects to the handlers here. A logout, or an update while the player
 * is not signed in with the social network, restores the placeholder picture and the recorded
 * name. A successful link starts a picture request and a profile request. Their continuations can
 * outlive the manager, so they hold a weak reference to alive_ and test it first. OnUsernameUpdate
 * tells listeners about a new picture or a finished link refresh.
 */
#include "windows/profile/PlayerProfileManager.h"

#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "net/backend/VorlinkComm.h"
#include "services/SaveData.h"
#include "services/game/VorlinkProtocolManager.h"
#include "tables/KillSwitchChecker.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windows/profile/SpriteResource.h"
#include "windows/states/ConnectSeams.h"

namespace Corvalis::UI {

namespace {

namespace Network = Orvex::Corvalis::Events::Network;
using Orvex::Core::GlobalEventDispatcher;

Platform::Graphics::Sprite WholeTexture(std::shared_ptr<const Platform::Graphics::Texture> texture) {
    // Both sizes are read before the texture is moved into the sprite; a null texture gives an
    // empty rectangle.
    const float width = texture != nullptr ? static_cast<float>(texture->Width()) : 0.0f;
    const float height = texture != nullptr ? static_cast<float>(texture->Height()) : 0.0f;
    return Platform::Graphics::Sprite(std::move(texture), {0, 0, width, height}, {0, 0});
}

// The awaited profile request of a successful link, then the name event.
Platform::Task<void> RefreshAfterLink(Services::VorlinkProtocolManager* protocol, std::weak_ptr<bool> alive) {
    // The coroutine is given the protocol pointer and the weak token, not the manager, so nothing
    // after the await touches a destroyed manager. Without a protocol there is no request, and the
    // event is published without waiting for one.
    if (protocol != nullptr) {
        auto request = protocol->SendGetUserProfileRequest();
        (void)co_await request;
    }
    if (alive.expired()) co_return;
    GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::PlayerProfile::OnUsernameUpdate{});
}

}  // namespace

// The base is constructed before sprite_, so the name is read while the texture pointer is still
// intact; only then is it moved.
ProfilePictureSprite::ProfilePictureSprite(std::shared_ptr<const Platform::Graphics::Texture> texture)
    : Platform::Sprite(texture != nullptr ? texture->Name() : std::string()),
      sprite_(WholeTexture(std::move(texture))) {}

PlayerProfileManager::PlayerProfileManager(PlayerProfileServices services) : services_(std::move(services)) {}

PlayerProfileManager::~PlayerProfileManager() {
    CharacterProfileButton::ForgetManager(this);
    // The level source captures this manager and must not outlive it. Only an initialized manager
    // clears it, so one that never bound a source leaves another's in place.
    if (initialized_) Configuration::KillSwitchChecker::SetPlayerLevelSource(nullptr);
    if (services_.Comm && linkListener_) services_.Comm->RemoveListener(linkListener_);
}

// Creation is on demand because a reader may call PlayerProfile before Initialize. An existing
// record is left alone, which keeps references already handed out valid.
void PlayerProfileManager::EnsureProfile() {
    if (!profile_) profile_ = std::make_unique<Services::LocalPlayerProfileData>();
}

Services::LocalPlayerProfileData& PlayerProfileManager::PlayerProfile() {
    EnsureProfile();
    return *profile_;
}

void PlayerProfileManager::Initialize() {
    EnsureProfile();
    // A second pass would register the link listener and the subscriptions again, and each event
    // would be handled twice.
    if (initialized_) return;
    initialized_ = true;
    // The remote feature switches compare their minimum level with the profile's.
    Configuration::KillSwitchChecker::SetPlayerLevelSource([this] { return PlayerProfile().Level; });
    if (services_.Social != nullptr) {
        subscriptions_.push_back(
            services_.Social->SubscribeFacebookLoggedOut([this] { ResetProfileDisplay(); }));
    }
    if (services_.Comm) {
        // Kept as a member because the destructor must hand the same delegate to RemoveListener;
        // the shared connection may live on after the manager.
        linkListener_ = [this](const vorlink::user_proto::LinkAccountResponse& response) {
            OnLinkAccountResponse(response);
        };
        services_.Comm->AddMessageListener(linkListener_);
    }
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Network::OnUserProfileUpdateEvent>(
        [this](const Network::OnUserProfileUpdateEvent& event) { OnUserProfileUpdate(event); }));
}

void PlayerProfileManager::TryFetchFacebookProfile() {
    if (services_.Social == nullptr || !services_.Social->IsLoggedInWithFacebook()) return;
    const Orvex::User::UserRecord user = Orvex::User::UserService::GetUserData();
    // A missing user record, or one without these fields, turns into empty strings; the request is
    // still made.
    const std::string userId = user ? user->FacebookUserId.value_or("") : std::string();
    const std::string token = user ? user->FacebookToken.value_or("") : std::string();
    std::weak_ptr<bool> alive = alive_;
    services_.Social->GetFacebookProfilePicture(userId, PicSize, token,
                                                [this, alive](const States::ProfilePictureResult& result) {
                                                    // The token is tested before anything is reached
                                                    // through the captured this pointer.
                                                    if (!alive.expired()) SetPlayerProfilePicture(result);
                                                });
}

void PlayerProfileManager::ResetProfileDisplay() {
    Services::LocalPlayerProfileData& profile = PlayerProfile();
    profile.ProfilePicture = SpriteResource::Load(PlaceholderResource);
    const Orvex::User::UserRecord user = Orvex::User::UserService::GetUserData();
    // Without a recorded display name the profile keeps the name it already has; only the picture
    // is reset.
    if (user && user->UserDisplayName && !user->UserDisplayName->empty()) {
        profile.SetFullUsername(*user->UserDisplayName);
    }
}

void PlayerProfileManager::SetPlayerProfilePicture(const States::ProfilePictureResult& result) {
    if (result.IsError) return;
    PlayerProfile().ProfilePicture = std::make_shared<const ProfilePictureSprite>(result.Texture);
    GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::PlayerProfile::OnUsernameUpdate{});
}

void PlayerProfileManager::OnUserProfileUpdate(const Network::OnUserProfileUpdateEvent& event) {
    if (!event.UserProfile) return;
    // While the player is signed in with the social network, the picture and name are left as they
    // are; the settings below are applied in either case.
    if (services_.Social == nullptr || !services_.Social->IsLoggedInWithFacebook()) ResetProfileDisplay();
    if (event.UserProfile->Settings) UpdateSettings(*event.UserProfile->Settings);
}

void PlayerProfileManager::UpdateSettings(const UserProfileData::SettingsNs& settings) {
    UserProfileData::KVList toSend;
    // Fills toSend with the slot changes the server still has to receive. The save comes before
    // the early return, so the local data is stored even when there is nothing to send or no
    // protocol to send it through.
    Services::SaveData::SelectedPowersData().UpdatePowerSlots(settings, toSend);
    Services::SaveData::UserSettingsData().UpdateSettings(settings.UserSettingsNs);
    Services::SaveData::Instance().Save();
    if (toSend.empty() || services_.Protocol == nullptr) return;
    (void)services_.Protocol->SendUpdateUserSettingsRequest(
        std::vector<vorlink::user_proto::KV>(toSend.begin(), toSend.end()));
}

void PlayerProfileManager::OnLinkAccountResponse(const vorlink::user_proto::LinkAccountResponse& response) {
    if (!response.has_success()) return;
    // Neither request waits for the other's answer, so the new picture and the refreshed profile
    // may arrive in either order.
    TryFetchFacebookProfile();
    (void)RefreshAfterLink(services_.Protocol, alive_);
}

}  // namespace Corvalis::UI
