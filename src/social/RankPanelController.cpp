/*
 * Builds three tabs with one scroll list each and fills a list when its board arrives from
 * LeaderboardManager. Boards are kept in rankDic by kind, and cells hold no data of their own:
 * they look their place up by kind and row whenever they are bound or tapped. init() must run
 * before the panel is entered, since it creates the lists and resets the flags. refreshTab() then
 * decides between showing a built list and asking for its board, and OnBoard() stores the answer
 * before it binds the rows.
 */
#include "social/RankPanelController.h"

#include "core/LogManager.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "profile/HProfileManager.h"
#include "social/AvatarAndNameHelper.h"
#include "social/IslandVisit.h"
#include "social/LeaderboardManager.h"
#include "social/QKInviteController.h"
#include "social/SocialWidgets.h"
#include "ui/Hud.h"
#include "ui/PanelEnum.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
// Same order as Kinds(), because one index picks both the caption and the board.
constexpr const char* kTabNames[3] = {"Friends", "Country", "Global"};
}  // namespace

// ---- one place -------------------------------------------------------------------------------

void QKLeaderboardCellController::setDataSource(RankPanelController* panel,
                                                const std::string& rankType) {
    // Must be set before the first bind, since a cell without a panel finds no place and leaves
    // its widgets untouched.
    _panel = panel;
    _rankType = rankType;
}

void QKLeaderboardCellController::ScrollCellIndex(int idx) {
    // Stored even when no place is found, so that a later tap looks up the row bound last.
    _idx = idx;
    RankPanelController* panel = _panel.Get();
    const RankInfo* place = panel ? panel->getRankInfo(_rankType, idx) : nullptr;
    if (!place)
        return;
    // Ranks count from zero: rank 0 shows "1" and takes the sprite "rank_1", rank 2 shows "3" and
    // takes "rank_3", and rank 3 has no medal.
    if (Text* t = rankLabel.Get())
        t->text = std::to_string(place->rank + 1);
    // The same cell is bound again for other places, so what an earlier place switched on is put
    // back first.
    social::Show(rankSprite, false);
    social::Show(selfBgCell, false);
    social::Show(bgCell, true);
    if (place->rank >= 0 && place->rank <= 2 && !place->showInvite)
        social::SetSprite(rankSprite, "rank_" + std::to_string(place->rank + 1));
    // A place without a player is drawn as an invitation too, even when showInvite is not set;
    // onClick() uses the same test, so look and action agree.
    if (place->showInvite || !place->player) {
        social::Show(inviteButton, true);
        social::Show(starNode, false);
        if (Text* t = spinLabel.Get()) {
            if (auto count = social::InviteRewardCount())
                t->text = "+" + std::to_string(*count);
        }
        if (Text* t = nameLabel.Get())
            t->text.clear();
        return;
    }
    const HPlayer& player = *place->player;
    social::Show(inviteButton, false);
    social::Show(starNode, true);
    if (Text* t = nameLabel.Get())
        t->text = social::DisplayName(player.name);
    if (Text* t = starLabel.Get())
        t->text = std::to_string(player.stars);
    // The player's own row swaps the plain background for the highlighted one.
    if (player._id == HProfileManager::Instance().UserId()) {
        social::Show(selfBgCell, true);
        social::Show(bgCell, false);
    }
    social::ShowAvatar(avatarImage, avatarFront, player);
}

void QKLeaderboardCellController::onClick() {
    RankPanelController* panel = _panel.Get();
    const RankInfo* place = panel ? panel->getRankInfo(_rankType, _idx) : nullptr;
    // onceFlag is set while island data is being fetched, so further taps on this cell do nothing
    // until the answer comes.
    if (onceFlag || !place)
        return;
    if (place->showInvite || !place->player) {
        QKInviteController::createAndPopup("leaderboard", nullptr);
        return;
    }
    if (place->player->_id == HProfileManager::Instance().UserId()) {
        if (Hud* hud = Hud::Current())
            hud->onClickBottomButton(static_cast<int>(PanelEnum::Island));
        return;
    }
    onceFlag = true;
    // Copied because the place points into rankDic, and a new board may replace that entry before
    // the answer arrives.
    const std::string id = place->player->_id;
    // The handle lets the answer tell whether the cell still exists; the visit itself goes ahead
    // without the cell.
    Handle<QKLeaderboardCellController> self(this);
    LeaderboardManager::Instance().getPlayerIslandData(
        id, [self, id](const std::optional<TargetInfo>& target) {
            // Cleared before the target is checked, so that a failed fetch leaves the cell ready
            // for another tap.
            if (self)
                self->onceFlag = false;
            if (!target)
                return;
            social::SwitchToVisit(*target, nullptr);
            LogManager::logFriendVisit(id);
        });
}

