#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "match/results/ResultWindowAvatarController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "services/UserProfileData.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

// The country flag picture of a country code (none when no country matches).
[[nodiscard]] Platform::SpritePtr CountryFlagOf(const std::string& countryCode);

// Any player's profile as the matchmaking, match and result windows show
// it: level, short name, country flag and picture, each field optional
// (editor data, held weakly). It keeps a copy of the profile it was given
// and shows it on SetProfile and each time its node becomes active. Main
// thread.
class ProfileDisplay final : public Platform::Component, public Match::IProfileDisplay {
public:
    Platform::Handle<Platform::TextComponentBase> levelText;
    Platform::Handle<Platform::TextComponentBase> username;
    Platform::Handle<Platform::Image> countryFlag;
    Platform::Handle<Platform::Image> profilePicture;

    void SetProfile(const Services::ProfileData& data);
    // Nothing without a profile; the picture only when the profile has one.
    void Display();
    // The profile of these values (a picture named by `pictureUrl`, none
    // when it is empty).
    void ShowProfile(std::uint32_t level, const std::string& shortName, const std::string& countryCode,
                     const std::string& pictureUrl) override;

    [[nodiscard]] const std::optional<Services::ProfileData>& ProfileData() const noexcept {
        return profileData;
    }

protected:
    void OnEnable() override { Display(); }

private:
    std::optional<Services::ProfileData> profileData;
};

}  // namespace Corvalis::UI
