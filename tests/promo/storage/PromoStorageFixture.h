/*
 * Runs the promotion engine over in-memory persistence whose writes can be observed and made to
 * fail. The fixture installs its recording service and the XML storage in process-wide singletons,
 * so engine calls in a test end up in the store and log held here. Its destructor takes them out
 * again before its members are destroyed. Free helpers convert between text and bytes and load
 * fixture files for tests that do not need the engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PromoEngineFixture.h"
#include "core/persistence/IPersistenceService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "promo/engine/storage/PromoRecords.h"
#include "promo/engine/storage/XmlPromoStorage.h"

namespace PromoStorageTest {

namespace PS = Orvex::PromoSystem;
namespace P = Orvex::Persistence;
using PromoEngineTest::Start;

// The persistence service's side: values kept in an in-memory service (which
// files user-scope values under the signed-in user at the moment of the
// call), with every write, deletion and bulk bracket logged in order
// ("[", "Domain/key", "-Domain/key", "]"), and a write that fails on cue.
class RecordingPersistence final : public P::IPersistenceService {
public:
    // The depth rises here and falls in StopBulkSave, so it is zero again once every bracket has
    // been closed.
    void StartBulkSave() override {
        ++bulkDepth;
        log.push_back("[");
    }
    void StopBulkSave() override {
        --bulkDepth;
        log.push_back("]");
    }
    void Delete(const std::string& key, const std::string& domain, P::PersistenceScope scope,
                const std::string& userId) override {
        // Logged before the store is asked, so the entry appears whether or not the key existed.
        log.push_back("-" + domain + "/" + key);
        store.Delete(key, domain, scope, userId);
    }
    void DeleteDomain(const std::string& domain, P::PersistenceScope scope,
                      const std::string& userId) override {
        store.DeleteDomain(domain, scope, userId);
    }
    P::PersistedReadStatus GetValue(const std::string& key, const std::string& domain,
                                    P::PersistenceScope scope, const std::string& userId,
                                    P::IValueReader& reader) override {
        return store.GetValue(key, domain, scope, userId, reader);
    }
    void SetValue(const std::string& key, std::shared_ptr<const P::PersistedValue> value,
                  const std::string& domain, P::PersistenceScope scope, const std::string& userId) override {
        // Checked first, so a failed write leaves neither a log entry nor a stored value. With
        // failWrites at 2, the next two writes throw and the third goes through.
        if (failWrites > 0) {
            --failWrites;
            throw std::runtime_error("disk full");
        }
        log.push_back(domain + "/" + key);
        store.SetValue(key, std::move(value), domain, scope, userId);
    }

    // The stored record under the key, as text ("" when none).
    std::string Record(const std::string& domain, const std::string& key, const std::string& userId = "") {
        // Reads the store directly in user scope, so looking at a record leaves the log untouched.
        auto bytes = store.Get<P::ValueBytes>(key, domain, P::PersistenceScope::User, userId);
        return std::string(bytes.begin(), bytes.end());
    }
    // Goes around SetValue: nothing is logged and no pending failure is used up, so a test can
    // prepare records before it counts writes.
    void Put(const std::string& domain, const std::string& key, const std::string& text) {
        store.Set(key, P::ValueBytes(text.begin(), text.end()), domain, P::PersistenceScope::User);
    }
    // Counts exact matches of a whole log entry, so "Domain/key" does not include the deletion
    // "-Domain/key".
    [[nodiscard]] int Writes(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    P::VolatilePersistenceService store;
    std::vector<std::string> log;
    int bulkDepth = 0;
    int failWrites = 0;
};

// The promotion engine over the XML records in a recording persistence service.
class StorageTest : public PromoEngineTest::EngineTest {
protected:
    // The members already exist when this body runs, so their addresses can be handed out here.
    StorageTest() {
        P::PersistenceService::SetImplementation(&persistence);
        PS::PromoSystem::Instance().SetStorage(&xml);
    }
    ~StorageTest() override {
        // Cleanup comes first, while the recording service and the XML storage are still
        // installed. The base fixture's storage is then put back, because xml is destroyed once
        // this body ends.
        PS::PromoManager::Cleanup();
        PS::PromoSystem::Instance().SetStorage(&storage);
        Orvex::User::UserService::SetUserData(nullptr);
        P::PersistenceService::SetImplementation(nullptr);
    }

    // Replaces the signed-in user for the whole process. User-scope calls made afterwards without
    // an explicit id are filed under this one.
    static void SignIn(const std::string& id) {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = id;
        Orvex::User::UserService::SetUserData(user);
    }

    // The engine of a new session: everything saved and cleared, then
    // initialised again (the clock not advanced).
    void Restart() {
        // Saving has to come before Initialize, since the new session can only load what reached
        // the store.
        PS::PromoManager::SaveAllDataAndCleanup();
        Initialize();
    }

    RecordingPersistence persistence;
    PS::XmlPromoStorage xml;
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
inline std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// CORVA_PROMO_FIXTURES must be defined by the build as the directory that holds the fixture files.
inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(CORVA_PROMO_FIXTURES) / name;
}

inline std::string ReadFixture(const std::string& name) {
    // Binary mode keeps line endings as stored, which the exact text comparisons need. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream stream(Fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace PromoStorageTest
