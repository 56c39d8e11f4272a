#include "windowscore/Window.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"

namespace Corvalis::UI {

namespace {

// The cached references: the collection and one per named entry, empty at
// start. A reference to an object of an engine that has gone reads null.
struct Cache {
    Platform::Handle<Windows> values;
    std::array<Platform::Handle<Window>, Window::EntryCount> entries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void Window::RegisterTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished, so none returns with the types
    // half registered.
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<Window>(TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<Windows>(Windows::TypeName);
        // This library's window classes, so that the entries' class names find them.
        (void)Orvex::UI::UIType::Of<::Corvalis::UI::GenericPopup>();
        (void)Orvex::UI::UIType::Of<::Corvalis::UI::GenericPopupWithScroll>();
        (void)Orvex::UI::UIType::Of<CriticalPopup>();
        (void)Orvex::UI::UIType::Of<ConnectionLostWindow>();
        (void)Orvex::UI::UIType::Of<::Corvalis::UI::LoadingWindow>();
        (void)Orvex::UI::UIType::Of<LoadingConfigWindow>();
    });
}

Windows* Window::Values() {
    Cache& cache = TheCache();
    if (Windows* cached = cache.values.Get()) return cached;
    Windows* found = Platform::Assets::DataAssetRegistry::FindCollection<Windows>(CollectionIdentifier);
    // A failed lookup stores an empty handle, so the next call searches again and a collection
    // that appears later is still found.
    cache.values = Platform::Handle<Windows>(found);
    return found;
}

std::vector<std::string> Window::RegisterUIs(Setup& setup) {
    std::vector<std::string> skipped;
    for (Window* entry : GetValues<Window>()) {
        const Orvex::UI::UIType type = entry->Type();
        if (!type) {
            skipped.push_back(entry->Name() + " (" + entry->templateType + ")");
            continue;
        }
        setup.RegisterUI(type, entry->layer, 0, entry->cachingMode, entry->templateGuid, {});
    }
    return skipped;
}

bool Window::StandIn(Orvex::UI::UIType type) {
    if (!type.IsWindowType()) return false;
    const Orvex::UI::UIType own = Type();
    if (own) return own == type;
    templateType = type.FullName();
    return true;
}

// Meant to wrap an accessor's result: a null entry with the name "Shop" throws "Window.Shop is not
// in the registry."
Window& Window::Required(Window* entry, std::string_view name) {
    if (entry == nullptr)
        throw Platform::NullReferenceException("Window." + std::string(name) + " is not in the registry.");
    return *entry;
}

std::string Window::EntryIdentifier(int index) {
    // Room for two hex digits and the terminator. Index 0 gives "01" and index 36 gives "25"; an
    // index above 254 would need a third digit and be cut short.
    char suffix[3];
    std::snprintf(suffix, sizeof suffix, "%02x", index + 1);
    // The 30-character prefix and the suffix make 32 characters, the length of
    // CollectionIdentifier. That one ends in "0100" while entries end in "0001" to "0025", so they
    // cannot collide.
    return std::string("9e1d4c7a2b6f4e08a5c30000000000") + suffix;
}

Window* Window::Entry(int index) {
    // Bound by reference so that the assignment below updates the cache slot itself. The index is
    // not range-checked, so it must lie between 0 and EntryCount - 1.
    Platform::Handle<Window>& cached = TheCache().entries[static_cast<std::size_t>(index)];
    if (Window* entry = cached.Get()) return entry;
    Windows* values = Values();
    Window* found = values != nullptr ? values->FindItem<Window>(EntryIdentifier(index)) : nullptr;
    cached = Platform::Handle<Window>(found);
    return found;
}

// Each number fixes the identifier searched for, so it must match the asset's item. Renumbering
// would make an accessor return another window's entry; Shop, at 10, looks for the suffix "0b".
Window* Window::AuthenticationPopup() { return Entry(0); }
Window* Window::ConnectionLost() { return Entry(1); }
Window* Window::LanguagePopup() { return Entry(2); }
Window* Window::LoadingConfig() { return Entry(3); }
Window* Window::Profile() { return Entry(4); }
Window* Window::Settings() { return Entry(5); }
Window* Window::LoadingWindow() { return Entry(6); }
Window* Window::Overlay() { return Entry(7); }
Window* Window::GenericPopup() { return Entry(8); }
Window* Window::GachaPremiumPackPopup() { return Entry(9); }
Window* Window::Shop() { return Entry(10); }
Window* Window::CorvaSplashWindow() { return Entry(11); }
Window* Window::LoginConflictPopup() { return Entry(12); }
Window* Window::MatchMaking() { return Entry(13); }
Window* Window::LevelUp() { return Entry(14); }
Window* Window::GachaOpenPack() { return Entry(15); }
Window* Window::EnvironmentSelector() { return Entry(16); }
Window* Window::TierSelector() { return Entry(17); }
Window* Window::MatchResult() { return Entry(18); }
Window* Window::Login() { return Entry(19); }
Window* Window::PromoPopup() { return Entry(20); }
Window* Window::PurchaseComplete() { return Entry(21); }
Window* Window::RewardsWindow() { return Entry(22); }
Window* Window::Characters() { return Entry(23); }
Window* Window::Replay() { return Entry(24); }
Window* Window::PurchasePendingPopup() { return Entry(25); }
Window* Window::Match() { return Entry(26); }
Window* Window::Fade() { return Entry(27); }
Window* Window::AccountDeletionPopup() { return Entry(28); }
Window* Window::MainMenu() { return Entry(29); }
Window* Window::GachaVictoryPackPopup() { return Entry(30); }
Window* Window::GenericPopupWithScroll() { return Entry(31); }
Window* Window::MatchBackground() { return Entry(32); }
Window* Window::TutorialMatch() { return Entry(33); }
Window* Window::SetBreak() { return Entry(34); }
Window* Window::CriticalGenericPopup() { return Entry(35); }
// The highest index equals EntryCount - 1; a further accessor needs EntryCount raised, as it sizes
// the cache array.
Window* Window::GachaWindowNoButtons() { return Entry(36); }

}  // namespace Corvalis::UI
