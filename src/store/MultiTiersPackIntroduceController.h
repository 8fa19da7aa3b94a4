#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/PackIntroducePopupBase.h"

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
// template "TierCellItem", the picture from the event's sprite "<name>_full".
class MultiTiersPackIntroduceController : public PackIntroducePopupBase {
  public:
    static constexpr std::string_view ClassName = "MultiTiersPackIntroduceController";
    static constexpr float kScrollSeconds = 0.3f;

    int32_t cellHeight = 0;
    int32_t _spacing = 10;
    float cellOffsetX = 305;
    bool _flip = false;
    Handle<Node> scrollView;
    Handle<Node> scrollContent;
    Handle<Image> fullImage;
    Handle<Image> maskImage;

    // Null (and nothing opened) without a path or when the template cannot be had.
    static MultiTiersPackIntroduceController* createAndPopup(const std::string& path,
                                                             int32_t activityId,
                                                             std::function<void()> continuation);

    void Init(const Args& args) override;
    TierListWindow window() const;
    bool isCurrentIndexShow() const;
    void scrollToCurrent(bool animated);
    void showCurrentTiers();
    // The picture reveal: six cells gather, the picture fades in.
    void showFinishAnim();
    void showFinishImage(bool animated);

  protected:
    void createProductView() override;
    void showAllTaken() override;
};

}  // namespace tolvaro
