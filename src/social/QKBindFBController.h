#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The popup that asks the player to connect the social network, with the bind reward of the
// configuration. Connecting signs in and restarts the client; when the binding completes
// without a restart, the pending bind reward is fetched and shown. A failed sign-in leaves the
// popup open. Argument: 0 close callback.
class QKBindFBController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKBindFBController";

    Handle<Text> coinLabel, spinLabel;
    std::function<void()> closeCallback;

    static QKBindFBController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void bindFacebook();
    void onClose() { Close(); }

  protected:
    void OnDestroy() override;

  private:
    void FetchBindReward();
    bool _binding = false;
};

}  // namespace tolvaro
