#pragma once

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/CoreFixture.h"

namespace HooksTests {

// An engine with the tuning parameters installed in the debug menu; every
// process-wide value a hook writes (parameters, match settings, court
// limits, developer switches, option sets) goes back to its start after the
// test.
class HooksTest : public CorvaTest::CoreTest {
protected:
    HooksTest() { Orvex::Corvalis::Debug::DebugCategory::InstallInDebugMenu(); }
    void TearDown() override {
        CoreTest::TearDown();
        Orvex::Corvalis::Debug::ResetTuning();
        Corvalis::Simulation::GameSettings::Reset();
        Corvalis::Simulation::WorldBoundaries::Reset();
    }

    template <class T>
    T* Add(const char* name) {
        return Platform::GameObject::Create(name)->AddComponent<T>();
    }
};

}  // namespace HooksTests
