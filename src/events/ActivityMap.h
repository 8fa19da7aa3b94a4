#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "events/ActivityBase.h"

namespace tolvaro {

// Events by id in the order they became known; replacing the object under a known id keeps
// its place.
class ActivityMap {
  public:
    using Entry = std::pair<int32_t, std::shared_ptr<ActivityBase>>;

    ActivityBase* get(int32_t id) const;
    bool contains(int32_t id) const { return get(id) != nullptr; }
    // The object that was there before, if any.
    std::shared_ptr<ActivityBase> put(int32_t id, std::shared_ptr<ActivityBase> activity);
    std::shared_ptr<ActivityBase> remove(int32_t id);
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  private:
    std::vector<Entry> _entries;
};

}  // namespace tolvaro
