#pragma once

#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// The rules of the merge board (template "UI/Merge/MergeInfoPopup": "Title", "Section1" to
// "Section3" with "Title" and "Desc", "Footer" and "CloseButton"); its texts stand in the
// template. Closing is its only action.
class QKMergeInfoController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMergeInfoController";

    static QKMergeInfoController* createAndPopup();

    void Init(const Args& args) override;
    void onColse();
};

}  // namespace tolvaro
