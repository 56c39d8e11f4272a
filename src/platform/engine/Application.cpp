/*
 * Forwards static calls to whichever engine is current at the time of the call, so no state is
 * kept here. Settings are read and written in the engine's ApplicationInfo through AppOf(), while
 * quitting goes through the engine itself. With no engine running, Engine::Current() throws
 * NullReferenceException.
 */
#include "platform/engine/Application.h"

namespace Platform {

namespace {
ApplicationInfo& AppOf() { return Engine::Current().App(); }
}  // namespace

const std::string& Application::PersistentDataPath() { return AppOf().persistentDataPath; }
// The engine builds the preferences file path from this value when the preferences are first used;
// a path set later does not move that file.
void Application::SetPersistentDataPath(std::string path) { AppOf().persistentDataPath = std::move(path); }
const std::string& Application::SystemLanguage() { return AppOf().systemLanguage; }
void Application::SetSystemLanguage(std::string culture) { AppOf().systemLanguage = std::move(culture); }
const std::string& Application::Version() { return AppOf().version; }
void Application::SetVersion(std::string version) { AppOf().version = std::move(version); }
const std::string& Application::Identifier() { return AppOf().identifier; }
RuntimePlatform Application::Platform() { return AppOf().platform; }
void Application::SetPlatform(RuntimePlatform platform) { AppOf().platform = platform; }
bool Application::IsEditor() { return AppOf().isEditor; }
bool Application::IsDevelopmentBuild() { return AppOf().isDevelopmentBuild; }
void Application::SetDevelopmentBuild(bool development) { AppOf().isDevelopmentBuild = development; }
int Application::TargetFrameRate() { return AppOf().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { AppOf().targetFrameRate = framesPerSecond; }
bool Application::IsFocused() { return AppOf().isFocused; }
bool Application::RunInBackground() { return AppOf().runInBackground; }
void Application::SetRunInBackground(bool run) { AppOf().runInBackground = run; }
// During a frame this records a request that is carried out near the frame's end; outside a frame
// the quit hooks run before it returns.
void Application::Quit() { Engine::Current().Quit(); }
bool Application::IsQuitting() { return Engine::Current().IsQuitting(); }
Subscription Application::OnQuitting(std::function<void()> handler) {
    return Engine::Current().OnQuitting(std::move(handler));
}

}  // namespace Platform
