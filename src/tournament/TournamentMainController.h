#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Timer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/ActivityRankInfo.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class TournamentMainController;
class TournamentProgressController;

// One row of a standings board (and the board's pinned own row): place, medal for places 1 to
// 3, picture, name, points and the reward of the place, right-aligned in three slots. Template
// "/TournamentMainCell": "RankLabel", "RankSprite", "Avatar", "Name", "Count", "Bg", "SelfBg",
// "Rewards" with "Reward1" to "Reward3" (an Image each, with a "Label" Text and a Button).
class TournamentMainCellController : public Component {
  public:
    static constexpr std::string_view ClassName = "TournamentMainCellController";
    static constexpr int32_t kSlots = 3;

    Handle<Text> nameLabel, countLabel, rankLabel;
    Handle<Image> avatarImage, rankSprite;
    Handle<Node> rewardNode, bgCell, selfBgCell;
    std::array<Handle<Image>, kSlots> rewardImages;
    std::array<Handle<Text>, kSlots> rewardLabels;
    int32_t idx = -1;
    bool isSelf = false;

    // A row made from the template at `path`, under `parent`; null for an empty path or a
    // template that is not there.
    static TournamentMainCellController* createTournamentCell(const std::string& path,
                                                              Node& parent);
    // A row bound to `node` (a list cell made from the row template).
    static TournamentMainCellController& Attach(Node& node);

    void setDataSource(const std::vector<ActivityRankInfo>* infos, int32_t activityId,
                       TournamentMainController* board);
    void ScrollCellIndex(int32_t index);
    // The item reward slot `slot` shows; none for an empty slot.
    std::optional<Item> slotItem(int32_t slot) const;
    void showRewardTip(int32_t slot);

  private:
    void bind();
    const std::vector<Item>* rowReward() const;

    const std::vector<ActivityRankInfo>* _infos = nullptr;
    int32_t _activityId = 0;
    Handle<TournamentMainController> _board;
    bool _bound = false;
};

// The standings board while the tournament runs: time left, claimed sections, the large
// progress bar and a row per player, the own entry also pinned at the bottom while the list's
// own row is out of view below. In first-in-rank mode the bar plays its animation and the
// information and close buttons do nothing until it clears `animFlag`. The callback runs once,
// when the board goes. Template "/TournamentMainPopup": "RankView" (a ScrollList), "SelfInfo",
// "TipLabel", "TimeLabel", "CollectLabel", "ProgressNode", "InfoButton", "CloseButton".
class TournamentMainController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "TournamentMainController";
    using Callback = std::function<void()>;

    Handle<ScrollList> rankView;
    Handle<Node> selfInfo;
    Handle<Text> tipLabel, timeLabel, collectLabel;
    Handle<Node> progressNode;
    Handle<Button> btnInfo;
    std::vector<ActivityRankInfo> rankList;
    int32_t activityId = 0;
    bool animFlag = false;
    std::optional<int32_t> selfIndex;
    Handle<TournamentMainCellController> selfCellController;
    Handle<Node> selfItem;
    int32_t curRank = 0;
    Handle<TournamentProgressController> progressController;
    bool reOpenFlag = false;

    // Null for an empty path or a template that is not there.
    static TournamentMainController* createAndPopup(const std::string& path,
                                                    std::vector<ActivityRankInfo> rankList,
                                                    int32_t activityId, bool animFlag,
                                                    Callback closeCallback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void DestroySelf() override;
    void onClickInfo();
    void onClose();
    void resetAnimFlag() { animFlag = false; }
    void reOpen(Callback callback);
    void updateSelfItem();
    bool pinnedShown() const;
    // The list scrolled to `offset` pixels, as a drag would.
    void scrollTo(float offset);
    void refreshTime();

  protected:
    void Update() override;
    void OnDestroy() override;
    // Fills the list and the pinned row (both boards).
    void fillList();
    void runCloseCallback();
    virtual bool hasProgress() const { return true; }

    Callback closeCallback;

  private:
    void refreshCollect();

    TimerHandle _timer;
    Callback _reOpenCallback;
    float _lastOffset = -1;
    bool _firstShown = false;
    bool _destroyed = false;
};

// The final standings when the tournament is over, before the final reward: the list and the
// pinned own row only; closing it at any time goes on to the reward. It is not counted among
// the open popups. Template "/TournamentEndPopup": "RankView", "SelfInfo", "TipLabel",
// "ButtonLabel", "CloseButton".
class TournamentEndController : public TournamentMainController {
  public:
    static constexpr std::string_view ClassName = "TournamentEndController";

    static TournamentEndController* createAndPopup(const std::string& path,
                                                   std::vector<ActivityRankInfo> rankList,
                                                   int32_t activityId, Callback closeCallback);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;

  protected:
    bool hasProgress() const override { return false; }
};

}  // namespace tolvaro
