/*
 * Holds the one process-wide set of screen services and hands each out by reference, checking at
 * the time of the call that it is installed.
 */
#include "characters/PresentationServices.h"

#include "characters/RequiredService.h"

namespace Corvalis::Characters {

namespace {

PresentationServices& InstalledPresentation() {
    static PresentationServices services;
    return services;
}

}  // namespace

void PresentationServices::Install(const PresentationServices& services) noexcept {
    // Replaces all four pointers together, so a member left null in the argument uninstalls that
    // service.
    InstalledPresentation() = services;
}
const PresentationServices& PresentationServices::Current() noexcept { return InstalledPresentation(); }

// Unlike Current, whose members may be null, this getter and its siblings throw for a missing
// service.
INotificationValidation& PresentationServices::GetNotifications() {
    return RequiredService(InstalledPresentation().Notifications, "notifications");
}
ISoundEvents& PresentationServices::GetSounds() {
    return RequiredService(InstalledPresentation().Sounds, "sound events");
}
IWindowNavigation& PresentationServices::GetWindows() {
    return RequiredService(InstalledPresentation().Windows, "windows");
}
IShopEntry& PresentationServices::GetShop() { return RequiredService(InstalledPresentation().Shop, "shop"); }

}  // namespace Corvalis::Characters
