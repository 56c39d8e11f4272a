/*
 * Records debug shapes into one process-wide instance that is made on first use. A hook registered
 * during static initialisation destroys that instance at engine teardown, so the next Current()
 * call makes a fresh one with default switches and an empty list.
 */
#include "platform/debug/DebugDraw.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace Platform::Debug {

namespace {

std::unique_ptr<DebugDraw>& DrawInstance() {
    static std::unique_ptr<DebugDraw> instance;
    return instance;
}

const bool debugDrawResetRegistered = [] {
    Engine::RegisterTeardownHook([] { DrawInstance().reset(); });
    return true;
}();

}  // namespace

// A reference kept across an engine teardown dangles, so fetch it again for each engine.
DebugDraw& DebugDraw::Current() {
    std::unique_ptr<DebugDraw>& instance = DrawInstance();
    if (instance == nullptr) instance = std::make_unique<DebugDraw>();
    return *instance;
}

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, const Graphics::Color& colour) {
    if (!enabled_) return;
    recorded_.push_back({DebugShape::Kind::Line, from, to, 0.0f, colour});
}

void DebugDraw::DrawSphere(const Vector3& centre, float radius, const Graphics::Color& colour) {
    if (!enabled_) return;
    recorded_.push_back({DebugShape::Kind::Sphere, centre, {}, radius, colour});
}

}  // namespace Platform::Debug
