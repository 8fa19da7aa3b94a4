/*
 * Exercises the event bus through its singleton: listeners register under a text name, a raise
 * runs them in order of registration, and the tests check what happens when the list changes, the
 * bus is released or a listener throws in the middle of a raise. Listeners append short strings to
 * a shared log vector, so one comparison covers both who ran and in what order. Connections
 * returned by a registration are gathered in a fixture member and end with the test, while a few
 * tests hold them in local variables to end them at a chosen moment. The bus is released around
 * each fixture test, so no listener carries over.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventParams.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

using Keys = EventManager::Keys;

// Records which listener ran, in order, and can act on the bus from inside a raise.
struct Recorder {
    explicit Recorder(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}

    void OnA(IEventParam*) { log.push_back(name + ".A"); }
    void OnB(IEventParam*) { log.push_back(name + ".B"); }
    // Logs before it unregisters, so the call stays visible. The removal names ItemChanged, so
    // this method must be registered under that name, and it happens while the bus is still
    // working through that list.
    void OnRemoveSelf(IEventParam*) {
        log.push_back(name + ".self");
        EventManager::Instance().RemoveListener(Keys::ItemChanged, this, &Recorder::OnRemoveSelf);
    }

    // A reference, so recorders that share one vector write a single interleaved sequence; the
    // vector has to outlive them.
    std::vector<std::string>& log;
    std::string name;
};

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventManager::Release(); }
    void TearDown() override { EventManager::Release(); }

    // Looks the instance up on each call instead of keeping a reference, because several tests
    // release the bus and go on with its successor.
    EventManager& Bus() { return EventManager::Instance(); }
    std::vector<std::string> log;
    // TearDown runs before the members are destroyed, so these connections end after their bus was
    // released and after the recorders local to the test body are gone. Ending them then must do
    // nothing.
    ScopedConnections kept;  // declared last: ends before the log it writes to
};

TEST(EventManagerKeysTest, HoldsEveryNameOnce) {
    EXPECT_EQ(Keys::All.size(), 109u);
    // Equal texts collapse in the set, so two constants with the same text would make it smaller
    // than the list.
    std::set<std::string_view> unique(Keys::All.begin(), Keys::All.end());
    EXPECT_EQ(unique.size(), Keys::All.size());
    EXPECT_EQ(Keys::All.front(), "ItemChanged");
    EXPECT_EQ(Keys::All.back(), "BuildRandomBuilding");
    // The constant's identifier and its text differ here, so code that uses the raw string must
    // write "CheckVersion", not "UpdateNewVersion".
    EXPECT_EQ(Keys::UpdateNewVersion, "CheckVersion");
    EXPECT_EQ(Keys::OnReceivedRealTimeIslandMessage, "OnReceivedIslandMessage");
    EXPECT_EQ(Keys::RestartApp, "RestartApp");
}

TEST_F(EventManagerTest, CallsListenersInRegistrationOrderWithTheRecord) {
    Recorder r1(log, "r1"), r2(log, "r2");
    // r2 is registered ahead of r1 so that the expected order cannot come from sorting by name.
    kept += Bus().AddListener(Keys::ItemChanged, &r2, &Recorder::OnA);
    kept += Bus().AddListener(Keys::ItemChanged, &r1, &Recorder::OnA);
    kept += Bus().AddListener(Keys::ItemChanged, &r1, &Recorder::OnB);
    IEventParam* seen = nullptr;
    kept += Bus().AddListener(Keys::ItemChanged, [&](IEventParam* p) { seen = p; });

    animParam param;
    param.anim = true;
    Bus().TriggerEvent(Keys::ItemChanged, &param);
    EXPECT_EQ(log, (std::vector<std::string>{"r2.A", "r1.A", "r1.B"}));
    // The listener gets only the base pointer, so the cast succeeds only if the raise handed on
    // the animParam itself.
    auto* typed = dynamic_cast<animParam*>(seen);
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->anim);

    // Without a record the listeners receive null. seen still points at param from the first
    // raise, so only this second call can clear it.
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(seen, nullptr);
}

TEST_F(EventManagerTest, NamesAreExactAndUnknownNamesDoNothing) {
    Recorder r(log, "r");
    kept += Bus().AddListener("ItemChanged", &r, &Recorder::OnA);
    Bus().TriggerEvent("itemchanged");
    Bus().TriggerEvent("NobodyListens");
    EXPECT_TRUE(log.empty());
    // Owner and method match the registration above but the name does not, so the count has to
    // stay 1.
    Bus().RemoveListener("NobodyListens", &r, &Recorder::OnA);
    EXPECT_EQ(Bus().ListenerCount("ItemChanged"), 1u);
}

TEST_F(EventManagerTest, DuplicateRegistrationsRunTwiceAndOneRemovalRemovesBoth) {
    Recorder r(log, "r"), other(log, "o");
    kept += Bus().AddListener(Keys::BetChanged, &r, &Recorder::OnA);
    kept += Bus().AddListener(Keys::BetChanged, &r, &Recorder::OnA);
    kept += Bus().AddListener(Keys::BetChanged, &r, &Recorder::OnB);
    kept += Bus().AddListener(Keys::BetChanged, &other, &Recorder::OnA);
    Bus().TriggerEvent(Keys::BetChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"r.A", "r.A", "r.B", "o.A"}));

    log.clear();
    // Removal matches owner and method together and takes out each match: both r.A entries go,
    // while r.B (same owner, other method) and o.A (same method, other owner) stay.
    Bus().RemoveListener(Keys::BetChanged, &r, &Recorder::OnA);
    Bus().TriggerEvent(Keys::BetChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"r.B", "o.A"}));
}

struct DerivedRecorder : Recorder {
    using Recorder::Recorder;
};

TEST_F(EventManagerTest, DerivedOwnerIsIdentifiedThroughTheBaseMethod) {
    DerivedRecorder d(log, "d");
    kept += Bus().AddListener(Keys::BetChanged, &d, &Recorder::OnA);
    // Registered through a DerivedRecorder pointer and removed through a Recorder pointer. Both
    // must name the same registration, so the count falls from 1 to 0.
    Bus().RemoveListener(Keys::BetChanged, static_cast<Recorder*>(&d), &Recorder::OnA);
    EXPECT_EQ(Bus().ListenerCount(Keys::BetChanged), 0u);
}

TEST_F(EventManagerTest, AConnectionEndsItsOwnRegistrationOnlyAndOnlyOnce) {
    Recorder r(log, "r");
    int a = 0, b = 0;
    {
        // Three registrations under one name end at different times: callback by an explicit
        // Disconnect, member when the inner block closes, and the one in kept not before the test
        // is over.
        ScopedConnection member = Bus().AddListener(Keys::RestartApp, &r, &Recorder::OnA);
        ScopedConnection callback = Bus().AddListener(Keys::RestartApp, [&](IEventParam*) { ++a; });
        kept += Bus().AddListener(Keys::RestartApp, [&](IEventParam*) { ++b; });
        callback.Disconnect();
        // The repeated call has to be a no-op. If it took another entry with it, b would miss a
        // call.
        callback.Disconnect();
        EXPECT_FALSE(callback.Connected());
        EXPECT_TRUE(member.Connected());
        Bus().TriggerEvent(Keys::RestartApp);
    }
    // member ended with the block, so only the kept lambda answers: b goes from 1 to 2 and the log
    // keeps its single r.A.
    Bus().TriggerEvent(Keys::RestartApp);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"r.A"}));
    EXPECT_EQ(Bus().ListenerCount(Keys::RestartApp), 1u);
}

// An owner destroyed by an earlier listener of the same raise takes its connection with it and
// is not called by the rest of the raise.
TEST_F(EventManagerTest, AnOwnerGoneDuringARaiseIsNotCalledLaterInIt) {
    struct Owner {
        explicit Owner(std::vector<std::string>& log) : log(log) {
            connection =
                EventManager::Instance().AddListener(Keys::ItemChanged, this, &Owner::OnItem);
        }
        void OnItem(IEventParam*) { log.push_back("owner"); }
        std::vector<std::string>& log;
        ScopedConnection connection;
    };
    // The constructor already registers OnItem, ahead of `first`. Assigning a new connection
    // further down ends that early registration and puts the owner behind `first`; were the early
    // one still alive, "owner" would lead the log.
    auto owner = std::make_unique<Owner>(log);
    // Registered before the owner's, so it runs first and destroys it.
    ScopedConnection first = Bus().AddListener(Keys::ItemChanged, [&](IEventParam*) {
        log.push_back("first");
        // Destroys the object whose listener is next in the running raise. Its connection member
        // ends with it, and the bus must skip that entry instead of calling a method on a dead
        // object.
        owner.reset();
    });
    // The order on the list: first, then the owner's (re-registered after `first`).
    owner->connection = Bus().AddListener(Keys::ItemChanged, owner.get(), &Owner::OnItem);
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// A restart releases the bus; connections kept past it end nothing of the next bus.
TEST_F(EventManagerTest, AConnectionOutlivingTheBusEndsNothingOfTheNextOne) {
    int oldCalls = 0, newCalls = 0;
    ScopedConnection old = Bus().AddListener(Keys::ItemChanged, [&](IEventParam*) { ++oldCalls; });
    EventManager::Release();
    // Takes the same name and the same first place on the new bus, so `old` would hit it if a
    // connection were known by name and position alone.
    ScopedConnection fresh =
        Bus().AddListener(Keys::ItemChanged, [&](IEventParam*) { ++newCalls; });
    old.Disconnect();
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(Bus().ListenerCount(Keys::ItemChanged), 1u);
}

TEST_F(EventManagerTest, ListenerRemovingItselfIsNotCalledAgain) {
    Recorder r(log, "r");
    kept += Bus().AddListener(Keys::ItemChanged, &r, &Recorder::OnRemoveSelf);
    kept += Bus().AddListener(Keys::ItemChanged, &r, &Recorder::OnA);
    // The first raise gives r.self and then r.A, although the list changed between the two; the
    // second gives r.A alone.
    Bus().TriggerEvent(Keys::ItemChanged);
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"r.self", "r.A", "r.A"}));
    EXPECT_EQ(Bus().ListenerCount(Keys::ItemChanged), 1u);
}

// A listener that is removed by an earlier one in the same raise is skipped, so an owner that
// is destroyed (and unregisters) during a raise is never called afterwards.
TEST_F(EventManagerTest, ListenerRemovedDuringARaiseIsSkippedAndAddedOneWaits) {
    Recorder later(log, "later"), added(log, "added");
    kept += Bus().AddListener(Keys::ItemChanged, [&](IEventParam*) {
        log.push_back("first");
        Bus().RemoveListener(Keys::ItemChanged, &later, &Recorder::OnA);
        // A listener added during a raise waits for the next one, so the first raise logs only
        // "first". This lambda registers `added` again in the second raise too, yet added.A
        // appears once there, because the newer entry waits in its turn.
        kept += Bus().AddListener(Keys::ItemChanged, &added, &Recorder::OnA);
    });
    kept += Bus().AddListener(Keys::ItemChanged, &later, &Recorder::OnA);
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    log.clear();
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added.A"}));
}

TEST_F(EventManagerTest, NestedRaiseRunsCompletelyFirst) {
    Recorder r(log, "r");
    kept += Bus().AddListener(Keys::OnStoreUpdate, [&](IEventParam*) {
        log.push_back("outer1");
        // TriggerEvent returns only after its listeners have run: r.A and both card calls are
        // logged before the outer list goes on to r.B.
        Bus().TriggerEvent(Keys::BetChanged);
        Bus().TriggerEvent(Keys::CardRefresh);
    });
    kept += Bus().AddListener(Keys::OnStoreUpdate, &r, &Recorder::OnB);
    kept += Bus().AddListener(Keys::BetChanged, &r, &Recorder::OnA);
    int depth = 0;
    kept += Bus().AddListener(Keys::CardRefresh, [&](IEventParam*) {
        log.push_back("card");
        // The condition holds on the first call only, so the listener raises its own name once and
        // the recursion ends at two calls.
        if (depth++ == 0)
            Bus().TriggerEvent(Keys::CardRefresh);  // the same name again, from inside
    });
    Bus().TriggerEvent(Keys::OnStoreUpdate);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "r.A", "card", "card", "r.B"}));
}

TEST_F(EventManagerTest, FailingListenerIsLoggedAndTheRaiseGoesOn) {
    Recorder r(log, "r");
    kept += Bus().AddListener(Keys::GiftChanged,
                              [](IEventParam*) { throw std::runtime_error("boom"); });
    // Registered behind the throwing listener, so r.A in the log shows that the exception was
    // caught for that listener alone and did not end the raise.
    kept += Bus().AddListener(Keys::GiftChanged, &r, &Recorder::OnA);
    // The count belongs to Log, not to this test, so it is zeroed just before the raise.
    Log::ResetErrorCount();
    Bus().TriggerEvent(Keys::GiftChanged);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.A"}));
}

TEST_F(EventManagerTest, ReleaseForgetsEveryListener) {
    Recorder r(log, "r");
    kept += Bus().AddListener(Keys::ItemChanged, &r, &Recorder::OnA);
    EventManager::Release();
    // Has to be checked before the next Bus() call, which creates a new instance.
    EXPECT_FALSE(EventManager::HasInstance());
    Bus().TriggerEvent(Keys::ItemChanged);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Bus().ListenerCount(Keys::ItemChanged), 0u);
}

TEST_F(EventManagerTest, ReleaseDuringARaiseStopsIt) {
    Recorder r(log, "r");
    kept += Bus().AddListener(Keys::RestartApp, [&](IEventParam*) {
        log.push_back("release");
        // Drops the bus whose TriggerEvent is still on the call stack. The raise must stop before
        // r and must not bring a new instance into being.
        EventManager::Release();
    });
    kept += Bus().AddListener(Keys::RestartApp, &r, &Recorder::OnA);
    Bus().TriggerEvent(Keys::RestartApp);
    EXPECT_EQ(log, (std::vector<std::string>{"release"}));
    EXPECT_FALSE(EventManager::HasInstance());
}

// The bus may find a list by where the name's text lies; a name written anew at the same address
// must still reach its own listeners.
TEST_F(EventManagerTest, NamesAreFoundByTheirTextWhereverItLies) {
    kept += Bus().AddListener(Keys::CardRefresh, [&](IEventParam*) { log.push_back("card"); });
    kept += Bus().AddListener(Keys::GiftChanged, [&](IEventParam*) { log.push_back("gift"); });
    // A writable buffer, so one address can carry different texts of equal length. sizeof counts
    // the terminating null, which the view leaves out.
    char text[] = "CardRefresh";
    const std::string_view name(text, sizeof text - 1);
    Bus().TriggerEvent(name);
    std::memcpy(text, "GiftChanged", sizeof text);
    Bus().TriggerEvent(name);
    // Differs from a registered name in its last letter only, so this raise must log nothing.
    std::memcpy(text, "GiftChangex", sizeof text);
    Bus().TriggerEvent(name);
    Bus().TriggerEvent(std::string(Keys::CardRefresh));
    EXPECT_EQ(log, (std::vector<std::string>{"card", "gift", "card"}));
}

TEST_F(EventManagerTest, ReleaseInsideANestedRaiseOfTheSameName) {
    int depth = 0;
    kept += Bus().AddListener(Keys::RestartApp, [&](IEventParam*) {
        log.push_back("depth" + std::to_string(depth));
        // The first call logs depth0 and raises the name again; the nested call logs depth1 and
        // releases the bus. Neither the inner raise nor the outer one it returns to may go on to
        // "late".
        if (depth++ == 0)
            Bus().TriggerEvent(Keys::RestartApp);
        else
            EventManager::Release();
    });
    kept += Bus().AddListener(Keys::RestartApp, [&](IEventParam*) { log.push_back("late"); });
    Bus().TriggerEvent(Keys::RestartApp);
    EXPECT_EQ(log, (std::vector<std::string>{"depth0", "depth1"}));
    EXPECT_FALSE(EventManager::HasInstance());
    kept += Bus().AddListener(Keys::RestartApp, [&](IEventParam*) { log.push_back("new bus"); });
    Bus().TriggerEvent(Keys::RestartApp);
    EXPECT_EQ(log.back(), "new bus");
}

}  // namespace
}  // namespace tolvaro
