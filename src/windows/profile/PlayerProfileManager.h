#pragma once

#include <memory>
#include <vector>

#include "match/driver/MatchSeams.h"
#include "net/comm/Delegate.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"
#include "services/UserProfileData.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
}
namespace Corvalis::Services {
class VorlinkProtocolManager;
}
namespace Corvalis::States {
class ISocialServicesManager;
struct ProfilePictureResult;
}  // namespace Corvalis::States
namespace Orvex::Corvalis::Events::Network {
struct OnUserProfileUpdateEvent;
}

namespace Corvalis::UI {

// A profile picture made from a whole received texture (origin 0,0, the
// texture's size, pivot 0,0); named after the texture. Shares the texture.
class ProfilePictureSprite final : public Platform::Sprite {
public:
    explicit ProfilePictureSprite(std::shared_ptr<const Platform::Graphics::Texture> texture);
    [[nodiscard]] const Platform::Graphics::Sprite& TextureSprite() const noexcept { return sprite_; }

private:
    Platform::Graphics::Sprite sprite_;
};

// What the profile manager reaches. Borrowed, each may be null (that part is
// skipped); the installer's services outlive the manager. The connection is
// shared: the manager's link listener is removed when the manager goes.
struct PlayerProfileServices {
    std::shared_ptr<Orvex::Net::VorlinkComm> Comm;
    Services::VorlinkProtocolManager* Protocol = nullptr;
    States::ISocialServicesManager* Social = nullptr;
};

// The holder of the local player's profile for the whole game: the record
// (level, XP, names, picture, country, statistics) that many subsystems
// read, the profile picture (the social network's when the player is signed
// in with it, the built-in placeholder otherwise), the account-link
// follow-up, and the saved power slots and server-synced settings brought in
// line with every profile update.
//
// The profile record is made once (by Initialize, or by the first reader
// before it) and never replaced, so a reference to it stays valid for the
// manager's life. Main thread: profile updates, link answers (through the
// main-thread dispatcher) and the picture callback all arrive there.
class PlayerProfileManager final : public Match::IPlayerProfileManager {
public:
    // The requested picture size, in pixels.
    static constexpr int PicSize = 130;
    // The built-in placeholder picture among the engine's resources
    // (a SpriteResource).
    static constexpr const char* PlaceholderResource = "Textures/avatarPlaceholder";

    explicit PlayerProfileManager(PlayerProfileServices services = {});
    ~PlayerProfileManager() override;
    PlayerProfileManager(const PlayerProfileManager&) = delete;
    PlayerProfileManager& operator=(const PlayerProfileManager&) = delete;

    [[nodiscard]] Services::LocalPlayerProfileData& PlayerProfile() override;
    // Creates the profile, gives its level to the remote feature switches
    // (KillSwitchChecker's level source, unbound when the manager goes) and
    // subscribes to the social network's logout, the connection's
    // LinkAccountResponse messages and every profile update. A second call
    // changes nothing.
    void Initialize() override;
    // While signed in with the social network: asks for the square picture
    // of PicSize for the user record's social id and token, answered into
    // SetPlayerProfilePicture.
    void TryFetchFacebookProfile() override;

    // The placeholder picture, then the user record's display name (when
    // there is one) as the full name.
    void ResetProfileDisplay();
    // An error leaves the picture; otherwise a sprite of the whole texture
    // becomes the picture and PlayerProfile.OnUsernameUpdate is published.
    void SetPlayerProfilePicture(const States::ProfilePictureResult& result);
    void OnUserProfileUpdate(const Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent& event);
    // The power slots (pending local changes go back to the server, in one
    // request), the other settings copied, the record saved.
    void UpdateSettings(const UserProfileData::SettingsNs& settings);
    // Success only: the picture, then an awaited profile request, then
    // PlayerProfile.OnUsernameUpdate.
    void OnLinkAccountResponse(const vorlink::user_proto::LinkAccountResponse& response);

    // The protocol manager the profile requests go through (may be null).
    [[nodiscard]] Services::VorlinkProtocolManager* VorlinkProtocol() const noexcept {
        return services_.Protocol;
    }

private:
    void EnsureProfile();

    PlayerProfileServices services_;
    std::unique_ptr<Services::LocalPlayerProfileData> profile_;
    bool initialized_ = false;
    Orvex::Net::Delegate<void(const vorlink::user_proto::LinkAccountResponse&)> linkListener_;
    std::vector<Platform::Subscription> subscriptions_;
    // Ends the pending picture and link follow-ups when the manager goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Corvalis::UI
