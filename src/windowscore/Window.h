#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "ui/UIManagerSetup.h"
#include "ui/WindowCollectionItem.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

// The collection of the game's window registry entries (a data asset with
// its own fixed identifier). Adds nothing to the package's collection.
class Windows final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "Windows";
};

// One entry of the game's window registry: the class of a window, the id of
// its object template, its layer and its caching mode, all set in the
// entry's asset (the game's bundled "Windows" collection). Game code reaches
// an entry through its named accessor and uses the entry's shortcuts to ask
// whether the window is open, open it or close the top of its layer.
//
// Accessors resolve lazily: the collection and each entry are looked up by
// fixed identifier on first use and cached; a cached object that has been
// destroyed (a later engine) counts as empty and is looked up again. An
// accessor answers null when the collection or the item is unknown; nothing
// is logged. An entry is also the widgets' IWindowEntry. Main thread.
class Window final : public Orvex::UI::WindowCollectionItem<GameUILayers, GameUIGroups>, public IWindowEntry {
public:
    using WindowCollectionItem::EnterAsync;
    using WindowCollectionItem::ReplaceTopAsync;

    static constexpr const char* TypeName = "Window";
    static constexpr const char* CollectionIdentifier = "9e1d4c7a2b6f4e08a5c3000000000100";
    static constexpr int EntryCount = 37;

    using Setup = Orvex::UI::UIManagerSetup<GameUILayers, GameUIGroups>;

    // Makes the entry and collection kinds known to the data-asset registry
    // (once per process; any thread).
    static void RegisterTypes();

    // The collection; null when the registry has none.
    [[nodiscard]] static Windows* Values();
    // The entries of the collection whose object is a T, in collection order.
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues() {
        Windows* values = Values();
        return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
    }

    // Registers every entry of the collection with `setup`, in collection
    // order: its class, its layer, priority 0, its caching mode, its
    // template id and no group. The entries whose name names no window class
    // are left out (the setup refuses an empty class, and one refusal would
    // leave every later window unregistered); gives them, as
    // "<entry> (<class name>)", in collection order. Logs nothing.
    static std::vector<std::string> RegisterUIs(Setup& setup);

    // Until the entry's own window class is built, the window class `type`
    // stands in for it: from now on the entry names `type` (its registration
    // and its shortcuts open, find and close that class), for as long as the
    // entry lives (the running engine). Refused, with nothing changed, when
    // the entry already names another known class (its own class has landed)
    // or `type` is no window class; asking again for the class it already
    // names is accepted. Programs and tests hand their stand-ins over before
    // the registry is registered. Main thread.
    bool StandIn(Orvex::UI::UIType type);

    [[nodiscard]] static Window* AuthenticationPopup();
    [[nodiscard]] static Window* ConnectionLost();
    [[nodiscard]] static Window* LanguagePopup();
    [[nodiscard]] static Window* LoadingConfig();
    [[nodiscard]] static Window* Profile();
    [[nodiscard]] static Window* Settings();
    [[nodiscard]] static Window* LoadingWindow();
    [[nodiscard]] static Window* Overlay();
    [[nodiscard]] static Window* GenericPopup();
    [[nodiscard]] static Window* GachaPremiumPackPopup();
    [[nodiscard]] static Window* Shop();
    [[nodiscard]] static Window* CorvaSplashWindow();
    [[nodiscard]] static Window* LoginConflictPopup();
    [[nodiscard]] static Window* MatchMaking();
    [[nodiscard]] static Window* LevelUp();
    [[nodiscard]] static Window* GachaOpenPack();
    [[nodiscard]] static Window* EnvironmentSelector();
    [[nodiscard]] static Window* TierSelector();
    [[nodiscard]] static Window* MatchResult();
    [[nodiscard]] static Window* Login();
    [[nodiscard]] static Window* PromoPopup();
    [[nodiscard]] static Window* PurchaseComplete();
    [[nodiscard]] static Window* RewardsWindow();
    [[nodiscard]] static Window* Characters();
    [[nodiscard]] static Window* Replay();
    [[nodiscard]] static Window* PurchasePendingPopup();
    [[nodiscard]] static Window* Match();
    [[nodiscard]] static Window* Fade();
    [[nodiscard]] static Window* AccountDeletionPopup();
    [[nodiscard]] static Window* MainMenu();
    [[nodiscard]] static Window* GachaVictoryPackPopup();
    [[nodiscard]] static Window* GenericPopupWithScroll();
    [[nodiscard]] static Window* MatchBackground();
    [[nodiscard]] static Window* TutorialMatch();
    [[nodiscard]] static Window* SetBreak();
    [[nodiscard]] static Window* CriticalGenericPopup();
    [[nodiscard]] static Window* GachaWindowNoButtons();

    // IWindowEntry: the entry's own shortcuts.
    [[nodiscard]] Platform::Task<void> ReplaceTopAsync() const override {
        return WindowCollectionItem::ReplaceTopAsync();
    }
    [[nodiscard]] Platform::Task<void> EnterAsync(bool addToQueue) const override {
        return WindowCollectionItem::EnterAsync(addToQueue);
    }

    // `entry` (an accessor's answer) when there is one; otherwise throws
    // Platform::NullReferenceException "Window.<name> is not in the registry.".
    [[nodiscard]] static Window& Required(Window* entry, std::string_view name);

    // The fixed identifier of the `index`-th named entry (0 to EntryCount-1,
    // in the accessors' order above).
    [[nodiscard]] static std::string EntryIdentifier(int index);

private:
    [[nodiscard]] static Window* Entry(int index);
};

// A serialisable reference to a registry entry by the identifiers of its
// collection and item, for fields whose target window is chosen in data.
class WindowIndirectReference final : public Platform::Assets::DataAssetIndirectReference<Window> {
public:
    using DataAssetIndirectReference::DataAssetIndirectReference;
};

}  // namespace Corvalis::UI
