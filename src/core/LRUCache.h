#pragma once

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolvaro {

// A map of bounded size that forgets the least recently used entry first. Reading (TryGet) and
// writing (Set) make a key the most recent; ContainsKey does not. Main thread only.
template <class TKey, class TValue>
class LRUCache {
  public:
    static constexpr int DEFAULT_CAPACITY = 50;

    LRUCache() = default;
    // A capacity of 0 or less gives the default.
    explicit LRUCache(int capacity) : _capacity(capacity > 0 ? capacity : DEFAULT_CAPACITY) {}

    int Count() const { return static_cast<int>(_dictionary.size()); }
    int Capacity() const { return _capacity; }
    // Ignored for 0 or less; a lower capacity evicts the least recent entries at once.
    void SetCapacity(int value) {
        if (value <= 0 || value == _capacity)
            return;
        _capacity = value;
        Trim();
    }

    bool TryGet(const TKey& key, TValue& value) {
        auto it = _dictionary.find(key);
        if (it == _dictionary.end())
            return false;
        Touch(it->second.second);
        value = it->second.first;
        return true;
    }

    void Set(const TKey& key, TValue value) {
        auto it = _dictionary.find(key);
        if (it != _dictionary.end()) {
            it->second.first = std::move(value);
            Touch(it->second.second);
            return;
        }
        _linkedList.push_front(key);
        _dictionary.emplace(key, Entry(std::move(value), _linkedList.begin()));
        Trim();
    }

    bool ContainsKey(const TKey& key) const { return _dictionary.contains(key); }

    // In the map's own order, not by recency.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(_dictionary.size());
        for (const auto& [key, entry] : _dictionary)
            keys.push_back(key);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(_dictionary.size());
        for (const auto& [key, entry] : _dictionary)
            values.push_back(entry.first);
        return values;
    }

  private:
    using Recency = std::list<TKey>;  // most recent first
    using Entry = std::pair<TValue, typename Recency::iterator>;

    void Touch(typename Recency::iterator position) {
        _linkedList.splice(_linkedList.begin(), _linkedList, position);
    }
    void Trim() {
        while (static_cast<int>(_dictionary.size()) > _capacity) {
            _dictionary.erase(_linkedList.back());
            _linkedList.pop_back();
        }
    }

    int _capacity = DEFAULT_CAPACITY;
    std::unordered_map<TKey, Entry> _dictionary;
    Recency _linkedList;
};

}  // namespace tolvaro
