#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "support/TempDataDir.h"

namespace tolvaro::testing {

// A fresh cache and packaged folder per case, with the configuration services released
// before and after, so each case starts from nothing loaded.
class ConfigFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        packaged = data.Path() / "packaged";
        setenv("TOLVARO_PACKAGED_DIR", packaged.c_str(), 1);
        ReleaseAll();
        Log::ResetErrorCount();
    }
    void TearDown() override {
        ReleaseAll();
        unsetenv("TOLVARO_PACKAGED_DIR");
        EngineTest::TearDown();
    }
    static void ReleaseAll() {
        TableManager::ReleaseForTests();
        ConfigManager::Release();
        ResManager::Release();
    }

    // The packaged configuration bundle with these documents (name -> JSON text).
    void WritePackaged(const std::map<std::string, std::string>& docs) {
        std::map<std::string, std::string> entries;
        for (const auto& [name, text] : docs)
            entries[name + ".json"] = text;
        WriteBundle(packaged / "Config/configs.bdl", entries);
    }
    // A downloaded copy in the cache folder.
    void WriteCache(const std::string& name, const std::string& text) {
        ResUtil::SaveFile(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Config" / (name + ".json"), text);
    }

    TempDataDir data;
    std::filesystem::path packaged;
};

}  // namespace tolvaro::testing
