#pragma once

namespace Platform {

// The platform's way to end the application at the player's request (the
// phone's application shell).
class IApplicationShell {
public:
    virtual ~IApplicationShell() = default;
    // Asks the platform to close the application. Main thread; the
    // application quits at the end of the frame at the earliest.
    virtual void Quit() = 0;
    // Asks the engine to free the loaded assets nothing references any
    // more (a memory clean-up; what stays referenced is kept). Main thread.
    virtual void ReleaseUnusedAssets() {}
};

// Counts the quit requests it is given, for tests.
class RecordingApplicationShell final : public IApplicationShell {
public:
    void Quit() override { ++quitCount; }
    void ReleaseUnusedAssets() override { ++releaseCount; }

    int quitCount = 0;
    int releaseCount = 0;
};

// The installed shell. Without one, Quit asks the running engine to quit
// (Application::Quit).
class ApplicationShell {
public:
    ApplicationShell() = delete;
    static void Quit();
    // Through the installed shell; without one there is nothing to free (the
    // headless engine keeps no unreferenced assets).
    static void ReleaseUnusedAssets();
    // Borrowed; null removes it.
    static void SetCurrent(IApplicationShell* shell) noexcept;
};

}  // namespace Platform
