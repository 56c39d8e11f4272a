#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "core/config/JsonConfigurationLoader.h"
#include "platform/tasks/Task.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "tables/GameContent.h"

namespace TablesTest {

// The bundled default content (content/ at the repository's root).
inline std::filesystem::path BundledContent() { return CORVA_CONTENT_DIR; }

// An engine with the game's kinds registered, the bundled data assets added
// and a configuration loader installed over a copy of the bundled tables in
// a temporary content root, so that a test can replace single table files.
class TablesTest : public CorvaTest::CoreTest {
protected:
    TablesTest() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Configuration::GameContent::AddDataAssets(BundledContent());
        std::filesystem::create_directories(Root());
        std::filesystem::copy(BundledContent() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder,
                              Tables(), std::filesystem::copy_options::recursive);
        loader = Corvalis::Configuration::GameContent::InstallConfiguration(Root());
    }
    void TearDown() override {
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }

    [[nodiscard]] std::filesystem::path Root() const { return dataDir.Path() / "content"; }
    [[nodiscard]] std::filesystem::path Tables() const {
        return Root() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder;
    }
    // Replaces the table file `fileName` of the content root.
    void Write(const std::string& fileName, const std::string& text) const {
        std::ofstream(Tables() / fileName, std::ios::binary | std::ios::trunc) << text;
    }

    // Runs zero-length frames until the task completes, then gives its result.
    template <class T>
    T Await(const Platform::Task<T>& task) {
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }))
            << "the task never completed";
        return task.GetResult();
    }

    std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> loader;
};

}  // namespace TablesTest