// ---- the panel -------------------------------------------------------------------------------

const std::array<std::string, 3>& RankPanelController::Kinds() {
    // The position in this array is the tab index used by tabButtons, tabLabels, tableViews,
    // createdList and needFetchNewRank. The strings are also the keys of rankDic and the type sent
    // to LeaderboardManager, so reordering here means reordering kTabNames as well.
    static const std::array<std::string, 3> kinds = {LeaderboardManager::frinedType,
                                                     LeaderboardManager::counrtyType,
                                                     LeaderboardManager::globalType};
    return kinds;
}

void RankPanelController::init() {
    rankDic.clear();
    rankType = Kinds()[0];
    createdList = {};
    needFetchNewRank = {};
    isNetWorking = false;
    isOpen = true;
    Node& tabs = Node::Create("Tabs", &node());
    for (int i = 0; i < 3; ++i) {
        Node& tab = Node::Create(kTabNames[i], &tabs);
        // Centres the three tabs: indexes 0, 1 and 2 land at x = -200, 0 and 200, and a width of
        // 190 leaves a gap of 10.
        tab.transform().position = {static_cast<float>(i - 1) * 200, 480, 0};
        tab.transform().size = {190, 70};
        tabButtons[i] = &tab.AddComponent<Image>();
        auto& button = tab.AddComponent<Button>();
        const std::string kind = Kinds()[i];
        BindClick(button, this,
                  [kind](RankPanelController& owner) { owner.refreshTabClick(kind); });
        Node& label = Node::Create("Label", &tab);
        label.transform().size = {180, 60};
        tabLabels[i] = &label.AddComponent<Text>();
        tabLabels[i]->text = kTabNames[i];
        Node& list = Node::Create("List" + std::string(kTabNames[i]), &node());
        list.transform().position = {0, -60, 0};
        list.transform().size = {600, 900};
        auto& scroll = list.AddComponent<ScrollList>();
        scroll.cellHeight = kCellHeight;
        // Each list remembers its own tab index, which ties its cells to one board for good.
        scroll.createCell = [this, i](Node& parent) -> Node& { return MakeCell(parent, i); };
        scroll.onBindCell = [](int row, Node& cell) {
            if (auto* c = cell.GetComponent<QKLeaderboardCellController>())
                c->ScrollCellIndex(row);
        };
        tableViews[i] = &scroll;
    }
}

Node& RankPanelController::MakeCell(Node& parent, int tab) {
    Node& cell = Node::Create("RankCell", &parent);
    cell.transform().size = {600, kCellHeight};
    auto& c = cell.AddComponent<QKLeaderboardCellController>();
    auto child = [&cell](const char* name, Vector2 size) -> Node& {
        Node& n = Node::Create(name, &cell);
        n.transform().size = size;
        return n;
    };
    c.bgCell = &child("Bg", {600, kCellHeight}).AddComponent<Image>();
    c.selfBgCell = &child("SelfBg", {600, kCellHeight}).AddComponent<Image>();
    c.rankSprite = &child("Medal", {60, 60}).AddComponent<Image>();
    c.rankLabel = &child("Rank", {60, 40}).AddComponent<Text>();
    c.avatarImage = &child("Avatar", {80, 80}).AddComponent<Image>();
    c.avatarFront = &child("Frame", {90, 90}).AddComponent<Image>();
    c.nameLabel = &child("Name", {260, 40}).AddComponent<Text>();
    Node& stars = child("Stars", {120, 40});
    c.starNode = &stars;
    Node& starText = Node::Create("Label", &stars);
    c.starLabel = &starText.AddComponent<Text>();
    Node& invite = child("Invite", {160, 70});
    c.inviteButton = &invite;
    invite.AddComponent<Image>();
    Node& spin = Node::Create("Spins", &invite);
    c.spinLabel = &spin.AddComponent<Text>();
    auto& press = cell.AddComponent<Button>();
    BindClick(press, &c, &QKLeaderboardCellController::onClick);
    // The invite button shares the cell's handler, which works out from the place whether to
    // invite, open the build panel or visit.
    BindClick(invite.AddComponent<Button>(), &c, &QKLeaderboardCellController::onClick);
    c.setDataSource(this, Kinds()[tab]);
    return cell;
}

