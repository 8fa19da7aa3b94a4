/*
 * Pins down which entry the cache drops when it is full. Set and a successful TryGet make an entry
 * the most recent one, while ContainsKey leaves the order alone. The last test covers the default
 * capacity of 50 and shrinking.
 */
#include "core/LRUCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tolvaro {
namespace {

using Cache = LRUCache<std::string, int>;

TEST(LRUCacheTest, EvictsTheLeastRecentlyUsed) {
    Cache cache(2);
    int v = 0;
    cache.Set("A", 1);
    cache.Set("B", 2);
    // This read puts A ahead of B, so C pushes out B although A was stored first.
    ASSERT_TRUE(cache.TryGet("A", v));
    EXPECT_EQ(v, 1);
    cache.Set("C", 3);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_TRUE(cache.ContainsKey("A"));
    EXPECT_FALSE(cache.ContainsKey("B"));
    EXPECT_TRUE(cache.ContainsKey("C"));
    EXPECT_FALSE(cache.TryGet("B", v));
}

TEST(LRUCacheTest, SettingAnExistingKeyReplacesAndRefreshesIt) {
    Cache cache(2);
    cache.Set("A", 1);
    cache.Set("B", 2);
    cache.Set("A", 10);
    EXPECT_EQ(cache.Count(), 2);
    cache.Set("C", 3);  // B is now the least recent
    int v = 0;
    ASSERT_TRUE(cache.TryGet("A", v));
    EXPECT_EQ(v, 10);
    EXPECT_FALSE(cache.ContainsKey("B"));
}

TEST(LRUCacheTest, ContainsKeyDoesNotSaveAnEntry) {
    Cache cache(2);
    cache.Set("A", 1);
    cache.Set("B", 2);
    EXPECT_TRUE(cache.ContainsKey("A"));
    cache.Set("C", 3);
    EXPECT_FALSE(cache.ContainsKey("A"));
}

TEST(LRUCacheTest, CapacityRules) {
    EXPECT_EQ(Cache().Capacity(), 50);
    EXPECT_EQ(Cache(0).Capacity(), 50);
    EXPECT_EQ(Cache(-3).Capacity(), 50);

    Cache cache;
    for (int i = 0; i < 50; ++i)
        cache.Set(std::to_string(i), i);
    // Zero does not empty the cache: the capacity stays 50. The change to 10 evicts at once,
    // without waiting for the next Set.
    cache.SetCapacity(0);
    EXPECT_EQ(cache.Capacity(), 50);
    cache.SetCapacity(10);
    EXPECT_EQ(cache.Count(), 10);
    auto keys = cache.Keys();
    // Sorting by number keeps the check free of the order in which Keys lists them.
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(keys.front(), "40");  // the ten most recent
    EXPECT_EQ(keys.back(), "49");
    EXPECT_EQ(cache.Values().size(), 10u);
}

}  // namespace
}  // namespace tolvaro
