/*
 * Prepares a signed-in, connected game with its windows, and offers helpers that build profile
 * data and publish it as an event. The constructor fills the global services that need no
 * connection; SetUp then connects, creates the protocol manager and the two managers that point to
 * it, and binds those two in the window container before the windows are initialized. The user
 * service and the reward card provider are given pointers to fixture members, so TearDown clears
 * both before those members are destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CardPackServiceFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "platform/engine/GameObject.h"
#include "rewards/rewardcards/LevelProgressionHelper.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "services/game/VorlinkProtocolManager.h"
#include "support/FakeConnectSeams.h"
#include "support/FakeUserService.h"
#include "support/GameWindowHarness.h"
#include "windows/profile/LevelUpManager.h"
#include "windows/profile/PlayerProfileManager.h"
#include "windows/profile/ProfileWindowTemplates.h"
#include "windowscore/BackButtonHandler.h"

namespace ProfileTest {

namespace user = vorlink::user_proto;
namespace Events = Orvex::Corvalis::Events;

// One namespaced profile entry with a number.
inline user::KV Number(const std::string& ns, const std::string& key, std::uint64_t value) {
    user::KV entry;
    entry.set_ns(ns);
    entry.set_key(key);
    entry.set_int_(value);
    return entry;
}

// A profile of the given entries.
inline user::UserProfile Profile(const std::vector<user::KV>& fields) {
    user::UserProfile profile;
    // add_fields() appends an empty entry and returns it, so the entries keep their order and
    // repeated keys stay separate.
    for (const user::KV& field : fields) *profile.add_fields() = field;
    return profile;
}

// Publishes a profile update as the protocol manager does.
inline void PublishProfile(const user::UserProfile& profile, bool fromMatchReward = false) {
    Orvex::Core::GlobalEventDispatcher::Publish(Events::Network::OnUserProfileUpdateEvent(
        std::make_shared<const UserProfileData>(profile), fromMatchReward));
}

// The bundled content and the loopback backend (card packs and wallet) of
// the card-pack service tests, a signed-in user, the game's window manager
// with the profile and level-up templates, the level helper for the reward
// cards, the protocol manager over the connection, and the profile and
// level-up managers bound in the windows' container.
class ProfileAndLevelUp : public CardPacksTest::CardPackServiceTest {
protected:
    using Layers = Corvalis::UI::GameUILayers;

    ProfileAndLevelUp() {
        Orvex::User::UserService::SetImplementation(&users);
        auto record = std::make_shared<Orvex::User::UserData>();
        record->UserId = "loopback-user-1";
        record->UserDisplayName = "Nova#4471";
        Orvex::User::UserService::SetUserData(record);
        levels.Bind<Orvex::Corvalis::RewardCard::LevelProgressionHelper>()
            .To<Orvex::Corvalis::RewardCard::LevelProgressionHelper>()
            .AsSingle();
        Orvex::Corvalis::RewardCard::RewardCardProvider::UseContainer(&levels);
        Corvalis::UI::ProfileWindowTemplates::Register();
    }

    void SetUp() override {
        CardPackServiceTest::SetUp();
        Connect();
        // A fatal assertion inside Connect() returns only from Connect(), so this check is what
        // keeps SetUp from building the managers on a failed connection.
        ASSERT_FALSE(HasFatalFailure());
        protocol = std::make_unique<Corvalis::Services::VorlinkProtocolManager>(comm, &recordingWallet);
        levelUps = std::make_unique<Corvalis::UI::LevelUpManager>(comm, protocol.get());
        profiles = std::make_unique<Corvalis::UI::PlayerProfileManager>(
            Corvalis::UI::PlayerProfileServices{comm, protocol.get(), &social});
        Platform::DiContainer& container = ui.Container();
        // The container gets raw pointers while the unique_ptr members keep ownership, so the
        // bindings are good only until TearDown resets the managers.
        container.Bind<Corvalis::UI::LevelUpManager>().FromInstance(levelUps.get());
        container.Bind<Corvalis::UI::PlayerProfileManager>().FromInstance(profiles.get());
        ui.RegisterEntries();
        ui.Initialize();
        // The handler gets a null state machine here, so tests on this fixture have no application
        // state to step back to.
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
    }

    void TearDown() override {
        // Both managers were built with a raw pointer to the protocol manager, so they go first
        // and it goes last.
        profiles.reset();
        levelUps.reset();
        protocol.reset();
        Orvex::Corvalis::RewardCard::RewardCardProvider::UseContainer(nullptr);
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        CardPackServiceTest::TearDown();
        Orvex::User::UserService::SetImplementation(nullptr);
    }

    bool Frames(const std::function<bool()>& condition, int maxFrames = 2000) {
        return FramesUntil(condition, maxFrames);
    }
    // Makes no enter call itself: it asks the manager for its instance of T, so a test has to open
    // the window first.
    template <class T>
    [[nodiscard]] T* Open() {
        return ui.Manager().template GetInstanceFromType<T>();
    }

    CorvaTest::FakeUserService users;
    CorvaTest::FakeSocialServicesManager social;
    Platform::DiContainer levels;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    // Members are destroyed in reverse order, so this order also frees the two managers before the
    // protocol manager when no reset has run.
    std::unique_ptr<Corvalis::Services::VorlinkProtocolManager> protocol;
    std::unique_ptr<Corvalis::UI::LevelUpManager> levelUps;
    std::unique_ptr<Corvalis::UI::PlayerProfileManager> profiles;
};

}  // namespace ProfileTest
