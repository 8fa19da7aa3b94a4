#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "events/ActivityBase.h"
#include "events/ActivityIntroducePopup.h"
#include "model/Item.h"

namespace tolvaro {

// "ShowLuckyBubble": the gifts of one record update, to rise as bubbles.
struct luckyBubbleParam : IEventParam {
    int32_t activityId = 0;
    std::vector<Item> bubbleItems;
};

// The lucky bubbles (type 16): the server puts small gifts in the event's record ("bubbles");
// every record update announces them and the bubble layer lets each rise over the player
// scene, to be tapped and claimed. The layer opens with the first configured event and stays.
class LuckyBubbleActivity : public ActivityBase {
  public:
    static constexpr int kMaxBubbleTypes = 10;

    bool showRedDot() const override { return true; }
    void onEntranceClicked() override;
    void onInit(const boost::json::object& config) override;
    // Announces the record's gifts, then keeps the record.
    void updateActivityData(const ActivityData& record) override;

    int32_t getMaxSpins() const { return maxSpins; }
    // The highest art variant 1..10 whose sprite "<name>_<i>" the event's atlas holds, gaps
    // allowed; 0 (counted again next time) while none is there.
    int32_t getBubbleTypeCount();
    // The picture of a variant, or variant 1's when that one is missing; none without either.
    std::optional<std::string> getBubbleSprite(int32_t variant) const;
    static void createBubbleController();
#ifdef TOLVARO_DEBUG_TOOLS
    // Debug builds only: nine coin bubbles of 100,000 to 900,000 for the open event, without
    // server ids (so a tap claims nothing).
    static bool showDebugBubbles();
#endif

  private:
    int32_t maxSpins = 1000;
    int32_t bubbleTypeCount = 0;
};

// "SpinLabel" the spins the event's bubbles come within, "TipLabel", "TipLabel2", "TextLabel";
// the button closes.
class LuckyBubbleIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "LuckyBubbleIntroduceController";

  protected:
    void initLocale() override;
    void fillContent() override;
};

}  // namespace tolvaro
