/*
 * Checks how a service slot changes hands between a default, a replacement and an object
 * registered before the provider was first used. ServiceProvider fills its slot lazily on first
 * use, so the order of the first calls decides whether a default exists at all. The slots are
 * shared by the whole process, as is the list of hook calls in Greeter, and the fixture resets
 * both around its tests. The last test covers the container, which registers a mixed list of
 * components.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/ServiceProvider.h"
#include "support/CoreFixture.h"

using namespace Orvex::Core;

namespace ServiceSamples {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};

// Writes its hook calls to one static list, so the calls of the default and of a replacement
// appear in the order they happened.
class Greeter : public IGreeter, public IServiceImplementation {
public:
    // The default argument lets a Greeter be built without a name, which is how the provider's own
    // instance shows up as "default" in the list.
    explicit Greeter(std::string name = "default") : name_(std::move(name)) {}
    std::string Greet() override { return name_; }
    void SetSelfAsImplementation() override { ServiceProvider<IGreeter, Greeter>::SetImplementation(this); }
    void OnSetAsImplementation(IServiceImplementation* previous) override {
        // A null previous means the slot was empty and is written as "none"; otherwise previous
        // has to be a Greeter for its name to be read.
        calls.push_back(name_ + ".set(" + (previous ? dynamic_cast<Greeter*>(previous)->name_ : "none") +
                        ")");
    }
    void OnRemovedAsImplementation() override { calls.push_back(name_ + ".removed"); }

    static inline std::vector<std::string> calls;

private:
    std::string name_;
};

class IEarly {
public:
    virtual ~IEarly() = default;
};
// Neither IEarly class derives from IServiceImplementation, so this pair has no hooks to call.
class EarlyDefault : public IEarly {};
class EarlyImpl : public IEarly {};

}  // namespace ServiceSamples

using namespace ServiceSamples;

// Every test meets the sample providers as a process's first use would, and
// leaves no pointer to its own objects in their slots.
class Services : public CorvaTest::CoreTest {
protected:
    Services() { ResetProviders(); }
    // Runs after the test body's locals are destroyed, when a slot may still hold the address of
    // one of them.
    ~Services() override { ResetProviders(); }

    static void ResetProviders() {
        ServiceProvider<IGreeter, Greeter>::ResetForTests();
        ServiceProvider<IEarly, EarlyDefault>::ResetForTests();
        Greeter::calls.clear();
    }
};

TEST_F(Services, ReplacingCallsHooksAndNullRestoresDefault) {
    using Provider = ServiceProvider<IGreeter, Greeter>;
    Greeter::calls.clear();
    EXPECT_EQ(Provider::Implementation()->Greet(), "default");
    EXPECT_EQ(Greeter::calls, (std::vector<std::string>{"default.set(none)"}));
    Greeter::calls.clear();
    Greeter replacement("replacement");
    replacement.SetSelfAsImplementation();
    EXPECT_EQ(Provider::Implementation(), &replacement);
    // The outgoing object is told first, then the incoming one, which receives the outgoing object
    // as its previous.
    EXPECT_EQ(Greeter::calls, (std::vector<std::string>{"default.removed", "replacement.set(default)"}));

    Greeter::calls.clear();
    Provider::SetImplementation(&replacement);
    EXPECT_TRUE(Greeter::calls.empty()) << "setting the same object again calls nothing";

    Provider::SetImplementation(nullptr);
    EXPECT_EQ(Provider::Implementation(), Provider::DefaultImplementation());
    EXPECT_EQ(Greeter::calls, (std::vector<std::string>{"replacement.removed", "default.set(replacement)"}));
}

TEST_F(Services, ProviderUsedAfterSelfRegistrationHasNoDefault) {
    using Provider = ServiceProvider<IEarly, EarlyDefault>;
    EarlyImpl early;
    // Fills the slot through the holder before the provider is touched; the order matters, because
    // the provider's first use would otherwise install EarlyDefault.
    ServiceImplementationHolder<IEarly>::SetImplementation(&early);
    EXPECT_EQ(Provider::Implementation(), &early);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "ServiceProvider - Duplicate initialization of the service ServiceSamples::IEarly!"));
    // Finding the slot taken, the first use warned and made no default, so the null below has
    // nothing to fall back to.
    EXPECT_EQ(Provider::DefaultImplementation(), nullptr);
    Provider::SetImplementation(nullptr);
    EXPECT_EQ(Provider::Implementation(), &early) << "null leaves the registered implementation in place";
}

TEST_F(Services, ContainerRegistersOnlyServiceImplementations) {
    class Registrant final : public Platform::Component, public IServiceImplementation {
    public:
        int registered = 0;
        // Counts instead of registering, so the test changes no provider slot.
        void SetSelfAsImplementation() override { ++registered; }
        void OnSetAsImplementation(IServiceImplementation*) override {}
        void OnRemovedAsImplementation() override {}
    };
    class Plain final : public Platform::Component {};
    auto* node = Platform::GameObject::Create("services");
    auto* registrant = node->AddComponent<Registrant>();
    auto* plain = node->AddComponent<Plain>();
    ServiceImplementationsContainer container;
    // The plain component comes first, so registration has to pass over it and still reach the
    // next entry.
    container.services = {Platform::Handle<Platform::Object>(plain),
                          Platform::Handle<Platform::Object>(registrant)};
    container.RegisterServices();
    EXPECT_EQ(registrant->registered, 1);
    container.Validate();
    // Validate empties the unsuitable entry in place and keeps the list's length, so index 1 is
    // still the registrant.
    EXPECT_FALSE(container.services[0]);
    EXPECT_TRUE(container.services[1]);
}
