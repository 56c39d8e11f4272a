#pragma once

#include "characters/CollectionTypes.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Characters {

// The services the collection's screens (the characters window, its grid,
// cards and badges, the character views) use from later subsystems. Each is
// a narrow seam that its own subsystem implements; tests install fakes. All
// calls come from the main thread, during a frame.

// What the characters window asks of the game's notification manager
// beyond the badges (IGameNotificationManager of the character views).
class INotificationValidation {
public:
    virtual ~INotificationValidation() = default;
    // Adds the notices of items that became unlockable, turns on the tab
    // badges that have unseen notices or newly opened items, refreshes badges.
    virtual void ValidateNotifications() = 0;
    // Clears the upgrade badge and marks every "upgrade" notice seen.
    virtual void SetUpgradesSeen() = 0;
};

// The sound events of the collection's screens, played at volume 1 from the start.
enum class CollectionSoundEvent {
    ButtonInEvent,          // a button press and a tab change
    characterupgradeEvent,  // an upgrade starts
    UnlockCharactersEvent,  // new collection items are unlocked
};

class ISoundEvents {
public:
    virtual ~ISoundEvents() = default;
    virtual void Trigger(CollectionSoundEvent soundEvent) = 0;
};

// The loading overlay and the window stack as the characters window uses them.
class IWindowNavigation {
public:
    virtual ~IWindowNavigation() = default;
    // Shows the loading overlay (no text); the task ends once it shows.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingWindowAsync() = 0;
    // Hides it; the task ends once it is hidden.
    [[nodiscard]] virtual Platform::Task<void> HideLoadingWindowAsync() = 0;
    // Replaces the top window of the window layer by the main menu.
    virtual void ReplaceTopWithMainMenu() = 0;
};

// The shop's entry.
class IShopEntry {
public:
    virtual ~IShopEntry() = default;
    // With default arguments: shows the loading window, opens the shop on
    // the window stack, hides the loading window. The task ends then.
    [[nodiscard]] virtual Platform::Task<void> EnterShopAsync() = 0;
};

// Where the collection's screens find those services. Every member is
// borrowed: whoever installs them keeps them alive until they are replaced
// or Reset. Main thread.
struct PresentationServices {
    INotificationValidation* Notifications = nullptr;
    ISoundEvents* Sounds = nullptr;
    IWindowNavigation* Windows = nullptr;
    IShopEntry* Shop = nullptr;

    static void Install(const PresentationServices& services) noexcept;
    static void Reset() noexcept { Install(PresentationServices{}); }
    [[nodiscard]] static const PresentationServices& Current() noexcept;

    // The installed service; Platform::InvalidOperationException
    // "The characters' <name> service is not installed." when it is not.
    [[nodiscard]] static INotificationValidation& GetNotifications();
    [[nodiscard]] static ISoundEvents& GetSounds();
    [[nodiscard]] static IWindowNavigation& GetWindows();
    [[nodiscard]] static IShopEntry& GetShop();
};

}  // namespace Corvalis::Characters
