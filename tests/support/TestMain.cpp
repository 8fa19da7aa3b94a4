#include <gtest/gtest.h>

#include "support/TempDataDir.h"

// Every test process gets its own empty data folder, so no test sees another's stored state.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tolvaro::testing::TempDataDir dataDir;
    return RUN_ALL_TESTS();
}
