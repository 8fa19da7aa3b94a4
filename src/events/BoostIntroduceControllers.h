#pragma once

#include <string_view>

#include "events/ActivityIntroducePopup.h"

namespace tolvaro {

// The boosts' introduce popups (the pattern of ActivityIntroducePopup).

// "ValueLabel" the boosted percent; "SlotsNode", "AttackNode", "RaidNode" shown for the result
// kinds boosted, with their labels; the button closes.
class CoinBoomIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "CoinBoomIntroduceController";

  protected:
    void initLocale() override;
    void fillContent() override;
};

// "TipLabel" the extra percent; the button opens the album (from the daily wheel it goes back
// first).
class CardSetBoostIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "CardSetBoostIntroduceController";

  protected:
    void initLocale() override;
    void onClick() override;
};

// "TipLabel"; the button opens the store at its card chests.
class CardsBoomIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "CardsBoomIntroduceController";

  protected:
    void initLocale() override;
    void onClick() override;
};

// "DiscountLabel", "TipLabel", "TipLabel2" (the first island), "EntireNode" shown when every
// building is discounted; the button opens the build panel (from the daily wheel it goes back
// first).
class IslandManiaIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "IslandManiaIntroduceController";
    static constexpr size_t kBuildingsPerIsland = 5;

  protected:
    void initLocale() override;
    void fillContent() override;
    void onClick() override;
};

// "TextLabel1", "TextLabel2"; the button closes.
class BetBlastIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "BetBlastIntroduceController";

  protected:
    void initLocale() override;
};

}  // namespace tolvaro
