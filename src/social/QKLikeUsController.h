#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Asks the player to like the fan page. Liking opens the fan page; back in the game,
// "LikeUsEnd" is raised and the like reward is claimed. Without a social-network token the bind
// popup opens instead and this popup stays. Argument: 0 close callback.
class QKLikeUsController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKLikeUsController";
    static constexpr const char* kFrom = "auto_pop";

    std::function<void()> closeCallback;

    static QKLikeUsController* createAndPopup(std::function<void()> callback);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickLikeUs();
    void onClose() { Close(); }

  protected:
    void OnDestroy() override;
};

}  // namespace tolvaro
