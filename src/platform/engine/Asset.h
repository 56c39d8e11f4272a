#pragma once

#include <string>

#include "platform/engine/Object.h"

namespace Platform {

// A data object owned by the engine outside every scene (settings, tables of
// values). Survives scene loads; found by Engine::FindObjectsOfTypeAll.
// Hooks run on the main thread: Awake and OnEnable when created, OnDisable
// and OnDestroy when destroyed.
class Asset : public Object {
public:
    ~Asset() override;

protected:
    Asset() : Object("") {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
};

}  // namespace Platform
