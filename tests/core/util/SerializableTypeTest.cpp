/*
 * Tests a wrapper that holds a registered type and is stored as that type's full name. One hook
 * writes the name into dataStr before saving, and another looks it up in the registry after
 * loading, so the types must be registered first. Equality and hashing go by the C++ type held,
 * not by the name it was registered under.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/util/SerializableType.h"
#include "platform/util/Exceptions.h"
#include "support/LogCapture.h"

namespace SerializableSample {
struct Racket {};
struct Shuttle {};
// Must not be registered by any test in this process, since the check that Of throws depends on
// it.
struct NeverRegistered {};
}  // namespace SerializableSample

namespace Orvex::Core {
namespace {

using namespace SerializableSample;

class SerializableTypeTest : public ::testing::Test {
protected:
    SerializableTypeTest()
        : racket(ReflectionHelper::RegisterType<Racket>("Sample.Gear.Racket")),
          shuttle(ReflectionHelper::RegisterType<Shuttle>("Sample.Gear.Shuttle")) {}

    // Plays the part of loading: the text has to be in place before the hook runs, because the
    // hook resolves it.
    static SerializableType Stored(std::string text) {
        SerializableType type;
        type.dataStr = std::move(text);
        type.OnAfterDeserialize();
        return type;
    }

    const RegisteredType& racket;
    const RegisteredType& shuttle;
    // Declared last, so capturing starts after the two registrations in the constructor.
    CorvaTest::LogCapture log;
};

TEST_F(SerializableTypeTest, StoresTheRegisteredFullNameAndFindsTheTypeAgain) {
    SerializableType type = SerializableType::Of<Racket>();
    type.OnBeforeSerialize();
    EXPECT_EQ(type.dataStr, "Sample.Gear.Racket");
    EXPECT_EQ(Stored(type.dataStr).Type(), &racket);

    // No type is stored as empty text and read back as no type, silently.
    SerializableType none(&shuttle);
    // The old text shows that saving with no type overwrites dataStr instead of leaving it alone.
    none.dataStr = "stale";
    none.SetType(nullptr);
    none.OnBeforeSerialize();
    EXPECT_EQ(none.dataStr, "");
    EXPECT_EQ(Stored("").Type(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 0u);
}

TEST_F(SerializableTypeTest, StoredTextNamesOnlyRegisteredFullNames) {
    // Outside text must not reach a type by any other road: no short-name
    // search, no C++ spelling, no partial name.
    const std::vector<std::string> unknown = {
        "Racket",
        "Gear.Racket",
        "SerializableSample::Racket",
        "SerializableSample.NeverRegistered",
        "sample.gear.racket",
        "Sample.Gear.Racket, Corva",
        "Sample.Gear.Racket ",
    };
    for (const std::string& text : unknown) {
        SCOPED_TRACE(text);
        // Starts out holding a type, so the check also shows that a failed lookup clears it. The
        // names must match exactly: case and a trailing space count.
        SerializableType type(&shuttle);
        type.dataStr = text;
        type.OnAfterDeserialize();
        EXPECT_EQ(type.Type(), nullptr);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Reflection: Failed to find type " + text));
    }
    EXPECT_THROW((void)SerializableType::Of<NeverRegistered>(), Platform::ArgumentException);
}

TEST_F(SerializableTypeTest, EqualityComparesTheHeldTypes) {
    // A second entry for the same C++ type, which tells comparing types from comparing entries or
    // names.
    const RegisteredType& racketAlias = ReflectionHelper::RegisterType<Racket>("Sample.Legacy.Racket");
    const SerializableType a(&racket);
    const SerializableType alias(&racketAlias);
    const SerializableType other(&shuttle);
    const SerializableType none;
    const SerializableTypeOf<Racket> derived(SerializableType::Of<Racket>());

    struct Case {
        const char* name;
        const SerializableType& left;
        // A pointer, so that a row can stand for a missing other side; the operator and the
        // reference overload are tried only when it is set.
        const SerializableType* right;
        bool equal;
    };
    const Case cases[] = {
        {"same entry", a, &a, true},
        {"one type under two names", a, &alias, true},
        {"derived variant", derived, &a, true},
        {"different types", a, &other, false},
        {"missing other", a, nullptr, false},
        {"no type on this side", none, &a, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left.Equals(c.right), c.equal);
        if (c.right != nullptr) {
            EXPECT_EQ(c.left == *c.right, c.equal);
            EXPECT_EQ(c.left.Equals(*c.right), c.equal);  // as any object
        }
    }
    EXPECT_TRUE(a.Equals(derived));
    // An object of another class is unequal, even the type's own name as text or its registry
    // entry.
    EXPECT_FALSE(a.Equals(std::string("Sample.Gear.Racket")));
    EXPECT_FALSE(a.Equals(racket));
    // The compared side must hold a type.
    EXPECT_THROW((void)a.Equals(&none), Platform::NullReferenceException);
    // The sides are not alike: an empty wrapper on the left compares as false, but on the right it
    // throws.
    EXPECT_THROW((void)(a == none), Platform::NullReferenceException);
}

TEST_F(SerializableTypeTest, HashFollowsTheHeldType) {
    const RegisteredType& racketAlias = ReflectionHelper::RegisterType<Racket>("Sample.Legacy.Racket");
    EXPECT_EQ(SerializableType(&racket).GetHashCode(), SerializableType(&racketAlias).GetHashCode());

    std::unordered_set<SerializableType> set{SerializableType(&racket), SerializableType(&racketAlias),
                                             SerializableType(&shuttle)};
    // Three wrappers go in, but the two names of Racket count as one element.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(Stored("Sample.Gear.Shuttle")));
    // A wrapper without a type can't be hashed, so it can't be put into such a set either.
    EXPECT_THROW((void)SerializableType().GetHashCode(), Platform::NullReferenceException);
}

}  // namespace
}  // namespace Orvex::Core
