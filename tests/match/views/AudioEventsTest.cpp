/*
 * Checks that the fixed accessors for match sounds find the right entry in the audio manager's
 * sample table by index. The fixture loads the bundled list and starts a manager on its table, or
 * on a reordered or shortened one, before an accessor is called. An accessor reads its index from
 * that table and keeps the event it found until the event's asset is destroyed. Because the lookup
 * goes by position and not by name, the order of the list is part of the contract, and two tests
 * reverse it to show this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioSample.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "match/view/CatalogueSounds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "simulation/stamina/StaminaEffects.h"
#include "support/CoreFixture.h"

using Corvalis::Match::AudioEvents;
using Corvalis::Match::AudioSampleList;
using Orvex::Audio::AudioEvent;
using Orvex::Audio::AudioEventAudioSampleDictionary;
using Orvex::Audio::AudioManager;
using Orvex::Audio::AudioManagerSettings;
using Orvex::Audio::AudioSample;

namespace {

class AudioEventsCatalogue : public CorvaTest::CoreTest {
protected:
    // The resource type must be registered and the data folder added before Bundled can load the
    // list by name.
    AudioEventsCatalogue() {
        AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
    }

    AudioSampleList& Bundled() {
        auto* list = Platform::Resources::Load<AudioSampleList>(AudioSampleList::ResourceName);
        EXPECT_NE(list, nullptr);
        return *list;
    }

    // The manager works on the given table itself, not a snapshot: entries set on it later are
    // what an accessor's next fetch reads.
    void StartManager(AudioEventAudioSampleDictionary* table) {
        AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::Music, 2);
        settings.soundEffectSources =
            Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::SoundEffect, 4);
        settings.sampleDictionary = table;
        Platform::GameObject::Create("Audio")->AddComponent<AudioManager>(std::move(settings));
    }

    // A table whose entries are the bundled list's in the given order.
    AudioEventAudioSampleDictionary* Reordered(const std::vector<std::shared_ptr<AudioSample>>& entries) {
        // The new table holds shared pointers to the same samples, so an event played or destroyed
        // through it is the bundled list's own.
        auto* table = GetEngine().CreateAsset<AudioEventAudioSampleDictionary>("Reordered");
        table->SetEntries(entries);
        return table;
    }
};

struct Accessor {
    AudioEvent* (*get)();
    int index;
};

// Every accessor of the catalogue with the index it must read.
const std::vector<Accessor>& Accessors() {
    // Built once and shared. Positions without a row here, such as 7 to 19, 30, 31 and 51, are
    // sounds in the list that this table has no accessor for, which is why 42 rows face 61 sounds.
    static const std::vector<Accessor> all = {
        {&AudioEvents::MenuIntroEvent, 0},
        {&AudioEvents::whistleEvent, 1},
        {&AudioEvents::scorewinEvent, 2},
        {&AudioEvents::scoreloseEvent, 3},
        {&AudioEvents::matchstartEvent, 4},
        {&AudioEvents::matchendwinEvent, 5},
        {&AudioEvents::matchendloseEvent, 6},
        {&AudioEvents::matchendmenuEvent, 20},
        {&AudioEvents::matchendpackEvent, 21},
        {&AudioEvents::matchendreward1Event, 22},
        {&AudioEvents::matchendreward2Event, 23},
        {&AudioEvents::coinscollectEvent, 24},
        {&AudioEvents::coinsflyingEvent, 25},
        {&AudioEvents::coinspopupEvent, 26},
        {&AudioEvents::xpcollectEvent, 27},
        {&AudioEvents::xpflyingEvent, 28},
        {&AudioEvents::characterupgradeEvent, 29},
        {&AudioEvents::LevelUpAmbienceEvent, 32},
        {&AudioEvents::LevelUpCollectButtonEvent, 33},
        {&AudioEvents::LevelUpRewardEvent, 34},
        {&AudioEvents::matchmakingcoinsinEvent, 35},
        {&AudioEvents::matchmakingcoinsprizeEvent, 36},
        {&AudioEvents::matchmakingfoundEvent, 37},
        {&AudioEvents::matchmakinginEvent, 38},
        {&AudioEvents::matchmakingmusicEvent, 39},
        {&AudioEvents::matchmakingoutroEvent, 40},
        {&AudioEvents::matchmakingsearchingEvent, 41},
        {&AudioEvents::CardLegendaryEvent, 42},
        {&AudioEvents::CardRareEvent, 43},
        {&AudioEvents::CardNormalEvent, 44},
        {&AudioEvents::PackAppearEvent, 45},
        {&AudioEvents::PackIdleEvent, 46},
        {&AudioEvents::PackLootEvent, 47},
        {&AudioEvents::PackOpenEvent, 48},
        {&AudioEvents::PopUpEvent, 49},
        {&AudioEvents::ButtonInEvent, 50},
        {&AudioEvents::PurchaseEvent, 52},
        {&AudioEvents::UnlockTierEvent, 53},
        {&AudioEvents::UnlockCharactersEvent, 54},
        {&AudioEvents::CurrencyRollupEvent, 55},
        {&AudioEvents::TutorialTickEvent, 56},
        {&AudioEvents::lowstaminaaudioEvent, 57},
    };
    return all;
}

TEST_F(AudioEventsCatalogue, BundledListHoldsEverySoundInCatalogueOrder) {
    const auto& samples = Bundled().Samples();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(AudioEvents::SoundCount));
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(samples[i].event, AudioEvents::SoundNames()[i]) << i;
    EXPECT_EQ(AudioEvents::SoundNames()[AudioEvents::PopUpEventIndex], "PopUp");
    EXPECT_EQ(AudioEvents::SoundNames()[AudioEvents::swingracketEventIndex], "swingracket");
}

TEST_F(AudioEventsCatalogue, EachAccessorReturnsTheSampleAtItsIndex) {
    StartManager(Bundled().Dictionary());
    // Guards the table above: a row dropped by mistake would otherwise just go unchecked.
    ASSERT_EQ(Accessors().size(), 42u);
    for (const Accessor& accessor : Accessors()) {
        SCOPED_TRACE(accessor.index);
        AudioEvent* event = accessor.get();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->Name(), AudioEvents::SoundNames()[static_cast<std::size_t>(accessor.index)]);
    }
    EXPECT_EQ(AudioEvents::PopUpEvent()->Name(), "PopUp");
}

TEST_F(AudioEventsCatalogue, ReorderedListChangesWhatAnAccessorReturns) {
    // auto makes a copy, so reversing it leaves the bundled table as it was.
    auto entries = Bundled().Dictionary()->Entries();
    std::reverse(entries.begin(), entries.end());
    StartManager(Reordered(entries));
    // Index 49 of the reversed list is the sound at 61 − 1 − 49 = 11.
    ASSERT_NE(AudioEvents::PopUpEvent(), nullptr);
    EXPECT_EQ(AudioEvents::PopUpEvent()->Name(), "doublejump");
    // Index 0 of the reversed list is the old last entry, 61 − 1 − 0 = 60.
    EXPECT_EQ(AudioEvents::MenuIntroEvent()->Name(), "swingracket");
}

TEST_F(AudioEventsCatalogue, CachedEventServesWithoutThePlayerUntilItsAssetIsGone) {
    auto* table = Bundled().Dictionary();
    StartManager(table);
    AudioEvent* first = AudioEvents::PopUpEvent();
    ASSERT_NE(first, nullptr);
    // The player's list changes; the cached event is still what is returned.
    auto entries = table->Entries();
    std::reverse(entries.begin(), entries.end());
    // The reversed list goes into the table the manager already uses, so a fresh fetch of index 49
    // would now give another sound; the same pointer coming back proves the cache.
    table->SetEntries(entries);
    EXPECT_EQ(AudioEvents::PopUpEvent(), first);
    EXPECT_EQ(AudioEvents::PopUpEvent(), first);
    // Once the cached event's asset is destroyed the accessor fetches again.
    Platform::Object::DestroyImmediate(first);
    Frames(1);
    // PopUp itself now sits at index 11, so destroying it leaves the entry at index 49 intact, and
    // the new fetch returns what stands there now.
    AudioEvent* again = AudioEvents::PopUpEvent();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name(), "doublejump");
}

TEST_F(AudioEventsCatalogue, LowStaminaKeyResolvesToItsSound) {
    StartManager(Bundled().Dictionary());
    AudioEvent* event = AudioEvents::FindByEffectKey(StaminaSystem::LowStaminaEffect().GetAudio());
    ASSERT_NE(event, nullptr);
    // The key lookup and the accessor must meet in the same event object, not just in two with
    // equal names.
    EXPECT_EQ(event, AudioEvents::lowstaminaaudioEvent());
    EXPECT_EQ(event->Name(), "lowstaminaaudio");
    EXPECT_EQ(AudioEvents::FindByEffectKey(""), nullptr);
    // A key that belongs to no sound gives null rather than some default.
    EXPECT_EQ(AudioEvents::FindByEffectKey("Tired"), nullptr);
}

TEST_F(AudioEventsCatalogue, ShortOrMissingListGivesNoEvent) {
    auto entries = Bundled().Dictionary()->Entries();
    // Ten entries leave indexes 0 to 9: PopUp at 49 is past the end and gives null, whistle at 1
    // is still found. An index below 0 gives null too.
    entries.resize(10);
    StartManager(Reordered(entries));
    EXPECT_EQ(AudioEvents::PopUpEvent(), nullptr);
    ASSERT_NE(AudioEvents::whistleEvent(), nullptr);
    EXPECT_EQ(AudioEvents::FetchAt(-1), nullptr);
}

TEST_F(AudioEventsCatalogue, CollectionScreensPlayTheirCatalogueSounds) {
    StartManager(Bundled().Dictionary());
    Corvalis::Match::CatalogueSounds sounds;
    // Both calls start their sound at once; no frame is pumped before the checks.
    sounds.Trigger(Corvalis::Characters::CollectionSoundEvent::characterupgradeEvent);
    sounds.PlayButtonSound();
    EXPECT_TRUE(AudioEvents::characterupgradeEvent()->IsPlaying());
    EXPECT_TRUE(AudioEvents::ButtonInEvent()->IsPlaying());
    // Fetching an event does not play it, so a sound that was not triggered stays silent.
    EXPECT_FALSE(AudioEvents::UnlockCharactersEvent()->IsPlaying());
}

}  // namespace
