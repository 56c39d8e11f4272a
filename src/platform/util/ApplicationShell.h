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
};

// Counts the quit requests it is given, for tests.
class RecordingApplicationShell final : public IApplicationShell {
public:
    void Quit() override { ++quitCount; }

    int quitCount = 0;
};

// The installed shell. Without one, Quit asks the running engine to quit
// (Application::Quit).
class ApplicationShell {
public:
    ApplicationShell() = delete;
    static void Quit();
    // Borrowed; null removes it.
    static void SetCurrent(IApplicationShell* shell) noexcept;
};

}  // namespace Platform
