#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvaro {
namespace {

struct Counter : Singleton<Counter> {
    int value = 0;
    static inline int destroyed = 0;
    static inline bool sawInstanceWhileDying = false;
    ~Counter() {
        ++destroyed;
        sawInstanceWhileDying = HasInstance();
    }
};

struct Forever : SingletonOnce<Forever> {
    std::vector<int> cached;
};

TEST(SingletonTest, LazyCreationAndRelease) {
    Counter::Release();
    Counter::destroyed = 0;
    EXPECT_FALSE(Counter::HasInstance());
    Counter::Instance().value = 5;
    EXPECT_TRUE(Counter::HasInstance());
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 5);

    Counter::Release();
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_FALSE(Counter::sawInstanceWhileDying);
    EXPECT_EQ(Counter::Instance().value, 0);  // a fresh, empty instance
    Counter::Release();
    Counter::Release();  // nothing held: nothing happens
    EXPECT_EQ(Counter::destroyed, 2);
}

TEST(SingletonTest, OnceKeepsItsInstance) {
    Forever::Instance().cached.push_back(1);
    EXPECT_TRUE(Forever::HasInstance());
    EXPECT_EQ(Forever::Instance().cached.size(), 1u);
    Forever::ReleaseForTests();
    EXPECT_FALSE(Forever::HasInstance());
}

}  // namespace
}  // namespace tolvaro
