#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/RankInfo.h"
#include "ui/NodePanel.h"

namespace tolvaro {

class RankPanelController;

// One place of a board: rank, medal for the first three, the player with avatar, frame and
// stars, or an invitation. Tapping a player visits their island; the own place opens the
// build panel; an invitation opens the invite popup.
class QKLeaderboardCellController : public Component {
  public:
    Handle<Image> bgCell, selfBgCell, rankSprite, avatarImage, avatarFront;
    Handle<Text> nameLabel, starLabel, rankLabel, spinLabel;
    Handle<Node> starNode, inviteButton;

    void setDataSource(RankPanelController* panel, const std::string& rankType);
    void ScrollCellIndex(int idx);
    void onClick();
    int idx() const { return _idx; }
    bool visiting() const { return onceFlag; }

  private:
    Handle<RankPanelController> _panel;
    std::string _rankType;
    int _idx = -1;
    bool onceFlag = false;
};

// The leaderboard panel of the player scene: the friends, country and global boards under
// three tabs. Entering the panel builds the friends board again; the server boards are fetched
// once. Board answers after the panel is gone are dropped.
class RankPanelController : public NodePanel {
  public:
    static constexpr const char* kTabSelect = "rank_tab_select";
    static constexpr const char* kTabUnselect = "rank_tab_unselect";
    static constexpr float kCellHeight = 110;

    std::array<Handle<Image>, 3> tabButtons;
    std::array<Handle<Text>, 3> tabLabels;
    std::array<Handle<ScrollList>, 3> tableViews;
    std::string rankType = "friends";
    std::array<bool, 3> createdList{};
    std::array<bool, 3> needFetchNewRank{};
    bool isNetWorking = false;

    static const std::array<std::string, 3>& Kinds();

    void init();
    void onPreEnter() override;
    void enableScrollView() override;
    void disableScrollView() override;
    void refreshTab();
    void refreshTabClick(const std::string& kind);
    void onTabFriend() { refreshTabClick(Kinds()[0]); }
    void onTabCountry() { refreshTabClick(Kinds()[1]); }
    void onTabGloabl() { refreshTabClick(Kinds()[2]); }
    const RankInfo* getRankInfo(const std::string& kind, int index) const;
    size_t PlaceCount(const std::string& kind) const;

  protected:
    void OnDestroy() override;

  private:
    void OnBoard(int tab, const std::vector<RankInfo>& board);
    Node& MakeCell(Node& parent, int tab);

    std::map<std::string, std::vector<RankInfo>> rankDic;
    bool isOpen = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
