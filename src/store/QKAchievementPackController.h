#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Product.h"
#include "store/OfferPopupBase.h"

namespace tolvaro {

// The achievement pack's popup: the pack's island, the multiplier of its goods, its goods and
// price, and the seconds left of the showing window (it closes when they run out). On the
// pack's last window a notice says so. It shows no crossed-out price. Arguments: 0 pack
// (AchievementProduct), 1 seconds left (int64_t), 2 continuation.
// Template "UI/AchievementPack/AchievementPackPopup": "Content" with "Island", "Expire",
// "Multiplier", "Notice", "Rewards" (one slot per good), "BuyButton" with "BuyButton/Price",
// and "CloseButton".
class QKAchievementPackController : public OfferPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKAchievementPackController";

    Handle<Text> islandLabel, expireLabel, multiplierLabel;
    Handle<Node> noticeNode;
    std::vector<Handle<Node>> rewardNodes;
    std::optional<AchievementProduct> achievementPack;
    int64_t expireTime = 0;

    // Opens the popup; null when it cannot be had, and then `callback` runs at once. It runs
    // once in every case.
    static QKAchievementPackController* createAndPopup(const AchievementProduct& pack,
                                                       int64_t secondsLeft,
                                                       std::function<void()> callback);
    // "X3" for 200 % more: the goods' multiple of the plain price.
    static std::string MultiplierText(int32_t discountPercent);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void refreshUI();
    void refreshTime() override;

  protected:
    const Product* offer() const override { return achievementPack ? &*achievementPack : nullptr; }
};

}  // namespace tolvaro
