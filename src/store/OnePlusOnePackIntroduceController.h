#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/PackCellBase.h"
#include "store/PackIntroducePopupBase.h"

namespace tolvaro {

// A tier of the one-plus-one popup; a later tier is locked on the event's sprite "<name>_2".
class OnePlusOnePackCellController : public PackCellBase {
  public:
    void refreshUI() override;

  protected:
    std::optional<std::string> lockedSprite() const override;
};

// The one-plus-one popup (sub-type 420): the template's own cells ("Cells/<any name>" in
// order) follow the tiers like the multi-tier list, without counters or scrolling; a cell
// without a product hides.
class OnePlusOnePackIntroduceController : public PackIntroducePopupBase {
  public:
    static constexpr std::string_view ClassName = "OnePlusOnePackIntroduceController";

    std::vector<Handle<Node>> cellHelperList;

    static OnePlusOnePackIntroduceController* createAndPopup(const std::string& path,
                                                             int32_t activityId,
                                                             std::function<void()> continuation);

    void Init(const Args& args) override;

  protected:
    void createProductView() override;
};

}  // namespace tolvaro
