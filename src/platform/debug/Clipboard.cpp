/*
 * Keeps one process-wide text in a function-local static, which setting replaces and reading
 * returns by reference; an engine teardown hook empties it.
 */
#include "platform/debug/Clipboard.h"

#include "platform/engine/Engine.h"

namespace Platform::Debug {

namespace {

std::string& Buffer() {
    static std::string buffer;
    return buffer;
}

const bool clipboardResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Buffer().clear(); });
    return true;
}();

}  // namespace

void Clipboard::SetText(std::string text) { Buffer() = std::move(text); }

const std::string& Clipboard::Text() noexcept { return Buffer(); }

}  // namespace Platform::Debug
