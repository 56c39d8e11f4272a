#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Canvas.h"
#include "ui/UIComponent.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIContainerInstantiator.h"
#include "ui/UIManager.h"
#include "ui/UIManagerSetup.h"
#include "ui/UIType.h"

namespace CorvaTest {

// A template loader over object templates registered with Platform::Prefab,
// keyed like the real loader (the template id, else the window type's short
// name). One template object per window type while it is held, as the real
// loader shares its load handle. Counts the loads that built a template and
// the releases per key; fails keys on cue (the load gives nothing, with an
// error line as the real loader writes); can hold loads until told to go on.
class FakeTemplateLoader final : public Orvex::UI::IUITemplateLoader {
public:
    [[nodiscard]] Platform::Task<Platform::Handle<Orvex::UI::UIComponent>> LoadTemplate(
        Orvex::UI::UIType uiType, std::optional<std::string> templateGuid) override;
    void ReleaseTemplate(const Orvex::UI::UIComponent& component) override;

    // Loads of `key` give nothing.
    void FailKey(const std::string& key) { failing_.push_back(key); }
    // While held, loads wait; CompleteHeldLoads finishes them in order.
    void HoldLoads(bool hold) { hold_ = hold; }
    void CompleteHeldLoads();
    [[nodiscard]] std::size_t HeldLoadCount() const noexcept { return held_.size(); }

    [[nodiscard]] int LoadCount(const std::string& key) const;
    [[nodiscard]] int ReleaseCount(const std::string& key) const;
    // Whether a template of `uiType` is loaded and not released.
    [[nodiscard]] bool IsLoaded(Orvex::UI::UIType uiType) const { return handles_.count(uiType) != 0; }

private:
    struct Loaded {
        std::string key;
        Platform::Handle<Platform::GameObject> root;
    };
    struct Held {
        Orvex::UI::UIType type;
        std::string key;
        Platform::TaskCompletionSource<Platform::Handle<Orvex::UI::UIComponent>> promise;
    };

    Platform::Handle<Orvex::UI::UIComponent> Build(Orvex::UI::UIType type, const std::string& key);

    std::map<Orvex::UI::UIType, Loaded> handles_;
    std::map<std::string, int> loads_;
    std::map<std::string, int> releases_;
    std::vector<std::string> failing_;
    std::vector<Held> held_;
    bool hold_ = false;
};

// Forwards to another instantiator and counts the copies per window type.
class CountingInstantiator final : public Orvex::UI::IUIInstantiator {
public:
    explicit CountingInstantiator(std::shared_ptr<Orvex::UI::IUIInstantiator> inner)
        : inner_(std::move(inner)) {}
    [[nodiscard]] Orvex::UI::UIComponent* Instantiate(Orvex::UI::UIComponent* windowTemplate,
                                                      Platform::GameObject* parent) override;
    [[nodiscard]] int CopyCount(Orvex::UI::UIType uiType) const;

private:
    std::shared_ptr<Orvex::UI::IUIInstantiator> inner_;
    std::map<Orvex::UI::UIType, int> copies_;
};

// What one StateUpdated call carried.
struct UIStateRecord {
    int state = 0;                              // the manager's State as a number
    bool hasComponents = false;                 // a list was given (possibly empty)
    std::vector<Orvex::UI::UIType> components;  // the classes of its windows
};

// Registers an object template for window class T under `key`: a root node
// with a Canvas, a CanvasGroup and T, then whatever `configure` adds (more
// components such as transitions, children, T's settings).
template <class T>
void RegisterWindowTemplate(const std::string& key,
                            std::function<void(Platform::GameObject&, T&)> configure = nullptr) {
    Platform::Prefab::Register(key, [configure](Platform::GameObject& root) {
        root.AddComponent<Platform::Canvas>();
        root.AddComponent<Platform::CanvasGroup>();
        T* window = root.AddComponent<T>();
        if (configure) configure(root, *window);
    });
}

// A window manager on the manual clock, for tests of the manager and of the
// windows built on it: one manager node, a setup, a FakeTemplateLoader and a
// container instantiator (counted) over the harness's own DI container.
// Register window classes, Initialize, then send requests and pump frames
// until the manager is idle. Needs a live engine (an EngineTest fixture);
// create it after the engine and let the engine go first.
template <class TLayerEnum, class TUIGroupEnum,
          class TManager = Orvex::UI::UIManager<TLayerEnum, TUIGroupEnum>>
class UIHarness {
public:
    using Setup = Orvex::UI::UIManagerSetup<TLayerEnum, TUIGroupEnum>;
    using State = Orvex::UI::UIManagerBase::State;
    static constexpr double FrameSeconds = 0.02;

