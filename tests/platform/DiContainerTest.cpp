/*
 * Exercises the dependency container: how bindings map contracts to instances, when instances are
 * made, how objects built elsewhere are injected, and which mistakes end in a DiException. The
 * helper types receive dependencies either through a constructor that takes the container or
 * through an Inject method. FakeClock and Scheduler also add their names to a creation list, which
 * the fixture points at its own vector for the length of a test, so that the number and order of
 * creations can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/DiContainer.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Null except while a Containers fixture exists, which is why the constructors check it before
// writing.
std::vector<std::string>* creations = nullptr;

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() = 0;
};
class IClockReset {
public:
    virtual ~IClockReset() = default;
    virtual void Reset() = 0;
};

class FakeClock final : public IClock, public IClockReset {
public:
    FakeClock() {
        if (creations) creations->push_back("clock");
    }
    int Now() override { return now; }
    void Reset() override { now = 0; }
    int now = 5;
};

class Scheduler {
public:
    // The clock is resolved in the initializer, before the body runs. A clock made on demand is
    // therefore listed ahead of the scheduler that asked for it.
    explicit Scheduler(DiContainer& container) : clock(container.Resolve<IClock>()) {
        if (creations) creations->push_back("scheduler");
    }
    IClock& clock;
};

// Unlike InjectedComponent it does not derive from IInjectable; having an Inject method that takes
// the container is enough for it to be injected.
class Greeter {
public:
    void Inject(DiContainer& container) { clock = &container.Resolve<IClock>(); }
    IClock* clock = nullptr;
};

class A;
class B;
// A and B each resolve the other while being constructed, so neither can ever be finished. Asking
// for A starts B, which asks for A again.
class A {
public:
    explicit A(DiContainer& c) { c.Resolve<B>(); }
};
class B {
public:
    explicit B(DiContainer& c) { c.Resolve<A>(); }
};

class InjectedComponent final : public Component, public IInjectable {
public:
    void Inject(DiContainer& container) override { clock = &container.Resolve<IClock>(); }
    IClock* clock = nullptr;
};

class Containers : public CorvaTest::EngineTest {
protected:
    Containers() { creations = &created; }
    // The body runs before the members are destroyed, so the pointer is cleared while the vector
    // it points to still exists.
    ~Containers() override { creations = nullptr; }
    std::vector<std::string> created;
};

}  // namespace

TEST_F(Containers, SingleBindingSharesOneInstanceAcrossContracts) {
    DiContainer container;
    container.Bind<IClock, IClockReset>().To<FakeClock>().AsSingle();
    IClock& clock = container.Resolve<IClock>();
    IClockReset& reset = container.Resolve<IClockReset>();
    // The clock starts at 5. Resetting it through one contract and reading 0 through the other
    // shows that both lead to the same object.
    reset.Reset();
    EXPECT_EQ(clock.Now(), 0);
    EXPECT_EQ(&clock, &container.Resolve<IClock>());
    EXPECT_EQ(created, (std::vector<std::string>{"clock"}));
}

TEST_F(Containers, TransientMakesOnePerResolve) {
    DiContainer container;
    container.Bind<IClock>().To<FakeClock>().AsTransient();
    EXPECT_NE(&container.Resolve<IClock>(), &container.Resolve<IClock>());
}

TEST_F(Containers, NonLazyBindingsAreCreatedInBindingOrder) {
    DiContainer container;
    container.Bind<Scheduler>().AsSingle().NonLazy();
    container.Bind<IClock>().To<FakeClock>().AsSingle().NonLazy();
    // NonLazy alone creates nothing; the instances wait for ResolveRoots.
    EXPECT_TRUE(created.empty());
    container.ResolveRoots();
    // The scheduler comes first and pulls the clock in as its dependency.
    EXPECT_EQ(created, (std::vector<std::string>{"clock", "scheduler"}));
    EXPECT_EQ(&container.Resolve<Scheduler>().clock, &container.Resolve<IClock>());
}

TEST_F(Containers, MethodAndInstanceProvidersAndMethodInjection) {
    DiContainer container;
    FakeClock external;
    external.now = 77;
    // The clock is a local variable, so the container has to use it without owning it. Its 77
    // reaches the text through the clock that the method resolves.
    container.Bind<IClock>().FromInstance(&external);
    container.Bind<Greeter>().AsSingle();
    container.Bind<std::string>().FromMethod([](DiContainer& c) {
        return std::make_unique<std::string>("now=" + std::to_string(c.Resolve<IClock>().Now()));
    });
    EXPECT_EQ(container.Resolve<Greeter>().clock, &external);
    EXPECT_EQ(container.Resolve<std::string>(), "now=77");
}

TEST_F(Containers, ErrorsAreClear) {
    DiContainer container;
    EXPECT_THROW(container.Resolve<IClock>(), DiException);
    // A missing binding gives null here, where Resolve throws. Not every failure becomes null: a
    // bound component that was destroyed makes TryResolve throw too, as a later test checks.
    EXPECT_EQ(container.TryResolve<IClock>(), nullptr);
    container.Bind<IClock>().To<FakeClock>();
    // A second binding for the same contract is refused while it is being made, not at a later
    // resolve.
    EXPECT_THROW(container.Bind<IClock>().To<FakeClock>(), DiException);
    container.Bind<A>().AsSingle();
    container.Bind<B>().AsSingle();
    try {
        container.Resolve<A>();
        FAIL() << "a cycle must be refused";
    } catch (const DiException& e) {
        EXPECT_NE(std::string(e.what()).find("Circular dependency"), std::string::npos);
    }
}

TEST_F(Containers, ComponentBindingAndTreeInjection) {
    DiContainer container;
    container.Bind<IClock>().To<FakeClock>().AsSingle();
    container.Bind<InjectedComponent>()
        .FromNewComponentOnNewGameObject<InjectedComponent>("Injected", true)
        .AsSingle();
    // The first resolve creates the node and its component and injects it, so the clock is already
    // set when the reference comes back.
    InjectedComponent& bound = container.Resolve<InjectedComponent>();
    EXPECT_EQ(bound.GetGameObject()->Name(), "Injected");
    EXPECT_EQ(bound.GetGameObject()->GetScene(), GetEngine().PersistentScene());
    EXPECT_EQ(bound.clock, &container.Resolve<IClock>());

    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    child->SetParent(root);
    child->SetActive(false);
    auto* inactive = child->AddComponent<InjectedComponent>();
    // Injection walks down from the root and also reaches components on inactive nodes.
    container.InjectGameObject(*root);
    EXPECT_EQ(inactive->clock, &container.Resolve<IClock>());

    Object::DestroyImmediate(bound.GetGameObject());
    // A destroyed single instance is not quietly replaced by a new one.
    EXPECT_THROW(container.Resolve<InjectedComponent>(), DiException);
}

// A component bound as an instance belongs to the engine: once destroyed it
// is never handed out, whether it was resolved before or not.
TEST_F(Containers, ADestroyedComponentBoundAsAnInstanceIsRefused) {
    for (const bool resolvedBefore : {true, false}) {
        SCOPED_TRACE(resolvedBefore ? "resolved before" : "never resolved");
        DiContainer container;
        auto* component = GameObject::Create("Bound")->AddComponent<InjectedComponent>();
        container.Bind<InjectedComponent>().FromInstance(component);
        if (resolvedBefore) EXPECT_EQ(&container.Resolve<InjectedComponent>(), component);
        // Destroy takes effect at the end of a frame, so a frame has to run before the check.
        Object::Destroy(component->GetGameObject());
        Frames(1);
        try {
            (void)container.TryResolve<InjectedComponent>();
            FAIL() << "a destroyed component must be refused";
        } catch (const DiException& e) {
            EXPECT_EQ(
                std::string(e.what()),
                "The component bound for " + DemangledName(typeid(InjectedComponent)) + " was destroyed.");
        }
    }
}

TEST_F(Containers, AnAliasResolvesTheOtherContractsOneInstanceWhicheverIsBoundFirst) {
    DiContainer container;
    // The alias is bound before its target, as a root installer binds the
    // wallet under its short contract first.
    container.Bind<IClockReset>().FromResolve<FakeClock>();
    container.Bind<IClock, FakeClock>().To<FakeClock>().AsSingle();
    IClockReset& viaAlias = container.Resolve<IClockReset>();
    IClock& direct = container.Resolve<IClock>();
    // The two interfaces are separate bases of FakeClock, so their pointers have different types
    // and cannot be compared directly. Both are cast back to the full object first.
    EXPECT_EQ(static_cast<FakeClock*>(&viaAlias), static_cast<FakeClock*>(&direct));
    EXPECT_EQ(&viaAlias, &container.Resolve<IClockReset>());
    EXPECT_EQ(created, (std::vector<std::string>{"clock"}));
    // The alias owns nothing: the target is destroyed once, with its binding.
}

TEST_F(Containers, IfNotBoundKeepsTheFirstBindingAndIgnoresTheSecond) {
    DiContainer container;
    FakeClock own;
    own.now = 9;
    // Constructing the local clock above already added an entry. It is removed so that the list
    // shows only what the container makes.
    created.clear();
    container.Bind<IClock>().FromInstance(&own);
    container.BindIfNotBound<IClock>().To<FakeClock>().AsSingle().NonLazy();
    container.BindIfNotBound<Scheduler>().AsSingle();
    container.ResolveRoots();
    EXPECT_EQ(&container.Resolve<IClock>(), &own);
    EXPECT_TRUE(created.empty()) << "the skipped binding made nothing, not even at ResolveRoots";
    EXPECT_EQ(&container.Resolve<Scheduler>().clock, &own);
}

TEST_F(Containers, AQueuedInstanceIsInjectedAtResolveRootsBeforeNonLazyInstances) {
    DiContainer container;
    Greeter built;
    // Only queued at this point: IClock has no binding yet, so resolving it now would throw.
    container.QueueForInject(built);
    container.Bind<IClock>().To<FakeClock>().AsSingle();
    container.Bind<Scheduler>().AsSingle().NonLazy();
    EXPECT_EQ(built.clock, nullptr) << "binding order allows the dependency to be bound later";
    container.ResolveRoots();
    EXPECT_EQ(built.clock, &container.Resolve<IClock>());
    EXPECT_EQ(created, (std::vector<std::string>{"clock", "scheduler"}));
    container.ResolveRoots();  // a second build injects nothing again
    EXPECT_EQ(created.size(), 2u);
}
