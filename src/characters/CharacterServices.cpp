/*
 * Keeps one process-wide set of borrowed service pointers and hands them out as references.
 * Install overwrites the whole set, so a pointer left null in the new set also removes the one
 * installed before. The getters read their slot anew on each call, so a replaced service is seen
 * at once by callers that don't hold on to the reference.
 */
#include "characters/CharacterServices.h"

#include "characters/RequiredService.h"

namespace Corvalis::Characters {

namespace {

CharacterServices& Installed() {
    // Built on first use, so a call made during another file's static initialisation finds a set
    // with null pointers.
    static CharacterServices services;
    return services;
}

}  // namespace

void CharacterServices::Install(const CharacterServices& services) noexcept { Installed() = services; }
const CharacterServices& CharacterServices::Current() noexcept { return Installed(); }

ICollectionWallet& CharacterServices::GetWallet() { return RequiredService(Installed().Wallet, "wallet"); }
IUserSettings& CharacterServices::GetUserSettings() {
    return RequiredService(Installed().UserSettings, "user settings");
}
IPlayerProfile& CharacterServices::GetPlayerProfile() {
    return RequiredService(Installed().PlayerProfile, "player profile");
}
IUpgradeRequests& CharacterServices::GetUpgradeRequests() {
    return RequiredService(Installed().UpgradeRequests, "upgrade request");
}
IUpgradePopups& CharacterServices::GetPopups() { return RequiredService(Installed().Popups, "popup"); }
IProductCatalogue& CharacterServices::GetProducts() {
    return RequiredService(Installed().Products, "product catalogue");
}
IBotAvatarSource& CharacterServices::GetBotAvatars() {
    return RequiredService(Installed().BotAvatars, "bot avatar");
}
IButtonSound& CharacterServices::GetButtonSound() {
    return RequiredService(Installed().ButtonSound, "button sound");
}

}  // namespace Corvalis::Characters
