/*
 * Checks that services are listed as alive from creation to release, and in which order a full
 * release takes them down. Small services write their names into one shared list as they are
 * destroyed, and two of them reach for the bus from their destructors. The tests create them in a
 * chosen order, release them and compare the list.
 */
#include "core/ServiceOwner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/SingletonPersistent.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

std::vector<std::string>& Released() {
    static std::vector<std::string> released;
    return released;
}

// Its name is written at each destruction, so a bus that is brought back during a release appears
// in the list twice.
struct Bus : Singleton<Bus> {
    int listeners = 0;
    ~Bus() { Released().push_back("Bus"); }
};

// Looks up the bus as it goes, as a service whose destructor removes its listener does.
struct Loader : Singleton<Loader> {
    // Creates the bus if there is none yet, which is why the first test finds Bus alive without
    // having asked for it.
    Loader() { ++Bus::Instance().listeners; }
    ~Loader() {
        Released().push_back("Loader");
        if (Bus::HasInstance())
            --Bus::Instance().listeners;
    }
};

// Reaches the bus whether it is there or not: the release must not let it live on.
struct Careless : Singleton<Careless> {
    ~Careless() {
        Released().push_back("Careless");
        Bus::Instance();
    }
};

struct Hub : SingletonPersistent<Hub> {
    ~Hub() override { Released().push_back("Hub"); }
};

// Compares only the end of each listed name, so an entry with a namespace in front still matches
// the bare type name.
bool Alive(const std::string& name) {
    for (const std::string& alive : ServiceOwner::Alive()) {
        if (alive.size() >= name.size() &&
            alive.compare(alive.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    return false;
}

class ServiceOwnerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Released().clear();
        Log::ResetErrorCount();
    }
};

TEST_F(ServiceOwnerTest, HoldsEveryServiceFromCreationToRelease) {
    Loader::Instance();
    Hub::Instance();
    EXPECT_TRUE(Alive("Bus"));
    EXPECT_TRUE(Alive("Loader"));
    EXPECT_TRUE(Alive("Hub"));
    Loader::Release();
    Hub::DestroySelf();
    EXPECT_FALSE(Alive("Loader"));
    EXPECT_FALSE(Alive("Hub"));
    EXPECT_TRUE(Alive("Bus"));
}

TEST_F(ServiceOwnerTest, ReleaseAllTakesNodesFirstThenTheServicesNewestFirst) {
    Bus::Instance();
    Hub::Instance();
    Loader::Instance();
    // Hub sits on a node and goes first although it was created second. Loader then goes before
    // the older Bus, so its destructor still finds the bus and can take its listener off.
    ServiceOwner::ReleaseAll();
    EXPECT_EQ(Released(), (std::vector<std::string>{"Hub", "Loader", "Bus"}));
    EXPECT_FALSE(Bus::HasInstance());
    EXPECT_FALSE(Loader::HasInstance());
    EXPECT_FALSE(Hub::HasInstance());
    EXPECT_TRUE(ServiceOwner::Alive().empty() || !Alive("Bus"));
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(ServiceOwnerTest, TheOrderedReleaseGoesFirstAndAServiceReachedAfterItsReleaseIsDropped) {
    Careless::Instance();
    Bus::Instance();
    Loader::Instance();
    // The game's order: the bus before the careless service, which then reaches it again.
    ServiceOwner::SetOrderedRelease([] {
        Bus::Release();
        Careless::Release();
    });
    ServiceOwner::ReleaseAll();
    ServiceOwner::SetOrderedRelease(nullptr);
    // Only the first two places are fixed by the ordered release. The Loader and the revived Bus
    // follow, so the list holds at least three names.
    ASSERT_GE(Released().size(), 3u);
    EXPECT_EQ(Released()[0], "Bus");
    EXPECT_EQ(Released()[1], "Careless");
    EXPECT_FALSE(Bus::HasInstance());  // brought back by Careless, dropped again
    EXPECT_FALSE(Loader::HasInstance());
    EXPECT_FALSE(Careless::HasInstance());
    EXPECT_FALSE(ServiceOwner::Releasing());
    // Reaching the bus after its release is logged as an error; the clean order in the test before
    // this one logs none.
    EXPECT_GE(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace tolvaro
