/*
 * Copies a profile and writes it to whichever widgets are present. ShowProfile builds a record
 * from loose values and passes it to SetProfile, so both entry points end in Display, which also
 * runs when the component is enabled.
 */
#include "windows/profile/ProfileDisplay.h"

#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "tables/CountryInfoService.h"

namespace Corvalis::UI {

Platform::SpritePtr CountryFlagOf(const std::string& countryCode) {
    const auto flag = Configuration::CountryInfoService::Instance().GetCountryFlagByCode(countryCode);
    // The cast gives null both for a missing flag and for an asset that is not a sprite, so either
    // case yields no picture.
    const auto* sprite = dynamic_cast<const Platform::Assets::SpriteAsset*>(flag.get());
    return sprite != nullptr ? sprite->Sprite() : nullptr;
}

void ProfileDisplay::SetProfile(const Services::ProfileData& data) {
    profileData = data;
    Display();
}

void ProfileDisplay::ShowProfile(std::uint32_t level, const std::string& shortName,
                                 const std::string& countryCode, const std::string& pictureUrl) {
    Services::ProfileData data;
    data.SetFullUsername(shortName);
    data.Level = level;
    data.CountryCode = countryCode;
    if (!pictureUrl.empty()) data.ProfilePicture = std::make_shared<const Platform::Sprite>(pictureUrl);
    SetProfile(data);
}

void ProfileDisplay::Display() {
    // Enabling can come before the first SetProfile, when there is nothing to show.
    if (!profileData) return;
    if (Platform::TextComponentBase* text = levelText.Get())
        text->SetText(std::to_string(profileData->Level));
    if (Platform::TextComponentBase* text = username.Get()) text->SetText(profileData->ShortUsername());
    if (Platform::Image* flag = countryFlag.Get()) flag->SetSprite(CountryFlagOf(profileData->CountryCode));
    // A profile without a picture leaves the image as it was, whereas the flag is replaced even
    // when none was found.
    if (Platform::Image* picture = profilePicture.Get(); picture != nullptr && profileData->ProfilePicture)
        picture->SetSprite(profileData->ProfilePicture);
}

}  // namespace Corvalis::UI
