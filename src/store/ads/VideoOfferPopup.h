#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "model/Item.h"
#include "store/ads/AdSlot.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Text;

// An offer of one rewarded video when the player runs short, opened by a check queue. Watch
// shows the video; a paid video opens the reward popup, which takes over the continuation, so
// the continuation runs once whatever happens: when the reward popup closes, or when this
// popup closes without a paid video (closed, no video ready, the video failed or was left).
// Arguments: 0 the slot (RewardAdType), 1 continuation. Template parts: "Content",
// "WatchButton", "CloseButton".
class VideoOfferPopup : public UIPopupBase {
  public:
    Handle<Text> contentLabel;
    std::function<void()> closeCallback;
    RewardAdType adType = RewardAdType::SLOT_SCENE;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClick();
    void onClose();

  protected:
    // The place name analytics hear with the video.
    virtual const char* PlaceName() const = 0;
    // Fills the texts from one item of the next video's tier.
    virtual void ShowItem(const Item& item) = 0;
    void OnDestroy() override;
};

}  // namespace tolvaro
