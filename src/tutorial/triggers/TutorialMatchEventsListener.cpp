/*
 * Translates game events into calls on the tutorial manager, funnel reports and one stored
 * setting. Awake subscribes to the global bus for the component's lifetime; the match start
 * arriving there adds subscriptions on that match's own queue, and the match end drops them.
 * Window entries, open card pack slots and the local player's ability or stamina changes all lead
 * to TryStartTutorial, which leaves to the manager whether anything is due. Consumable use takes
 * its own path, through a static flag backed by the user setting.
 */
#include "tutorial/triggers/TutorialMatchEventsListener.h"

#include <exception>
#include <string>

#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/log/Log.h"
#include "rewards/cardpacks/GachaSlotInfo.h"
#include "rewards/screens/GachaOpenPackWindow.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/stamina/StaminaState.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialServiceContainer.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/SetBreakWindow.h"

namespace Corvalis::Tutorial {

namespace {

namespace Events = Orvex::Corvalis::Events;
namespace GameEvents = ::Events::Game::GameEvents;
using Orvex::Core::GlobalEventDispatcher;

// The local player's side in the match's events.
constexpr std::int32_t LocalPlayer = 0;

// The local profile's total of matches played; 0 without a profile manager.
std::uint32_t TotalMatches() {
    auto* profiles = TutorialServiceContainer::TryResolve<Match::IPlayerProfileManager>();
    return profiles != nullptr ? profiles->PlayerProfile().TotalMatches() : 0u;
}

// Without a match manager the match counts as not being a tutorial.
bool IsTutorialMatch() {
    const Match::MatchManager* driver = Match::MatchManager::Instance();
    return driver != nullptr && driver->IsTutorial();
}

// The stored setting as a flag; a value that is not a number (or a setting
// the table does not know) reads as not set.
bool StoredUsedConsumable() {
    try {
        return Services::SaveData::UserSettingsData().GetUserSettingsAsBoolean(
            TutorialMatchEventsListener::UsedConsumableSetting);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[Tutorial] The consumable setting does not read: ") +
                               error.what());
        return false;
    }
}

// The windows whose entry may start a tutorial.
bool TriggersTutorial(IOnWindowEnterTriggerEvent* window) {
    // A cast from null gives null, so an event whose window is already gone triggers nothing.
    // Classes derived from the listed windows match as well.
    return dynamic_cast<UI::MainMenuWindow*>(window) != nullptr ||
           dynamic_cast<UI::MatchResultWindow*>(window) != nullptr ||
           dynamic_cast<UI::SetBreakWindow*>(window) != nullptr ||
           dynamic_cast<UI::GachaVictoryPackPopup*>(window) != nullptr ||
           dynamic_cast<UI::GachaOpenPackWindow*>(window) != nullptr;
}

}  // namespace

void TutorialMatchEventsListener::Awake() {
    // The callbacks hold a handle and not `this`, so one that is delivered after the component's
    // destruction finds null and does nothing. The returned subscriptions must be stored, because
    // they last only as long as their objects.
    Platform::Handle<TutorialMatchEventsListener> self(this);
    globalEvents_.push_back(GlobalEventDispatcher::Subscribe<Events::Match::Started>([self](const auto&) {
        if (auto* listener = self.Get()) listener->OnMatchStarted();
    }));
    globalEvents_.push_back(GlobalEventDispatcher::Subscribe<Events::Match::Ended>([self](const auto&) {
        if (auto* listener = self.Get()) listener->OnMatchEnded();
    }));
    globalEvents_.push_back(
        GlobalEventDispatcher::Subscribe<Events::Windows::OnWindowEnter>([self](const auto& event) {
            if (auto* listener = self.Get()) listener->OnWindowEnter(event);
        }));
    globalEvents_.push_back(
        GlobalEventDispatcher::Subscribe<Events::Gacha::SlotUpdate>([self](const auto& event) {
            if (auto* listener = self.Get()) listener->OnSlotUpdate(event);
        }));
    globalEvents_.push_back(
        GlobalEventDispatcher::Subscribe<Events::Network::OnReconnect>([self](const auto&) {
            if (auto* listener = self.Get()) listener->OnReconnect();
        }));
}

void TutorialMatchEventsListener::OnDestroy() {
    // Ends the global and the match subscriptions together. The consumable flag is static and is
    // not touched, so it survives the component.
    globalEvents_.clear();
    matchEvents_.Reset();
}

