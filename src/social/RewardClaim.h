#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/Item.h"
#include "net/NetManager.h"
#include "net/NetRequestProcessor.h"

namespace tolvaro {

// One pending reward claimed from the server for a reward popup: one claim at a time and none
// after a good answer; after a time-out the notice's button allows another try.
class RewardClaim {
  public:
    struct Result {
        bool ok = false;
        const std::vector<Item>* items = nullptr;  // none when the answer does not list the id
        NetManager::S2CPtr reply;
    };
    using Done = std::function<void(const Result&)>;

    // False (and nothing sent) while a claim is under way or after a good one.
    bool Start(int64_t rewardId, Done done);
    ~RewardClaim();

  private:
    bool _busy = false;
    std::unique_ptr<NetRequestProcessor> _processor;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
