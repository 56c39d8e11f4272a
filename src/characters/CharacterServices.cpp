#include "characters/CharacterServices.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

namespace {

CharacterServices& Installed() {
    static CharacterServices services;
    return services;
}

template <class T>
T& Required(T* service, const char* name) {
    if (service == nullptr) {
        throw Platform::InvalidOperationException(std::string("The characters' ") + name +
                                                  " service is not installed.");
    }
    return *service;
}

}  // namespace

void CharacterServices::Install(const CharacterServices& services) noexcept { Installed() = services; }
const CharacterServices& CharacterServices::Current() noexcept { return Installed(); }

ICollectionWallet& CharacterServices::GetWallet() { return Required(Installed().Wallet, "wallet"); }
IUserSettings& CharacterServices::GetUserSettings() {
    return Required(Installed().UserSettings, "user settings");
}
IPlayerProfile& CharacterServices::GetPlayerProfile() {
    return Required(Installed().PlayerProfile, "player profile");
}
IUpgradeRequests& CharacterServices::GetUpgradeRequests() {
    return Required(Installed().UpgradeRequests, "upgrade request");
}
IUpgradePopups& CharacterServices::GetPopups() { return Required(Installed().Popups, "popup"); }
IProductCatalogue& CharacterServices::GetProducts() {
    return Required(Installed().Products, "product catalogue");
}
IBotAvatarSource& CharacterServices::GetBotAvatars() {
    return Required(Installed().BotAvatars, "bot avatar");
}
IButtonSound& CharacterServices::GetButtonSound() {
    return Required(Installed().ButtonSound, "button sound");
}

}  // namespace Corvalis::Characters
