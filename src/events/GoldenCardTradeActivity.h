#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"

namespace tolvaro {

// The golden-card trade (type 11): while it is open the listed golden cards, which otherwise
// never change hands, may be sent to friends and asked for. The album asks it which ones.
class GoldenCardTradeActivity : public ActivityBase {
  public:
    // Opens the event's introduction for (template path, event id); the card screens, which
    // draw the listed cards, set it.
    using IntroduceOpener = std::function<void(const std::string& path, int32_t activityId)>;
    static void SetIntroduceOpener(IntroduceOpener opener);

    // The registry's open golden trade, or null.
    static GoldenCardTradeActivity* getOpenGoldenTrade();
    // True while an open golden trade lists the card.
    static bool canTradeGoldenCard(int32_t cardId);

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;

    bool canTradeCard(int32_t cardId) const;
    const std::vector<int32_t>& getTradeCards() const { return _tradableGoldenCards; }

  private:
    std::vector<int32_t> _tradableGoldenCards;
};

}  // namespace tolvaro
