/*
 * Gives each game sound a fixed position in the player's sample list and hands out the event found
 * there. Index constants name the positions; most accessors' work is done by Cached, which pairs
 * one constant with one static weak handle and looks in the list only when the handle holds no
 * live event. FindByEffectKey and FetchAt are the other ways in, by a simulation effect's key and
 * by bare position. The state is static and so shared by the whole program. The sample list must
 * keep exactly this order, because a sound moved in the list makes an accessor return another
 * sound's event.
 */
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Object.h"

namespace Orvex::Audio {
class AudioEvent;
}

namespace Corvalis::Match {

// The game's named sound events. The sound-event player (AudioManager) holds
// its samples in one ordered list; each game sound is known by its fixed
// position in that list, so the list's order is the contract between the
// sound assets and the code (the bundled list is "AudioSampleList").
//
// An accessor returns the event of the sample at its index and caches it; a
// cached event whose asset has been destroyed is fetched again. Null when no
// sound-event player has a sample list or the list is shorter than the
// index. The caller plays it (Trigger) or stops it. Main thread only.
class AudioEvents {
public:
    // The members are all static, so an object would hold nothing; the deleted constructor turns
    // an attempt to create one into a compile error.
    AudioEvents() = delete;

    // One more than the highest index (60 + 1 = 61), and the length of the SoundNames array. A
    // sound added at the end takes index 61, raises this to 62 and needs its name as well:
    // std::array takes too few initialisers without an error and leaves the rest as empty names,
    // while too many do not compile.
    static constexpr int SoundCount = 61;
    // Positions start at 0 and run to 60 without gaps or repeats. A sound inserted in the middle
    // shifts the later ones: a new one at 20 would push matchendmenu to 21 and swingracket to 61.
    // The constants, the names and the sample list then have to change together. Adding at the end
    // leaves the existing positions alone.
    static constexpr int MenuIntroEventIndex = 0;
    static constexpr int whistleEventIndex = 1;
    static constexpr int scorewinEventIndex = 2;
    static constexpr int scoreloseEventIndex = 3;
    static constexpr int matchstartEventIndex = 4;
    static constexpr int matchendwinEventIndex = 5;
    static constexpr int matchendloseEventIndex = 6;
    // Positions 7 to 19 have a constant but no accessor in this class. Their events come from
    // FetchAt, for example FetchAt(landEventIndex) for position 9, which goes to the list on each
    // call.
    static constexpr int voicemaleEventIndex = 7;
    static constexpr int voicefemaleEventIndex = 8;
    static constexpr int landEventIndex = 9;
    static constexpr int jumpEventIndex = 10;
    static constexpr int doublejumpEventIndex = 11;
    static constexpr int divelandEventIndex = 12;
    static constexpr int diveEventIndex = 13;
    static constexpr int ballnetEventIndex = 14;
    static constexpr int balllightEventIndex = 15;
    static constexpr int ballhardEventIndex = 16;
    static constexpr int ballgroundEventIndex = 17;
    static constexpr int ambiencegymEventIndex = 18;
    static constexpr int ambiencebeachEventIndex = 19;
    // The matchend sounds are split: win and lose sit at 5 and 6, these four at 20 to 23. A loop
    // from the first to the last would also run over the thirteen sounds at 7 to 19.
    static constexpr int matchendmenuEventIndex = 20;
    static constexpr int matchendpackEventIndex = 21;
    static constexpr int matchendreward1EventIndex = 22;
    static constexpr int matchendreward2EventIndex = 23;
    static constexpr int coinscollectEventIndex = 24;
    static constexpr int coinsflyingEventIndex = 25;
    static constexpr int coinspopupEventIndex = 26;
    static constexpr int xpcollectEventIndex = 27;
    static constexpr int xpflyingEventIndex = 28;
    static constexpr int characterupgradeEventIndex = 29;
    // Positions 30 and 31 have no accessor, so the accessors go from 29 (characterupgradeEvent) to
    // 32 (LevelUpAmbienceEvent).
    static constexpr int statscompleteEventIndex = 30;
    static constexpr int statsup13EventIndex = 31;
    static constexpr int LevelUpAmbienceEventIndex = 32;
    static constexpr int LevelUpCollectButtonEventIndex = 33;
    static constexpr int LevelUpRewardEventIndex = 34;
    static constexpr int matchmakingcoinsinEventIndex = 35;
    static constexpr int matchmakingcoinsprizeEventIndex = 36;
    static constexpr int matchmakingfoundEventIndex = 37;
    static constexpr int matchmakinginEventIndex = 38;
    static constexpr int matchmakingmusicEventIndex = 39;
    static constexpr int matchmakingoutroEventIndex = 40;
    static constexpr int matchmakingsearchingEventIndex = 41;
    // The cards run downwards from legendary (42) through rare (43) to normal (44). A rarity that
    // counts up from normal as 0 would need 44 minus the rarity: legendary as 2 gives 42.
    static constexpr int CardLegendaryEventIndex = 42;
    static constexpr int CardRareEventIndex = 43;
    static constexpr int CardNormalEventIndex = 44;
    static constexpr int PackAppearEventIndex = 45;
    static constexpr int PackIdleEventIndex = 46;
    static constexpr int PackLootEventIndex = 47;
    static constexpr int PackOpenEventIndex = 48;
    static constexpr int PopUpEventIndex = 49;
    static constexpr int ButtonInEventIndex = 50;
    // Has no accessor, unlike ButtonIn at 50; its event comes from FetchAt(51).
    static constexpr int ButtonOutEventIndex = 51;
    static constexpr int PurchaseEventIndex = 52;
    static constexpr int UnlockTierEventIndex = 53;
    static constexpr int UnlockCharactersEventIndex = 54;
    static constexpr int CurrencyRollupEventIndex = 55;
    static constexpr int TutorialTickEventIndex = 56;
    static constexpr int lowstaminaaudioEventIndex = 57;
    // Positions 58 to 60 have no accessor; of the last four sounds only lowstaminaaudio (57) has
    // one.
    static constexpr int abilitybaractivatedEventIndex = 58;
    static constexpr int abilitybarfullEventIndex = 59;
    // The last position, which has to stay equal to SoundCount - 1.
    static constexpr int swingracketEventIndex = 60;

