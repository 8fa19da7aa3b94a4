#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/FlipPackPopupBase.h"

namespace tolvaro {

// Which cells of the multi-tier list are on show: four from the first, which is the current
// tier or, near the end, the fourth from last (never before the first cell).
struct TierListWindow {
    int32_t first = 0;
    int32_t last = -1;  // below first when there is no cell

    static TierListWindow For(int32_t tierIndex, int32_t count);
    bool Shows(int32_t index) const { return index >= first && index <= last; }
};

// The multi-tier list (sub-types 400 and 401): the tiers one below another in a scroll area,
// four on show with the current tier first. Sub-type 401 turns each taken tier into a piece of
// a picture and shows the whole picture once every tier is taken. Template parts beyond the
// shared ones: "ScrollView" with "ScrollView/Content"; the cells come from the event's
// template "TierCellItem".
class MultiTiersPackIntroduceController : public FlipPackPopupBase {
  public:
    static constexpr std::string_view ClassName = "MultiTiersPackIntroduceController";
    static constexpr float kScrollSeconds = 0.3f;

    int32_t cellHeight = 0;
    int32_t _spacing = 10;
    float cellOffsetX = 305;
    Handle<Node> scrollView;
    Handle<Node> scrollContent;

    // Null (and nothing opened) without a path or when the template cannot be had.
    static MultiTiersPackIntroduceController* createAndPopup(const std::string& path,
                                                             int32_t activityId,
                                                             std::function<void()> continuation);

    void Init(const Args& args) override;
    TierListWindow window() const;
    bool isCurrentIndexShow() const;
    void scrollToCurrent(bool animated);
    void showCurrentTiers();

  protected:
    void createProductView() override;
    // The picture over the scroll area, with its mask for the fade.
    void makePicture() override;
};

}  // namespace tolvaro
