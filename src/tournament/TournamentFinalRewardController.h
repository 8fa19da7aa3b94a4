#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// What both final-reward popups of the tournament share: the rank reward's claim, asked of the
// tournament (once at a time), which marks the record claimed. A granted claim presents and
// credits the reply's goods and closes; a refused one closes with the reward still unclaimed;
// a time-out or a lost connection lets the player tap again (a tap while the timed-out claim
// may still be answered does nothing; once it was granted the popup only closes). The
// completion runs once, when the popup goes. Template: "Rewards" (the reward row), "CollectButton"
// (with "Label"), "EndText".
class TournamentRankRewardPopup : public UIPopupBase {
  public:
    using Callback = std::function<void()>;

    Handle<Node> rewardNode;
    Handle<Text> buttonLabel;
    Handle<Text> endTxtLabel;
    int32_t activityId = 0;
    bool clickFlag = false;
    bool onceFlag = false;
    bool isError = false;
    std::vector<Item> shownItems;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClickCollect();
    bool claimInFlight() const;

  protected:
    void OnDestroy() override;
    // Fills the popup for the event; false when there is nothing to show.
    virtual bool refreshUI() = 0;
    void showItems(const std::vector<Item>& items, float scale);

  private:
    // Whether the popup presents a grant (it does whenever it is still there to).
    bool onClaimAnswer(const StateRequest::Result& result);
    void runCloseCallback();

    Callback closeCallback;
    bool _destroyed = false;
};

// The rank reward of a ranked player: avatar, place, title and the reward of the place's row.
// Template adds "Avatar" (an Image), "RankLabel", "TopSprite", "RankSprite", "WonLabel".
class TournamentFinalRewardController : public TournamentRankRewardPopup {
  public:
    static constexpr std::string_view ClassName = "TournamentFinalRewardController";

    Handle<Image> avatar;
    Handle<Text> rankLabel;
    Handle<Image> topSprite;
    Handle<Image> rankSprite;
    Handle<Text> wonLabel;

    static TournamentFinalRewardController* createAndPopup(const std::string& path,
                                                           int32_t activityId, Callback callback);
    void Init(const Args& args) override;

  protected:
    bool refreshUI() override;
};

// The normal reward of a player past the rank rows (or not placed at all). A tournament
// without a normal-reward tier still shows it, with an empty row, so that the claim is made and
// the server settles the reward. Template adds "Title", "Content".
class TournamentCommonFinalNormalController : public TournamentRankRewardPopup {
  public:
    static constexpr std::string_view ClassName = "TournamentCommonFinalNormalController";

    Handle<Text> titleLabel;
    Handle<Text> contentLabel;

    static TournamentCommonFinalNormalController* createAndPopup(int32_t activityId,
                                                                 Callback callback);
    void Init(const Args& args) override;

  protected:
    bool refreshUI() override;
};

}  // namespace tolvaro
