#include "characters/PresentationServices.h"

#include "characters/RequiredService.h"

namespace Corvalis::Characters {

namespace {

PresentationServices& Installed() {
    static PresentationServices services;
    return services;
}

}  // namespace

void PresentationServices::Install(const PresentationServices& services) noexcept { Installed() = services; }
const PresentationServices& PresentationServices::Current() noexcept { return Installed(); }

INotificationValidation& PresentationServices::GetNotifications() {
    return RequiredService(Installed().Notifications, "notifications");
}
ISoundEvents& PresentationServices::GetSounds() {
    return RequiredService(Installed().Sounds, "sound events");
}
IWindowNavigation& PresentationServices::GetWindows() {
    return RequiredService(Installed().Windows, "windows");
}
IShopEntry& PresentationServices::GetShop() { return RequiredService(Installed().Shop, "shop"); }

}  // namespace Corvalis::Characters
