/*
 * Finds the game's sound events by their position in the audio manager's sample dictionary and
 * keeps each one in a static handle. An accessor such as whistleEvent passes its own handle and
 * index to Cached, which returns the held event or has FetchAt look it up. Nothing needs to be set
 * up beforehand: while the manager, its dictionary or the entry is missing, the accessor returns
 * null and a later call tries again. Callers therefore have to be ready for null at any time.
 * Since the handles are static, all callers share one lookup result per event.
 */
#include "match/view/AudioEvents.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSample.h"
#include "simulation/stamina/StaminaEffects.h"

namespace Corvalis::Match {

using Orvex::Audio::AudioEvent;

// The returned reference stays valid for the whole run, because the array is static and its views
// point at string literals. The list is wider than the accessors: voicemale, jump and swingracket,
// for example, have a name here but no handle below.
const std::array<std::string_view, AudioEvents::SoundCount>& AudioEvents::SoundNames() noexcept {
    // The size is fixed by SoundCount. More names than that do not compile, while fewer would
    // leave empty views at the end without an error, so a change to the list has to go with a
    // change to the count.
    static constexpr std::array<std::string_view, SoundCount> names = {
        "MenuIntro",
        "whistle",
        "scorewin",
        "scorelose",
        "matchstart",
        "matchendwin",
        "matchendlose",
        "voicemale",
        "voicefemale",
        "land",
        "jump",
        "doublejump",
        "diveland",
        "dive",
        "ballnet",
        "balllight",
        "ballhard",
        "ballground",
        "ambiencegym",
        "ambiencebeach",
        "matchendmenu",
        "matchendpack",
        "matchendreward1",
        "matchendreward2",
        "coinscollect",
        "coinsflying",
        "coinspopup",
        "xpcollect",
        "xpflying",
        "characterupgrade",
        "statscomplete",
        "statsup13",
        "LevelUpAmbience",
        "LevelUpCollectButton",
        "LevelUpReward",
        "matchmakingcoinsin",
        "matchmakingcoinsprize",
        "matchmakingfound",
        "matchmakingin",
        "matchmakingmusic",
        "matchmakingoutro",
        "matchmakingsearching",
        "CardLegendary",
        "CardRare",
        "CardNormal",
        "PackAppear",
        "PackIdle",
        "PackLoot",
        "PackOpen",
        "PopUp",
        "ButtonIn",
        "ButtonOut",
        "Purchase",
        "UnlockTier",
        "UnlockCharacters",
        "CurrencyRollup",
        "TutorialTick",
        "lowstaminaaudio",
        "abilitybaractivated",
        "abilitybarfull",
        "swingracket",
    };
    return names;
}

// Walks from manager to dictionary to entry to event and gives null at the first one that is
// absent. It neither caches nor logs, so a null does not tell which step failed.
AudioEvent* AudioEvents::FetchAt(int index) {
    auto* manager = Orvex::Audio::AudioManager::Instance();
    if (manager == nullptr) return nullptr;
    auto* dictionary = manager->SampleDictionary();
    // The sign is tested before the casts below, which would turn -1 into a huge unsigned number.
    if (dictionary == nullptr || index < 0) return nullptr;
    const auto& entries = dictionary->Entries();
    // The size test must come first, as the second test reads the entry. With 40 entries, index 39
    // is read and index 40 gives null. An entry inside the range may itself be null.
    if (static_cast<std::size_t>(index) >= entries.size() ||
        entries[static_cast<std::size_t>(index)] == nullptr) {
        return nullptr;
    }
    // Null as well when the entry is there but its event is unset or no longer alive.
    return entries[static_cast<std::size_t>(index)]->audioEvent.Get();
}

// The handle decides alone: while it holds a live event, the index is not looked at and the
// dictionary is not touched. Once that event has died, the handle yields null and the event is
// fetched anew, so no one has to clear the cache when the audio data is reloaded.
AudioEvent* AudioEvents::Cached(Platform::Handle<AudioEvent>& cache, int index) {
    if (AudioEvent* held = cache.Get()) return held;
    AudioEvent* event = FetchAt(index);
    // Stored even when null. That is no lasting miss, because an empty handle sends the next call
    // back to FetchAt; a sound asked for too early is found later.
    cache = Platform::Handle<AudioEvent>(event);
    return event;
}

// Compares the key exactly, including upper and lower case. The low-stamina key is the one it
// knows; any other gives null, the same answer as for a known sound that cannot be fetched yet.
// Another effect sound needs its own comparison here.
AudioEvent* AudioEvents::FindByEffectKey(std::string_view key) {
    if (key == StaminaSystem::LowStaminaEffect::LowStaminaAudioEvent) return lowstaminaaudioEvent();
    return nullptr;
}

// One handle for each accessor below, in the order of SoundNames. All start empty and are filled
// by the first successful call of their accessor, not at program start, when no audio manager
// needs to exist yet. A further event needs a handle, an accessor and an index constant together.
Platform::Handle<AudioEvent> AudioEvents::cachedMenuIntroEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedwhistleEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedscorewinEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedscoreloseEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchstartEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendwinEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendloseEvent;
// The names from voicemale to ambiencebeach, which stand between matchendlose and matchendmenu in
// SoundNames, have no handle in this list. A position in the list is therefore not a dictionary
// index; the index constants carry that.
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendmenuEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendpackEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendreward1Event;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchendreward2Event;
Platform::Handle<AudioEvent> AudioEvents::cachedcoinscollectEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedcoinsflyingEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedcoinspopupEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedxpcollectEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedxpflyingEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedcharacterupgradeEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedLevelUpAmbienceEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedLevelUpCollectButtonEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedLevelUpRewardEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingcoinsinEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingcoinsprizeEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingfoundEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakinginEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingmusicEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingoutroEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedmatchmakingsearchingEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedCardLegendaryEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedCardRareEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedCardNormalEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPackAppearEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPackIdleEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPackLootEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPackOpenEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPopUpEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedButtonInEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedPurchaseEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedUnlockTierEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedUnlockCharactersEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedCurrencyRollupEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedTutorialTickEvent;
Platform::Handle<AudioEvent> AudioEvents::cachedlowstaminaaudioEvent;

// On the first call the handle is empty, so FetchAt reads the entry at MenuIntroEventIndex and the
// handle keeps its event; the second call returns the held event directly. The accessors that
// follow work the same way, each with its own handle and index.
AudioEvent* AudioEvents::MenuIntroEvent() { return Cached(cachedMenuIntroEvent, MenuIntroEventIndex); }
AudioEvent* AudioEvents::whistleEvent() { return Cached(cachedwhistleEvent, whistleEventIndex); }
AudioEvent* AudioEvents::scorewinEvent() { return Cached(cachedscorewinEvent, scorewinEventIndex); }
AudioEvent* AudioEvents::scoreloseEvent() { return Cached(cachedscoreloseEvent, scoreloseEventIndex); }
AudioEvent* AudioEvents::matchstartEvent() { return Cached(cachedmatchstartEvent, matchstartEventIndex); }
AudioEvent* AudioEvents::matchendwinEvent() { return Cached(cachedmatchendwinEvent, matchendwinEventIndex); }
AudioEvent* AudioEvents::matchendloseEvent() {
    return Cached(cachedmatchendloseEvent, matchendloseEventIndex);
}
AudioEvent* AudioEvents::matchendmenuEvent() {
    return Cached(cachedmatchendmenuEvent, matchendmenuEventIndex);
}
AudioEvent* AudioEvents::matchendpackEvent() {
    return Cached(cachedmatchendpackEvent, matchendpackEventIndex);
}
// The two reward sounds are separate entries with separate handles, so one may be found while the
// other is still null.
AudioEvent* AudioEvents::matchendreward1Event() {
    return Cached(cachedmatchendreward1Event, matchendreward1EventIndex);
}
AudioEvent* AudioEvents::matchendreward2Event() {
    return Cached(cachedmatchendreward2Event, matchendreward2EventIndex);
}
AudioEvent* AudioEvents::coinscollectEvent() {
    return Cached(cachedcoinscollectEvent, coinscollectEventIndex);
}
AudioEvent* AudioEvents::coinsflyingEvent() { return Cached(cachedcoinsflyingEvent, coinsflyingEventIndex); }
AudioEvent* AudioEvents::coinspopupEvent() { return Cached(cachedcoinspopupEvent, coinspopupEventIndex); }
AudioEvent* AudioEvents::xpcollectEvent() { return Cached(cachedxpcollectEvent, xpcollectEventIndex); }
AudioEvent* AudioEvents::xpflyingEvent() { return Cached(cachedxpflyingEvent, xpflyingEventIndex); }
AudioEvent* AudioEvents::characterupgradeEvent() {
    return Cached(cachedcharacterupgradeEvent, characterupgradeEventIndex);
}
AudioEvent* AudioEvents::LevelUpAmbienceEvent() {
    return Cached(cachedLevelUpAmbienceEvent, LevelUpAmbienceEventIndex);
}
AudioEvent* AudioEvents::LevelUpCollectButtonEvent() {
    return Cached(cachedLevelUpCollectButtonEvent, LevelUpCollectButtonEventIndex);
}
AudioEvent* AudioEvents::LevelUpRewardEvent() {
    return Cached(cachedLevelUpRewardEvent, LevelUpRewardEventIndex);
}
// Handle and index must belong to the same sound. If two accessors shared a handle, whichever ran
// first would fill it and the other would return that event too. The similar names in this group,
// matchmakingcoinsin and matchmakingin among them, make such a mix-up easy to miss.
AudioEvent* AudioEvents::matchmakingcoinsinEvent() {
    return Cached(cachedmatchmakingcoinsinEvent, matchmakingcoinsinEventIndex);
}
AudioEvent* AudioEvents::matchmakingcoinsprizeEvent() {
    return Cached(cachedmatchmakingcoinsprizeEvent, matchmakingcoinsprizeEventIndex);
}
AudioEvent* AudioEvents::matchmakingfoundEvent() {
    return Cached(cachedmatchmakingfoundEvent, matchmakingfoundEventIndex);
}
AudioEvent* AudioEvents::matchmakinginEvent() {
    return Cached(cachedmatchmakinginEvent, matchmakinginEventIndex);
}
AudioEvent* AudioEvents::matchmakingmusicEvent() {
    return Cached(cachedmatchmakingmusicEvent, matchmakingmusicEventIndex);
}
AudioEvent* AudioEvents::matchmakingoutroEvent() {
    return Cached(cachedmatchmakingoutroEvent, matchmakingoutroEventIndex);
}
AudioEvent* AudioEvents::matchmakingsearchingEvent() {
    return Cached(cachedmatchmakingsearchingEvent, matchmakingsearchingEventIndex);
}
AudioEvent* AudioEvents::CardLegendaryEvent() {
    return Cached(cachedCardLegendaryEvent, CardLegendaryEventIndex);
}
AudioEvent* AudioEvents::CardRareEvent() { return Cached(cachedCardRareEvent, CardRareEventIndex); }
AudioEvent* AudioEvents::CardNormalEvent() { return Cached(cachedCardNormalEvent, CardNormalEventIndex); }
AudioEvent* AudioEvents::PackAppearEvent() { return Cached(cachedPackAppearEvent, PackAppearEventIndex); }
AudioEvent* AudioEvents::PackIdleEvent() { return Cached(cachedPackIdleEvent, PackIdleEventIndex); }
AudioEvent* AudioEvents::PackLootEvent() { return Cached(cachedPackLootEvent, PackLootEventIndex); }
AudioEvent* AudioEvents::PackOpenEvent() { return Cached(cachedPackOpenEvent, PackOpenEventIndex); }
AudioEvent* AudioEvents::PopUpEvent() { return Cached(cachedPopUpEvent, PopUpEventIndex); }
AudioEvent* AudioEvents::ButtonInEvent() { return Cached(cachedButtonInEvent, ButtonInEventIndex); }
AudioEvent* AudioEvents::PurchaseEvent() { return Cached(cachedPurchaseEvent, PurchaseEventIndex); }
AudioEvent* AudioEvents::UnlockTierEvent() { return Cached(cachedUnlockTierEvent, UnlockTierEventIndex); }
AudioEvent* AudioEvents::UnlockCharactersEvent() {
    return Cached(cachedUnlockCharactersEvent, UnlockCharactersEventIndex);
}
AudioEvent* AudioEvents::CurrencyRollupEvent() {
    return Cached(cachedCurrencyRollupEvent, CurrencyRollupEventIndex);
}
AudioEvent* AudioEvents::TutorialTickEvent() {
    return Cached(cachedTutorialTickEvent, TutorialTickEventIndex);
}
// Reached directly and through FindByEffectKey; both ways use this one handle and so return the
// same event while it lives.
AudioEvent* AudioEvents::lowstaminaaudioEvent() {
    return Cached(cachedlowstaminaaudioEvent, lowstaminaaudioEventIndex);
}

}  // namespace Corvalis::Match
