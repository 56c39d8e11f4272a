#include "characters/PresentationServices.h"

#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

namespace {

PresentationServices& Installed() {
    static PresentationServices services;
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

void PresentationServices::Install(const PresentationServices& services) noexcept { Installed() = services; }
const PresentationServices& PresentationServices::Current() noexcept { return Installed(); }

INotificationValidation& PresentationServices::GetNotifications() {
    return Required(Installed().Notifications, "notifications");
}
ISoundEvents& PresentationServices::GetSounds() { return Required(Installed().Sounds, "sound events"); }
IWindowNavigation& PresentationServices::GetWindows() { return Required(Installed().Windows, "windows"); }
IShopEntry& PresentationServices::GetShop() { return Required(Installed().Shop, "shop"); }

}  // namespace Corvalis::Characters
