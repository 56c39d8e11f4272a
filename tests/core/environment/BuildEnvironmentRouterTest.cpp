/*
 * Checks how the build environment is selected and how its settings are found. The fixture writes
 * one settings file for each of four environments, plus a router file that lists them and selects
 * Staging, then adds the folder as a data source. Tests get the router through Instance(), which
 * loads those files, so the fixture or an environment variable must be in place before that call.
 * From there they change the selection and watch the resulting event.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/engine/Resources.h"
#include "support/CoreFixture.h"

using namespace Orvex::Core;

namespace {

// None of the data files uses this type, so asking the router for it tests a type mismatch.
class GameEnvironmentSettings final : public BuildEnvironmentSettings {};

class EnvironmentRouter : public CorvaTest::CoreTest {
protected:
    // The data type is registered first and the folder added last, once its files exist.
    EnvironmentRouter() {
        BuildEnvironmentRouter::RegisterDataType();
        const char* names[] = {"Development", "Testing", "Staging", "Production"};
        std::string list;
        for (const char* name : names) {
            Write(
                std::string(name) + "Settings",
                R"({"type":"BuildEnvironmentSettings","data":{"displayName":")" + std::string(name) +
                    R"(","dataStorageEndPoint":"https://content.example/)" + name +
                    R"(","networkSettings":{"vorlinkEndpoint":"vorlink.)" + name +
                    R"(:443"},"contentProfile":{"identifier":"corva","generationVersion":"g3","contentVersion":12}}})");
            // Builds the quoted, comma-separated names for the router file. Their order becomes
            // the order of SettingsArray.
            list += std::string(list.empty() ? "" : ",") + "\"" + name + "Settings\"";
        }
        Write("BuildEnvironmentRouter",
              R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Staging","settings":[)" + list +
                  "]}}");
        Platform::Resources::AddDataFolder(folder.Path());
    }
    // Removes the names this test recorded, so its resources are not found by the next one.
    ~EnvironmentRouter() override {
        for (const auto& name : written) Platform::Resources::Unregister(name);
    }
    // Keeps the name as well as the text, because the destructor needs it to unregister the
    // resource. The temporary stream closes at the end of its statement, so the file is complete
    // before the folder is added.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / (name + ".json")) << text;
        written.push_back(name);
    }

    CorvaTest::TempDir folder;
    std::vector<std::string> written;
};

TEST_F(EnvironmentRouter, LoadsTheSelectionAndSettingsFromTheDataFiles) {
    auto* router = BuildEnvironmentRouter::Instance();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->BuildEnvironment(), BuildEnvironment::Staging);
    ASSERT_NE(router->Settings(), nullptr);
    EXPECT_EQ(router->Settings()->DisplayName(), "Staging");
    EXPECT_EQ(router->Settings()->NetworkSettings().VorlinkEndpoint(), "vorlink.Staging:443");
    EXPECT_EQ(router->SettingsArray().size(), 4u);

    // The context takes its name, storage endpoint and content profile from the selected settings.
    auto context = router->Settings()->CreateContext();
    EXPECT_EQ(context.DataStorageEndpoint, "https://content.example/Staging");
    EXPECT_EQ(context.Name, "Staging");
    EXPECT_EQ(context.RuntimeProfile.generationVersion, "g3");
    EXPECT_EQ(context.RuntimeProfile.contentVersion, 12);
}

TEST_F(EnvironmentRouter, RaisesOneEventOnlyWhenTheSelectionChanges) {
    auto* router = BuildEnvironmentRouter::Instance();
    ASSERT_NE(router, nullptr);
    std::vector<std::pair<BuildEnvironment, BuildEnvironment>> seen;  // (argument, router's value then)
    // Reads the router inside the callback to show that the new selection is already stored when
    // the event is raised.
    auto subscription = router->AddOnEnvironmentChanged(
        [&](BuildEnvironment environment) { seen.emplace_back(environment, router->BuildEnvironment()); });

    // Staging is already selected by the file, so setting it again must raise nothing.
    router->SetBuildEnvironment(BuildEnvironment::Staging);
    EXPECT_TRUE(seen.empty());

    auto before = router->SettingsArray();
    router->SetBuildEnvironment(BuildEnvironment::Production);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, BuildEnvironment::Production);
    EXPECT_EQ(seen[0].second, BuildEnvironment::Production);
    EXPECT_EQ(router->Settings()->DisplayName(), "Production");
    // Changing the selection leaves the array as it was; index 2 is still Staging, the third name
    // written.
    EXPECT_EQ(router->SettingsArray(), before);
    EXPECT_EQ(router->SettingsArray()[2]->DisplayName(), "Staging");

    // Resetting the handle removes the callback, so the next change is not recorded.
    subscription.Reset();
    router->SetBuildEnvironment(BuildEnvironment::Testing);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(router->CallbackCount(), 0u);
    // 7 names no environment. The call must throw before storing it, which the next check
    // confirms.
    EXPECT_THROW(router->SetBuildEnvironment(static_cast<BuildEnvironment>(7)),
                 Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(router->BuildEnvironment(), BuildEnvironment::Testing);
}

TEST_F(EnvironmentRouter, GetOfAnotherSettingsClassGivesNothing) {
    auto* router = BuildEnvironmentRouter::Instance();
    ASSERT_NE(router, nullptr);
    // The selected settings exist but are not of this class, so the result is null and not an
    // exception.
    EXPECT_EQ(router->Get<GameEnvironmentSettings>(), nullptr);
    EXPECT_EQ(router->Get<BuildEnvironmentSettings>(), router->Settings());
}

TEST_F(EnvironmentRouter, TheEnvironmentVariableSelectsInPlaceOfTheFile) {
    ::setenv(BuildEnvironmentRouter::SelectionVariable, "production", 1);
    // Instance() must run while the variable is set. It is unset before the assertions, since a
    // failing ASSERT_NE returns at once and would leave it set for later tests. The lower-case
    // name shows that matching ignores case.
    auto* router = BuildEnvironmentRouter::Instance();
    ::unsetenv(BuildEnvironmentRouter::SelectionVariable);
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->BuildEnvironment(), BuildEnvironment::Production);
    EXPECT_EQ(router->Settings()->DisplayName(), "Production");
}

}  // namespace