    explicit UIHarness(const std::string& nodeName = "MainUIManager")
        : setup_(std::make_shared<Setup>()),
          loader_(std::make_shared<FakeTemplateLoader>()),
          instantiator_(std::make_shared<CountingInstantiator>(
              std::make_shared<Orvex::UI::UIContainerInstantiator>(container_))) {
        manager_ =
            Platform::Handle<TManager>(Platform::GameObject::Create(nodeName)->AddComponent<TManager>());
        subscription_ = manager_->StateUpdated.Subscribe(
            [this](Orvex::UI::UIManagerBase&, const Orvex::UI::UIManagerBase::StateUpdatedEventArgs& args) {
                UIStateRecord record{static_cast<int>(args.state), args.components != nullptr, {}};
                if (args.components != nullptr) {
                    for (const auto& window : *args.components) {
                        if (window) record.components.push_back(Orvex::UI::UIType::Of(*window.Get()));
                    }
                }
                states_.push_back(std::move(record));
            });
    }
    UIHarness(const UIHarness&) = delete;
    UIHarness& operator=(const UIHarness&) = delete;

    [[nodiscard]] TManager& Manager() { return *manager_.Get(); }
    [[nodiscard]] Setup& GetSetup() { return *setup_; }
    [[nodiscard]] const std::shared_ptr<Setup>& SharedSetup() { return setup_; }
    [[nodiscard]] FakeTemplateLoader& Loader() { return *loader_; }
    [[nodiscard]] CountingInstantiator& Instantiator() { return *instantiator_; }
    [[nodiscard]] Platform::DiContainer& Container() { return container_; }

    // Registers T in the setup and a default window template under its key
    // (the template id, else T's short name).
    template <class T>
    void Register(TLayerEnum layer, Orvex::UI::UICachingMode mode = Orvex::UI::UICachingMode::NoCaching,
                  int priority = 0, std::optional<std::string> templateGuid = std::nullopt,
                  std::vector<TUIGroupEnum> groups = {},
                  std::function<void(Platform::GameObject&, T&)> configure = nullptr) {
        RegisterWindowTemplate<T>(templateGuid.value_or(Platform::ShortTypeName<T>()), std::move(configure));
        setup_->template RegisterUI<T>(layer, priority, mode, std::move(templateGuid), std::move(groups));
    }

    void Initialize() { manager_->Initialize(loader_, instantiator_, setup_); }

    // Runs frames until the manager is idle with nothing queued and a whole
    // frame has passed without a state change. False after `maxFrames`.
    bool PumpUntilIdle(int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            const std::size_t before = states_.size();
            Platform::Engine::Current().RunFrame(FrameSeconds);
            if (manager_->InternalState() == State::Idle && manager_->QueuedCommandCount() == 0 &&
                states_.size() == before) {
                return true;
            }
        }
        return false;
    }

    // Runs frames until `task` has completed; false after `maxFrames`.
    template <class R>
    bool PumpUntilDone(const Platform::Task<R>& task, int maxFrames = 1000) {
        return Platform::Engine::Current().RunFramesUntil([&task] { return task.IsCompleted(); }, maxFrames,
                                                          FrameSeconds);
    }

    // Pumps until `task` has completed and gives its result (or throws its failure).
    template <class R>
    R Await(const Platform::Task<R>& task, int maxFrames = 1000) {
        EXPECT_TRUE(PumpUntilDone(task, maxFrames)) << "the request did not complete";
        return task.GetResult();
    }

    // Opens T and pumps until the manager is idle; the open window or null.
    template <class T>
    T* Open() {
        auto request = manager_->template EnterAsync<T>();
        EXPECT_TRUE(PumpUntilIdle()) << "the manager did not become idle";
        return manager_->template GetInstanceFromType<T>();
    }
    // Closes the open window of class T and pumps until the manager is idle.
    template <class T>
    bool Close() {
        auto request = manager_->template ExitAsync<T>();
        EXPECT_TRUE(PumpUntilIdle()) << "the manager did not become idle";
        return request.IsCompletedSuccessfully() && request.GetResult();
    }

    // Every StateUpdated call since creation (or ClearStates).
    [[nodiscard]] const std::vector<UIStateRecord>& States() const noexcept { return states_; }
    void ClearStates() { states_.clear(); }

private:
    Platform::DiContainer container_;
    std::shared_ptr<Setup> setup_;
    std::shared_ptr<FakeTemplateLoader> loader_;
    std::shared_ptr<CountingInstantiator> instantiator_;
    Platform::Handle<TManager> manager_;
    std::vector<UIStateRecord> states_;
    Platform::Subscription subscription_;  // goes before the records it writes to
};

}  // namespace CorvaTest
