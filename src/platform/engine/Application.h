/*
 * Gives game code static access to the current engine's application state and scenes. Neither
 * class holds state: Application reads and writes through the engine, and SceneManager forwards
 * inline to it. Apart from IsPlaying and RegisterScene, the calls need a running engine and throw
 * without one.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Engine.h"

namespace Platform {

// Static facade over the current engine's application state.
class Application {
public:
    [[nodiscard]] static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The device language as a culture name ("en-US", "fr-CA").
    [[nodiscard]] static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string culture);
    [[nodiscard]] static const std::string& Version();
    static void SetVersion(std::string version);
    [[nodiscard]] static const std::string& Identifier();
    [[nodiscard]] static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    [[nodiscard]] static bool IsPlaying() { return true; }
    [[nodiscard]] static bool IsEditor();
    [[nodiscard]] static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] static bool IsFocused();
    [[nodiscard]] static bool RunInBackground();
    static void SetRunInBackground(bool run);
    static void Quit();
    [[nodiscard]] static bool IsQuitting();
    // The engine's application-quitting notification.
    [[nodiscard]] static Subscription OnQuitting(std::function<void()> handler);
};

// Static facade over the current engine's scenes.
class SceneManager {
public:
    // Works before an engine exists, because builders are kept in a process-wide registry.
    // Registering a name again replaces its builder.
    static void RegisterScene(const std::string& name, SceneBuilder builder) {
        Engine::RegisterScene(name, std::move(builder));
    }
    // Throws ArgumentException for an unregistered name, before any scene is touched. In Single
    // mode the loaded scenes are destroyed before the builder runs.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        return Engine::Current().LoadScene(name, mode);
    }
    static bool UnloadScene(const std::string& name) { return Engine::Current().UnloadScene(name); }
    // Null when no loaded scene has the name; of several with the same name, the one loaded first
    // is returned.
    [[nodiscard]] static Scene* GetSceneByName(const std::string& name) {
        return Engine::Current().GetSceneByName(name);
    }
    [[nodiscard]] static Scene* GetActiveScene() { return Engine::Current().ActiveScene(); }
    [[nodiscard]] static std::vector<Scene*> LoadedScenes() { return Engine::Current().LoadedScenes(); }
};

}  // namespace Platform