void RankPanelController::onPreEnter() {
    // Only marks the friends board as stale; refreshTab() works on the selected tab. If the panel
    // is entered again with the global tab selected, the friends board is fetched once its tab is
    // tapped.
    needFetchNewRank[0] = true;
    refreshTab();
}

void RankPanelController::enableScrollView() {
    for (auto& list : tableViews)
        if (list)
            list->SetEnabled(true);
}

void RankPanelController::disableScrollView() {
    for (auto& list : tableViews)
        if (list)
            list->SetEnabled(false);
}

void RankPanelController::refreshTab() {
    // Falls back to the first tab when rankType matches none of the kinds.
    int tab = 0;
    for (int i = 0; i < 3; ++i)
        if (Kinds()[i] == rankType)
            tab = i;
    for (int i = 0; i < 3; ++i) {
        if (tableViews[i])
            tableViews[i]->node().SetActive(i == tab);
        social::SetSprite(tabButtons[i], i == tab ? kTabSelect : kTabUnselect);
    }
    // A list that was built and is not marked stale is simply shown again, without a request.
    if (createdList[tab] && !needFetchNewRank[tab])
        return;
    isNetWorking = true;
    LeaderboardManager::Instance().getLeaderboardByType(
        rankType, [this, tab, alive = std::weak_ptr<int>(_alive)](
                      const std::optional<std::vector<RankInfo>>& board) {
            if (alive.expired())
                return;
            // Reset before the board is checked, as otherwise a failed fetch would keep
            // refreshTabClick() blocked. The failure leaves createdList and needFetchNewRank as
            // they were, so the next refreshTab() of this tab asks again.
            isNetWorking = false;
            if (!board || !isOpen)
                return;
            OnBoard(tab, *board);
        });
}

void RankPanelController::OnBoard(int tab, const std::vector<RankInfo>& board) {
    // Has to come before SetCount(), because cells bound from there on read their places out of
    // rankDic.
    rankDic[Kinds()[tab]] = board;
    if (ScrollList* list = tableViews[tab].Get()) {
        list->SetCount(static_cast<int>(board.size()));
        list->ScrollTo(0);
        // Binds every row that has a cell again, so cells left from an earlier board show the new
        // places; rows without a cell are skipped.
        for (int row = 0; row < static_cast<int>(board.size()); ++row)
            if (Node* cell = list->CellForRow(row))
                if (auto* c = cell->GetComponent<QKLeaderboardCellController>())
                    c->ScrollCellIndex(row);
    }
    createdList[tab] = true;
    needFetchNewRank[tab] = false;
}

void RankPanelController::refreshTabClick(const std::string& kind) {
    // While a board is on its way no other tab can be selected, and tapping the selected tab does
    // nothing.
    if (isNetWorking || kind == rankType)
        return;
    rankType = kind;
    refreshTab();
}

// The pointer reaches into rankDic and is valid only until OnBoard() replaces that board, so use
// it at once and don't keep it. An unknown kind or a row outside the board gives null.
const RankInfo* RankPanelController::getRankInfo(const std::string& kind, int index) const {
    auto it = rankDic.find(kind);
    if (it == rankDic.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return nullptr;
    return &it->second[static_cast<size_t>(index)];
}

size_t RankPanelController::PlaceCount(const std::string& kind) const {
    auto it = rankDic.find(kind);
    return it == rankDic.end() ? 0 : it->second.size();
}

void RankPanelController::OnDestroy() {
    // From here on a board that still arrives is dropped, even if the panel object has not been
    // destroyed yet.
    isOpen = false;
    NodePanel::OnDestroy();
}

}  // namespace tolvaro
