/*
 * Passes the stored definition lists to the static Android calls; running it again sends whatever
 * the lists then hold.
 */
#include "accounts/notifications/NotificationsSetup.h"

#include "accounts/notifications/AndroidNotificationsSetup.h"

namespace ZQNotifications::Setup {

void NotificationsSetup::ExecuteSetup() {
    AndroidNotificationsSetup::SetupChannels(channels);
    AndroidNotificationsSetup::SetupGroups(groups);
    AndroidNotificationsSetup::SetupActions(actions);
}

}  // namespace ZQNotifications::Setup
