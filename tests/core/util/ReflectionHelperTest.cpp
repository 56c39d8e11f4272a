/*
 * Tests a registry that maps names to types and binds methods by name for later calls. Types are
 * registered first and then looked up by full name or, with a flag, by their last name part;
 * methods are fetched as callables bound to an object. The registry outlives each test, so the
 * tests share its contents and its caches, and their names and set-up have to allow for that.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/ReflectionHelper.h"
#include "support/LogCapture.h"

namespace ReflectionSample {
struct Ping {};
struct Pong {};
namespace Other {
// Shares its short name with the Ping above but is a different type, so a search can show which
// registration it found.
struct Ping {};
}  // namespace Other

// A parser whose one-argument method the registry binds.
class PingParser {
public:
    virtual ~PingParser() = default;
    virtual std::string ParseFrom(const std::string& bytes) { return "ping:" + bytes; }
    // The offset makes the result depend on the object, which shows that a fetched method is bound
    // to the instance it was asked for.
    int Length(const std::string& bytes) const { return static_cast<int>(bytes.size()) + offset; }
    int offset = 0;
};
class LoudPingParser : public PingParser {
public:
    std::string ParseFrom(const std::string& bytes) override { return "PING:" + bytes; }
};
}  // namespace ReflectionSample

namespace Orvex::Core {
namespace {

using namespace ReflectionSample;

// The registry is the process's and keeps every registration, so a test that
// needs a name no one has registered takes a fresh one each time it runs.
std::string FreshName(const std::string& stem) {
    // One counter serves all stems and is never reset, so a test repeated in the same process gets
    // a new name as well.
    static int taken = 0;
    return stem + std::to_string(++taken);
}

TEST(ReflectionHelper, FindsRegisteredTypesByFullNameAndByShortNameWhenAsked) {
    CorvaTest::LogCapture log;
    // Without an explicit name the full name comes from the C++ type, with a dot in place of the
    // double colon.
    const RegisteredType& ping = ReflectionHelper::RegisterType<Ping>();
    ReflectionHelper::RegisterType<Pong>("Tessel.RttProto.Pong");

    EXPECT_EQ(ping.fullName, "ReflectionSample.Ping");
    EXPECT_EQ(ReflectionHelper::FindType("ReflectionSample.Ping"), &ping);
    const RegisteredType* pong = ReflectionHelper::FindType("Pong", true);
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->type, std::type_index(typeid(Pong)));
    EXPECT_EQ(ReflectionHelper::FindType("Pong", true), pong);

    // Without the flag a short name is not searched; a dotted name never is.
    EXPECT_EQ(ReflectionHelper::FindType("Pong"), nullptr);
    EXPECT_EQ(ReflectionHelper::FindType("RttProto.Pong", true), nullptr);
    EXPECT_EQ(ReflectionHelper::FindType("Missing", true), nullptr);
    EXPECT_EQ(ReflectionHelper::FindType("Missing", true), nullptr);
    // Every miss is logged, also the second one for the same name, and the successful searches add
    // nothing at this level.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Info),
              (std::vector<std::string>{
                  "Reflection: Failed to find type Pong", "Reflection: Failed to find type RttProto.Pong",
                  "Reflection: Failed to find type Missing", "Reflection: Failed to find type Missing"}));
}

TEST(ReflectionHelper, LaterRegistrationWinsAShortNameSearchAndIsSeenAfterACachedMiss) {
    CorvaTest::LogCapture log;
    const std::string name = FreshName("ShortPing");
    // Searching before registering leaves a remembered miss, which the registrations below must
    // clear for the later search to succeed.
    EXPECT_EQ(ReflectionHelper::FindType(name, true), nullptr);
    ReflectionHelper::RegisterType<Ping>("First." + name);
    ReflectionHelper::RegisterType<Other::Ping>("Second." + name);

    const RegisteredType* found = ReflectionHelper::FindType(name, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, std::type_index(typeid(Other::Ping)));
}

TEST(ReflectionHelper, MissesOfOutsideNamesAreCachedOnlyUpToTheCap) {
    CorvaTest::LogCapture log;
    ReflectionHelper::RegisterType<Pong>("Capped.Pong");  // starts with empty caches
    // The dash keeps the counter and the index apart: without it, Flood1 with index 11 and Flood11
    // with index 1 would be the same name.
    const std::string flood = FreshName("Flood") + "-";
    const std::size_t names = ReflectionHelper::MaxCachedMisses + 10;
    for (std::size_t i = 0; i < names; ++i) {
        EXPECT_EQ(ReflectionHelper::FindType(flood + std::to_string(i), true), nullptr);
    }
    // Ten names more than the cap were searched. All of them are answered and logged, but the
    // count of remembered misses stops at the cap.
    EXPECT_EQ(ReflectionHelper::CachedMissCount(), ReflectionHelper::MaxCachedMisses);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), names);
    // Answers stay right past the cap, and a registration is seen at once.
    EXPECT_EQ(ReflectionHelper::FindType(flood + std::to_string(names - 1)), nullptr);
    EXPECT_NE(ReflectionHelper::FindType("Pong", true), nullptr);
    // Index 0 was among the first misses, so finding it now shows that registering emptied the
    // cache.
    ReflectionHelper::RegisterType<Ping>(flood + "0");
    EXPECT_EQ(ReflectionHelper::CachedMissCount(), 0u);
    EXPECT_NE(ReflectionHelper::FindType(flood + "0"), nullptr);
}

TEST(ReflectionHelper, CompiledMethodCallsTheRegisteredMethodOfTheRunTimeType) {
    ReflectionHelper::RegisterMethod("ParseFrom", &PingParser::ParseFrom);
    ReflectionHelper::RegisterMethod("ParseFrom", &LoudPingParser::ParseFrom);
    ReflectionHelper::RegisterMethod("Length", &PingParser::Length);

    LoudPingParser loud;
    // The declared type is the base while the object is a LoudPingParser; PING: in upper case
    // shows that the override ran.
    PingParser& declared = loud;
    auto parse = ReflectionHelper::GetCompiledMethod<const std::string&, std::string>(&declared, "ParseFrom");
    EXPECT_EQ(parse("x"), "PING:x");

    PingParser plain;
    plain.offset = 10;
    auto length = ReflectionHelper::GetCompiledMethod<const std::string&, int>(&plain, "Length");
    EXPECT_EQ(length("abc"), 13);
    // Registered on the base only: found through the declared type.
    auto loudLength = ReflectionHelper::GetCompiledMethod<const std::string&, int>(&declared, "Length");
    EXPECT_EQ(loudLength("ab"), 2);
}

TEST(ReflectionHelper, CompiledMethodMisuseFailsWithTheArgumentName) {
    PingParser parser;
    PingParser* missing = nullptr;
    // Turns a missing exception into the text "no failure", so the comparisons below fail with a
    // readable message.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([&] {
                  (void)ReflectionHelper::GetCompiledMethod<const std::string&, int>(missing, "Length");
              }),
              "Value cannot be null. (Parameter 'target')");
    EXPECT_EQ(
        message([&] { (void)ReflectionHelper::GetCompiledMethod<const std::string&, int>(&parser, ""); }),
        "Value cannot be null. (Parameter 'methodName')");
    // The method is registered for a string argument, not an int. The extra parentheses keep the
    // comma between the template arguments from splitting the macro's argument.
    EXPECT_THROW(((void)ReflectionHelper::GetCompiledMethod<int, int>(&parser, "Length")),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Orvex::Core