    // Every sound's name, by index: the order the sample list must have.
    static const std::array<std::string_view, SoundCount>& SoundNames() noexcept;

    // An accessor shares its stem with an index constant and a cached handle: whistleEvent goes
    // with whistleEventIndex (1) and cachedwhistleEvent. A new accessor needs all three. Check the
    // result for null before calling Trigger, and ask again at each use instead of keeping the raw
    // pointer, which cannot tell that its asset has been destroyed.
    [[nodiscard]] static Orvex::Audio::AudioEvent* MenuIntroEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* whistleEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* scorewinEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* scoreloseEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchstartEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendwinEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendloseEvent();
    // The accessors follow the index order but skip sounds that have none, so position 6 is
    // followed here by 20.
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendmenuEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendpackEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendreward1Event();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchendreward2Event();
    [[nodiscard]] static Orvex::Audio::AudioEvent* coinscollectEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* coinsflyingEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* coinspopupEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* xpcollectEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* xpflyingEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* characterupgradeEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* LevelUpAmbienceEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* LevelUpCollectButtonEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* LevelUpRewardEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingcoinsinEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingcoinsprizeEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingfoundEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakinginEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingmusicEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingoutroEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* matchmakingsearchingEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* CardLegendaryEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* CardRareEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* CardNormalEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PackAppearEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PackIdleEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PackLootEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PackOpenEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PopUpEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* ButtonInEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* PurchaseEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* UnlockTierEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* UnlockCharactersEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* CurrencyRollupEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* TutorialTickEvent();
    [[nodiscard]] static Orvex::Audio::AudioEvent* lowstaminaaudioEvent();

    // The event of a simulation effect's sound key: "LowStamina" is the
    // low-stamina effect's sound (lowstaminaaudioEvent); null for an empty or
    // unknown key.
    [[nodiscard]] static Orvex::Audio::AudioEvent* FindByEffectKey(std::string_view key);

    // The event at a position of the player's sample list (not cached); null
    // as for the accessors.
    [[nodiscard]] static Orvex::Audio::AudioEvent* FetchAt(int index);

private:
    // Takes the handle by reference because it both reads and refills it. Handle and index must
    // belong to the same sound: the handles share one type, so a mixed-up pair compiles and
    // returns the wrong event.
    static Orvex::Audio::AudioEvent* Cached(Platform::Handle<Orvex::Audio::AudioEvent>& cache, int index);

    // One handle per accessor, in the same order. A handle does not keep its event alive, which
    // lets a destroyed asset be noticed and fetched again where a raw pointer would dangle. These
    // are static members without inline, so each needs exactly one definition in a source file,
    // and they last until the program ends.
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedMenuIntroEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedwhistleEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedscorewinEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedscoreloseEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchstartEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendwinEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendloseEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendmenuEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendpackEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendreward1Event;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchendreward2Event;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedcoinscollectEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedcoinsflyingEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedcoinspopupEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedxpcollectEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedxpflyingEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedcharacterupgradeEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedLevelUpAmbienceEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedLevelUpCollectButtonEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedLevelUpRewardEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingcoinsinEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingcoinsprizeEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingfoundEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakinginEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingmusicEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingoutroEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedmatchmakingsearchingEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedCardLegendaryEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedCardRareEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedCardNormalEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPackAppearEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPackIdleEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPackLootEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPackOpenEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPopUpEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedButtonInEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedPurchaseEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedUnlockTierEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedUnlockCharactersEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedCurrencyRollupEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedTutorialTickEvent;
    static Platform::Handle<Orvex::Audio::AudioEvent> cachedlowstaminaaudioEvent;
};

}  // namespace Corvalis::Match
