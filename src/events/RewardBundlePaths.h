#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// The bundles an event's rewards need before they can be shown: each box's bundle by its box
// name, and each item-to-activity banner's bundle by its banner. A name added twice is kept
// once; the paths come out in the order of their names.
class RewardBundlePaths {
  public:
    // Adds the bundle `item` needs, if it needs one. False when it is an item-to-activity item
    // whose banner names no bundle; an item whose configuration the registry lacks (or without
    // a registry) adds nothing and is not counted as such.
    bool Add(const Item& item);

    std::vector<std::string> BoxPaths() const;
    std::vector<std::string> ItemToActivityPaths() const;

  private:
    std::map<std::string, std::string> _boxes;
    std::map<std::string, std::string> _itemToActivity;
};

}  // namespace tolvaro