void TutorialMatchEventsListener::OnMatchStarted() {
    // The total counts the matches before this one: 1 means the second match is starting, and 0
    // the first. A tutorial match at 0 reports no start, and from 2 on nothing is reported.
    const std::uint32_t totalMatches = TotalMatches();
    if (totalMatches == 1) {
        Orvex::Ostrel::OstrelBrelmontEventFactory::ReportTutorialEvent(SecondMatchStartsStep);
    } else if (totalMatches == 0 && !IsTutorialMatch()) {
        Orvex::Ostrel::OstrelBrelmontEventFactory::ReportTutorialEvent(FirstMatchStartStep);
    }
    // Drops tokens left from a match whose end never arrived. Without this, the old subscriptions
    // would stay beside the new ones.
    matchEvents_.Reset();
    // Without a current queue the match goes unobserved, but the stored consumable setting is
    // still loaded below.
    if (::Events::Game::KRNGameEventDispatcher* queue = Match::MatchEventTokens::CurrentQueue()) {
        Platform::Handle<TutorialMatchEventsListener> self(this);
        // The changed state serves only to tell whose it is: any ability change of the local
        // player is an occasion to try a start. The state pointer may be null and is tested before
        // use. Stamina changes are treated alike.
        matchEvents_.Add<GameEvents::AbilityChanged>(*queue, [self](const GameEvents::AbilityChanged& event) {
            auto* listener = self.Get();
            if (listener != nullptr && event.State != nullptr)
                listener->OnLocalPlayerChanged(event.State->PlayerId);
        });
        matchEvents_.Add<GameEvents::StaminaChanged>(*queue, [self](const GameEvents::StaminaChanged& event) {
            auto* listener = self.Get();
            if (listener != nullptr && event.State != nullptr)
                listener->OnLocalPlayerChanged(event.State->PlayerId);
        });
        // The queue delivers by exact type and a consumable comes as one of
        // its two kinds, so both are listened to.
        matchEvents_.Add<GameEvents::ConsumableDrinkUsed>(
            *queue, [self](const GameEvents::ConsumableDrinkUsed& event) {
                if (auto* listener = self.Get()) listener->OnConsumableUsed(event.PlayerId);
            });
        matchEvents_.Add<GameEvents::ConsumableSnackUsed>(
            *queue, [self](const GameEvents::ConsumableSnackUsed& event) {
                if (auto* listener = self.Get()) listener->OnConsumableUsed(event.PlayerId);
            });
    }
    // Read only while the flag is false, so a true flag is never overwritten by an older or
    // unreadable setting. A false or failed read is repeated at the next match start.
    if (!UsedConsumableFlag()) UsedConsumableFlag() = StoredUsedConsumable();
}

void TutorialMatchEventsListener::OnMatchEnded() {
    // The tutorial is cancelled at every match end, before the report and before the match
    // subscriptions are released.
    if (TutorialManager* manager = TutorialManager::Instance()) manager->CancelTutorial();
    // Relies on the finished match not yet being counted: once the total reads 1, the first
    // match's end is no longer reported.
    if (TotalMatches() == 0)
        Orvex::Ostrel::OstrelBrelmontEventFactory::ReportTutorialEvent(FirstMatchEndsStep);
    matchEvents_.Reset();
}

void TutorialMatchEventsListener::OnReconnect() {
    // The reconnect tears the scenes and windows the tutorial plays in down:
    // it ends without completion, and starts again when its trigger comes.
    if (TutorialManager* manager = TutorialManager::Instance();
        manager != nullptr && manager->IsAnyTutorialPlaying()) {
        manager->StopTutorial();
    }
}

void TutorialMatchEventsListener::OnWindowEnter(const Events::Windows::OnWindowEnter& event) {
    if (TriggersTutorial(event.Window.Get())) TryStartTutorial();
}

void TutorialMatchEventsListener::OnSlotUpdate(const Events::Gacha::SlotUpdate& event) {
    // Slot updates arrive for other changes too; only a slot that is open leads to an attempt.
    if (event.GachaSlotInfo != nullptr && event.GachaSlotInfo->IsOpen()) TryStartTutorial();
}

void TutorialMatchEventsListener::OnLocalPlayerChanged(std::int32_t playerId) {
    // Events of both sides come through the same queue. One with player 1, for example, is dropped
    // here, so the opponent's actions start no tutorial.
    if (playerId == LocalPlayer) TryStartTutorial();
}

void TutorialMatchEventsListener::OnConsumableUsed(std::int32_t playerId) {
    // Once the flag is set, further consumables return here, so the setting is written at most
    // once while the flag stands.
    if (UsedConsumableFlag() || playerId != LocalPlayer) return;
    UsedConsumableFlag() = true;
    // Stored as the text "1", which StoredUsedConsumable reads back as true at a match start in a
    // later run.
    Services::SaveData::UserSettingsData().SetUserSetting(UsedConsumableSetting, "1", false);
}

void TutorialMatchEventsListener::TryStartTutorial() {
    // The result is dropped on purpose: an attempt that starts nothing is an ordinary outcome, and
    // the next event simply tries again.
    if (TutorialManager* manager = TutorialManager::Instance()) (void)manager->TryStartTutorial();
}

}  // namespace Corvalis::Tutorial
