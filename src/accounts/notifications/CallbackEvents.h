#pragma once

#include "accounts/services/CallbackEvents.h"

namespace ZQNotifications::Utils {

// The main-thread queue of the notifications library: the same queue as the
// services library's, which takes one action at a time under its lock and
// runs it outside, so an action may queue another.
using CallbackEvents = Vox_ServicesUtils::CallbackEvents;

}  // namespace ZQNotifications::Utils
