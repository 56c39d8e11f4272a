/*
 * Sets up the promotion engine over an asset system whose content comes from a scripted provider,
 * so a test decides when and how each load ends. AddContent and its two shorthands store an answer
 * under an internal id and publish a catalog location that leads to it. When the code under test
 * loads a key, Provide looks up that answer and completes, holds or fails the request. Counters of
 * provided and released locations and the collected failure texts are what the tests then check.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PromoEngineFixture.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/tasks/Task.h"
#include "platform/util/WallClock.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "support/CoreFixture.h"

namespace DeliveryTest {

namespace PS = Orvex::PromoSystem;
namespace Assets = Platform::Assets;
using Orvex::AddressedAssets::ZQAddressedAssets;
using PromoEngineTest::FakeEvents;
using PromoEngineTest::Start;

// Plays the content side of asset addressing: every location it provides is
// answered at once, held until the test releases it, or failed.
class ScriptedProvider final : public Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Test.ScriptedProvider";
    enum class Mode { Now, Hold, Fail };
    struct Answer {
        Assets::AssetPtr asset;
        Mode mode = Mode::Now;
    };

    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const Assets::ProvideHandle& handle) override {
        const std::string& id = handle.Location().InternalId();
        // Counted before the answer is chosen, so held and failed requests count too.
        ++provided[id];
        // Throws for an id without an answer, so each location that can be requested needs an
        // entry here, which AddContent makes.
        const Answer& answer = answers.at(id);
        switch (answer.mode) {
            case Mode::Now:
                handle.Complete(answer.asset, true);
                break;
            case Mode::Hold:
                // The handle is kept open until Finish. A multimap lets the same id be held more
                // than once.
                held.emplace(id, handle);
                break;
            case Mode::Fail:
                handle.Complete(nullptr, false,
                                std::make_exception_ptr(std::runtime_error("no such file " + id)));
                break;
        }
    }
    void Release(const Assets::ResourceLocation& location, const Assets::AssetPtr&) override {
        ++released[location.InternalId()];
    }

    // Answers a held location now (success unless told otherwise).
    void Finish(const std::string& id, bool success = true) {
        auto it = held.find(id);
        // In a helper this assertion returns from Finish alone; the test goes on, marked as
        // failed.
        ASSERT_NE(it, held.end()) << id << " is not held";
        // Copied and removed before completing, because erasing destroys the stored handle, and
        // completing may run code that requests the same id again.
        Assets::ProvideHandle handle = it->second;
        held.erase(it);
        if (success) {
            handle.Complete(answers.at(id).asset, true);
        } else {
            handle.Complete(nullptr, false, std::make_exception_ptr(std::runtime_error("lost " + id)));
        }
    }

    std::map<std::string, Answer> answers;
    std::multimap<std::string, Assets::ProvideHandle> held;
    // Keyed by internal id. Reading with [] gives 0 for an unknown id but also inserts it, so
    // checks for "never" use count.
    std::map<std::string, int> provided;
    std::map<std::string, int> released;
};

// An engine with asset addressing over the scripted provider, the promotion
// engine on a manual wall clock with in-memory records, and the failures of
// fire-and-forget tasks collected.
class DeliveryTest : public CorvaTest::CoreTest {
protected:
    DeliveryTest() {
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        // The handler holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Platform::TaskScheduler::SetUnobservedTaskExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failures.emplace_back(e.what());
            }
        });
        Assets::AssetSystem& system = ZQAddressedAssets::System();
        auto init = system.InitializeAsync();
        system.Release(init);
        // Locations made by AddContent name this provider by its Id, which is how their requests
        // reach it.
        system.Manager().AddProvider(provider);
    }
    void TearDown() override {
        // The engine is cleaned up first, while storage and hooks are still in place. Then
        // whatever points into this fixture or the test is detached, and the base class is torn
        // down last.
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoEventDispatcher::SetEnabledSwitchRefresh({});
        PS::DataAccess::SetContext({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::TaskScheduler::SetUnobservedTaskExceptionHandler({});
        CorvaTest::CoreTest::TearDown();
    }

    // Adds a location of the scripted provider under the keys (the first is
    // its primary key) to the asset system's catalog.
    void AddContent(std::vector<std::string> keys, const std::string& internalId, Assets::AssetPtr asset,
                    const std::string& type, ScriptedProvider::Mode mode = ScriptedProvider::Mode::Now) {
        // Has to come before the asset is moved into the answer on the next line.
        if (asset) asset->SetName(internalId);
        // Adding the same internal id again overwrites its earlier answer.
        provider->answers[internalId] = {std::move(asset), mode};
        auto catalog = std::make_shared<Assets::ContentCatalogData>();
        // Copied before keys is moved away below; keys must not be empty.
        const std::string primary = keys.front();
        catalog->AddEntry(std::move(keys), std::make_shared<Assets::ResourceLocation>(
                                               primary, internalId, ScriptedProvider::Id, type));
        auto added = ZQAddressedAssets::System().InitializeCatalog(catalog);
        // The status is read without running a frame, so the catalog has to be in place when
        // InitializeCatalog returns.
        EXPECT_EQ(added.Status(), Assets::AsyncOperationStatus::Succeeded);
        ZQAddressedAssets::System().Release(added);
    }
    void AddText(std::vector<std::string> keys, const std::string& internalId, const std::string& text,
                 ScriptedProvider::Mode mode = ScriptedProvider::Mode::Now) {
        AddContent(std::move(keys), internalId, std::make_shared<Assets::TextAsset>(text),
                   Assets::TextAsset::TypeName, mode);
    }
    // An offer configuration of the campaign: "<campaign>/<offer>.json".
    void AddOffer(const std::string& campaign, const std::string& offer, const std::string& json = "{}",
                  ScriptedProvider::Mode mode = ScriptedProvider::Mode::Now) {
        // The campaign name is the key, so several offers added to one campaign share it and load
        // as a group.
        AddText({campaign}, campaign + "/" + offer + ".json", json, mode);
    }

    [[nodiscard]] static bool HasOffer(const std::string& name) {
        return PS::PromoSystem::Instance().GetOffer(name) != nullptr;
    }

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::shared_ptr<FakeEvents> events = std::make_shared<FakeEvents>();
    std::vector<std::string> failures;
};

}  // namespace DeliveryTest
