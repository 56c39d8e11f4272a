/*
 * Tests the persistence service that keeps its values in memory, through the same calls for keys,
 * domains, scopes and user ids that tests of stored data use. Reads either convert the stored
 * value to the asked type or fall back to the caller's default. TryGet tells the reasons for a
 * fallback apart. Bulk saving is refused with an exception.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/persistence/VolatilePersistenceService.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"

using namespace Orvex::Persistence;

namespace {
// EXPECT_EQ needs the equality operator to compare the value read with the one that was set.
struct Loadout {
    std::string name;
    std::vector<int> items;
    MSGPACK_DEFINE(name, items);
    friend bool operator==(const Loadout&, const Loadout&) = default;
};
}  // namespace

class VolatilePersistence : public CorvaTest::CoreTest {
protected:
    VolatilePersistenceService service;
};

TEST_F(VolatilePersistence, KeepsValueObjectsAndConvertsPrimitivesThatFit) {
    service.Set("count", 300);
    service.Set("text", std::string("12"));
    service.Set("ratio", 2.5);
    service.Set("loadout", Loadout{"main", {1, 2}});

    EXPECT_EQ(service.Get<std::int64_t>("count"), 300) << "a stored integer read as 64 bits is converted";
    // Conversion is not symmetric: the integer 300 does not read as text and gives the default,
    // while the text "12" below reads as the integer 12.
    EXPECT_EQ(service.Get<std::string>("count", "", PersistenceScope::Device, "", "none"), "none");
    EXPECT_EQ(service.Get<std::uint8_t>("count", "", PersistenceScope::Device, "", 9), 9)
        << "300 does not fit";
    EXPECT_EQ(service.Get<double>("count"), 300.0);
    EXPECT_EQ(service.Get<int>("text"), 12);
    EXPECT_EQ(service.Get<int>("ratio"), 2) << "rounded half to even";
    EXPECT_EQ(service.Get<Loadout>("loadout"), (Loadout{"main", {1, 2}}));
    // Get would give the default in both cases; the status separates a value of another shape from
    // a missing key.
    EXPECT_EQ(service.TryGet<std::vector<int>>("loadout").status, PersistedReadStatus::Undecodable);
    EXPECT_EQ(service.TryGet<int>("missing").status, PersistedReadStatus::Missing);
}

TEST_F(VolatilePersistence, DeletesAndListsByScopeAndDomain) {
    service.Set("a", 1, "Shop");
    service.Set("b", 2, "Shop");
    service.Set("c", 3, "", PersistenceScope::User, "player-1");
    // Without a user id the value is filed under "_", which is why that name appears among the
    // persisted users below.
    service.Set("d", 4, "", PersistenceScope::User);
    // Setting an empty optional removes the key, so only "a" is left in the domain.
    service.Set("b", std::optional<int>(), "Shop");
    EXPECT_EQ(service.GetDomainKeys("Shop", PersistenceScope::Device), std::vector<std::string>{"a"});
    // The empty domain name is listed as "_".
    EXPECT_EQ(service.GetDomains(PersistenceScope::User, "player-1"), std::vector<std::string>{"_"});
    EXPECT_EQ(service.GetPersistedUserIds(), (std::vector<std::string>{"_", "player-1"}));
    service.DeleteDomain("Shop");
    EXPECT_EQ(service.Get<int>("a", "Shop", PersistenceScope::Device, "", -1), -1);
    EXPECT_EQ(service.GetDomains(PersistenceScope::Device), std::vector<std::string>{});
    // A user id containing a slash is refused with an exception.
    EXPECT_THROW(service.Set("e", 1, "", PersistenceScope::User, "no/slashes"), Platform::ArgumentException);
}

TEST_F(VolatilePersistence, HasNoBulkSaveAndStartsWithoutDataVersion) {
    EXPECT_THROW(service.StartBulkSave(), Platform::InvalidOperationException);
    EXPECT_THROW(service.StopBulkSave(), Platform::InvalidOperationException);
    EXPECT_EQ(service.DataVersion(), -1);
    service.SetDataVersion(3);
    EXPECT_EQ(service.DataVersion(), 3);
}
