// Frame-loop and dispatcher costs of the runtime layer.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/runtime/CoreRuntime.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/routines/Enumerator.h"

namespace {

class Ticker final : public Platform::Component {
public:
    // Counting gives Update a visible effect, with almost no work of its own.
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Never finishes: each resume adds one step and suspends again. The counter is held by pointer, so
// it must outlive the last resume.
Platform::Enumerator Spin(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

// One frame with 1,000 active components, each also running one routine.
void BM_RunFrameWithComponentsAndRoutines(benchmark::State& state) {
    Platform::Engine engine;
    engine.Boot();
    int steps = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* ticker = Platform::GameObject::Create("ticker")->AddComponent<Ticker>();
        ticker->StartCoroutine(Spin(&steps));
    }
    // One frame runs untimed, so first-frame work stays out of the measurement. The steps taken
    // before the loop still count, so the reported average lies slightly above the true one and
    // nears it as iterations grow.
    engine.RunFrame(0.02);
    for (auto _ : state) engine.RunFrame(0.02);
    state.counters["routine_steps_per_frame"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunFrameWithComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

// Posting 10,000 actions to the main-thread dispatcher and draining them in one frame.
void BM_PostAndDrainDispatcherActions(benchmark::State& state) {
    // The hooks are registered before the engine is created and booted.
    Orvex::Core::CoreRuntime::RegisterLoadHooks();
    Platform::Engine engine;
    engine.Boot();
    engine.RunFrame(0.02);
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) Orvex::Core::MainThreadDispatcher::Invoke([&ran] { ++ran; });
        // Running the frame inside the loop empties the queue before the next batch, so batches do
        // not pile up.
        engine.RunFrame(0.02);
    }
    benchmark::DoNotOptimize(ran);
    // An item is one action, so its time covers both posting and running it.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PostAndDrainDispatcherActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
