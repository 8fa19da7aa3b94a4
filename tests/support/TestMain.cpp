#include <gtest/gtest.h>

#include "support/FakeHttp.h"
#include "support/TempDataDir.h"
#include "support/TestIsolation.h"

// Every test process gets its own empty data folder, and every test a fresh one and a clean
// process, so no test sees another's stored state or services; and a content server without
// content, so no unit test reaches a network.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tolvaro::testing::TempDataDir dataDir;
    tolvaro::testing::FakeHttp::InstallOffline();
    testing::UnitTest::GetInstance()->listeners().Append(new tolvaro::testing::IsolationListener());
    return RUN_ALL_TESTS();
}
