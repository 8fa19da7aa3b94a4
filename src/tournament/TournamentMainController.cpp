/*
 * Shows the tournament's standings as a scrolling list, with a second copy of the player's own row
 * pinned beside it, and reuses that list for the board shown at the end. fillList() creates the
 * pinned row first and then the list, whose cells read the board's rankList through a pointer.
 * Each bound cell reports back to the board through curRank and selfItem, and updateSelfItem()
 * uses these to decide whether the pinned row is needed. On the running board animFlag locks the
 * buttons while the progress bar plays, and ShowOver() drives that sequence.
 */
#include "tournament/TournamentMainController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "profile/HProfileManager.h"
#include "social/AvatarNameController.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentProgressController.h"
#include "ui/AudioManager.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentMainController";
constexpr Color kNameColour{130 / 255.0f, 41 / 255.0f, 13 / 255.0f, 1};
constexpr Color kOwnNameColour{46 / 255.0f, 96 / 255.0f, 40 / 255.0f, 1};

TournamentActivity* Find(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(id));
}

std::string OwnId() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().UserId() : std::string();
}

// Without a known own id no row is the player's; otherwise an entry with an empty id would match.
bool IsOwn(const ActivityRankInfo& info) {
    const std::string own = OwnId();
    return !own.empty() && info.player && info.player->_id == own;
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------

TournamentMainCellController* TournamentMainCellController::createTournamentCell(
    const std::string& path, Node& parent) {
    if (path.empty())
        return nullptr;
    ResLoader res = ResManager::Instance().LoadUI(path);
    if (!res.PrefabObj) {
        Log::Error(kTag, "createTournamentCell(): no row template at " + path);
        return nullptr;
    }
    return &Attach(ScreenTemplate::Instantiate(*res.PrefabObj, &parent));
}

// Can be called repeatedly on the same node: the first call adds and binds the component, later
// ones return it. The list relies on this, attaching when a cell is created and again at each
// binding.
TournamentMainCellController& TournamentMainCellController::Attach(Node& node) {
    if (auto* own = node.GetComponent<TournamentMainCellController>())
        return *own;
    auto& cell = node.AddComponent<TournamentMainCellController>();
    cell.bind();
    return cell;
}

void TournamentMainCellController::bind() {
    if (_bound)
        return;
    _bound = true;
    NodeBinder b(node(), "TournamentMainCell");
    nameLabel = b.Get<Text>("Name");
    countLabel = b.Get<Text>("Count");
    rankLabel = b.Get<Text>("RankLabel");
    avatarImage = b.Get<Image>("Avatar");
    rankSprite = b.Get<Image>("RankSprite");
    rewardNode = b.Find("Rewards");
    bgCell = b.Find("Bg");
    selfBgCell = b.Find("SelfBg");
    for (int32_t k = 0; k < kSlots; ++k) {
        // Template slots are numbered from one, so k = 0 binds "Rewards/Reward1". The click
        // handler keeps k, not an item, because the row's content changes as the list reuses it.
        const std::string slot = "Rewards/Reward" + std::to_string(k + 1);
        rewardImages[static_cast<size_t>(k)] = b.Get<Image>(slot);
        rewardLabels[static_cast<size_t>(k)] = b.Get<Text>(slot + "/Label");
        if (Image* image = rewardImages[static_cast<size_t>(k)].Get())
            if (Button* button = image->node().GetComponent<Button>()) {
                BindClick(button, this,
                          [k](TournamentMainCellController& owner) { owner.showRewardTip(k); });
            }
    }
}

// The list is borrowed, not copied: the cell indexes into the board's own vector, which must stay
// in place while the cell is in use. Until a list is set, ScrollCellIndex() and rowReward() do
// nothing.
void TournamentMainCellController::setDataSource(const std::vector<ActivityRankInfo>* infos,
                                                 int32_t activityId,
                                                 TournamentMainController* board) {
    _infos = infos;
    _activityId = activityId;
    _board = board;
}

// The reward row is chosen by the entry's rank, not by its position in the list. Null covers a
// missing list, an index out of range, a vanished event and whatever rowOf() has no row for. The
// result points into the event's data, so it is fetched anew on each use and not kept.
const std::vector<Item>* TournamentMainCellController::rowReward() const {
    if (!_infos || idx < 0 || idx >= static_cast<int32_t>(_infos->size()))
        return nullptr;
    const TournamentActivity* event = Find(_activityId);
    return event ? event->rankRewards().rowOf((*_infos)[static_cast<size_t>(idx)].rank) : nullptr;
}

std::optional<Item> TournamentMainCellController::slotItem(int32_t slot) const {
    const std::vector<Item>* row = rowReward();
    if (!row || slot < 0 || slot >= kSlots)
        return std::nullopt;
    const auto n = static_cast<int32_t>(row->size());
    // Right-aligned: the last item stands in the last slot; a row of more than three shows
    // its last three.
    const int32_t item = slot + n - kSlots;
    if (item < 0 || item >= n)
        return std::nullopt;
    return (*row)[static_cast<size_t>(item)];
}

// Fills the cell for one entry, both for list rows and for the pinned row. Cells are reused, so
// backgrounds, medal and reward slots are switched off as well as on; otherwise they would keep
// the state of the previous entry. An index out of range leaves the cell as it was.
void TournamentMainCellController::ScrollCellIndex(int32_t index) {
    if (!_infos || index < 0 || index >= static_cast<int32_t>(_infos->size()))
        return;
    idx = index;
    const ActivityRankInfo& info = (*_infos)[static_cast<size_t>(index)];
    const int32_t place = info.rank + 1;
    if (Text* label = rankLabel.Get())
        label->text = std::to_string(place);
    const TournamentActivity* event = Find(_activityId);
    if (Image* medal = rankSprite.Get()) {
        const bool top3 = place >= 1 && place <= 3;
        medal->node().SetActive(top3);
        if (top3 && event)
            medal->sprite = event->getSpriteByName("rankIcon" + std::to_string(place)).value_or("");
    }
    isSelf = IsOwn(info);
    if (Node* bg = bgCell.Get())
        bg->SetActive(!isSelf);
    if (Node* own = selfBgCell.Get())
        own->SetActive(isSelf);
    if (Text* name = nameLabel.Get()) {
        name->text = info.player ? info.player->name : std::string();
        name->color = isSelf ? kOwnNameColour : kNameColour;
    }
    // curRank holds the index bound last, which updateSelfItem() compares with the player's. A
    // cell that showed the player and now shows someone else withdraws itself from selfItem, so
    // the board does not measure a row that has moved on to another entry.
    if (TournamentMainController* board = _board.Get()) {
        board->curRank = index;
        if (isSelf)
            board->selfItem = &node();
        else if (board->selfItem.Get() == &node())
            board->selfItem = nullptr;
    }
    if (Text* count = countLabel.Get())
        count->text = std::to_string(info.collectCount);
    const std::vector<Item>* row = rowReward();
    if (Node* rewards = rewardNode.Get())
        rewards->SetActive(row != nullptr);
    for (int32_t k = 0; k < kSlots; ++k) {
        Image* image = rewardImages[static_cast<size_t>(k)].Get();
        Text* label = rewardLabels[static_cast<size_t>(k)].Get();
        const std::optional<Item> item = slotItem(k);
        if (image)
            image->node().SetActive(item.has_value());
        if (label)
            label->node().SetActive(item.has_value());
        if (item)
            ActivityBase::showRewardSmallIcon(*item, image, label);
    }
    if (Image* picture = avatarImage.Get()) {
        if (info.player) {
            // A reused cell already has the avatar component, so it is looked up before one is
            // added. The name is passed empty because the row writes it into its own label.
            auto& shown = picture->node().GetComponent<AvatarNameController>()
                              ? *picture->node().GetComponent<AvatarNameController>()
                              : picture->node().AddComponent<AvatarNameController>();
            shown.avatarImage = picture;
            shown.Init(info.player->fbId, info.player->avatarId, std::string());
        }
    }
}

// Only wild cards and boxes have a tip; taps on other items are ignored. slotItem() has already
// rejected slots out of range, so the array access below needs no test of its own.
void TournamentMainCellController::showRewardTip(int32_t slot) {
    const std::optional<Item> item = slotItem(slot);
    if (!item || (item->itemType != ItemType::WildCard && item->itemType != ItemType::Box))
        return;
    const Image* image = rewardImages[static_cast<size_t>(slot)].Get();
    const Vector3 at = image ? WorldPosition(image->node()) : WorldPosition(node());
    QKRewardTipController::createAndPopup({*item}, {at.x, at.y, at.z}, 0.3f);
}

// ---- ranking board -------------------------------------------------------------------------

TournamentMainController* TournamentMainController::createAndPopup(
    const std::string& path, std::vector<ActivityRankInfo> rankList, int32_t activityId,
    bool animFlag, Callback closeCallback) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    // Open() reads these by position: standings, event id, animation flag, completion. A new
    // argument has to go at the end, or the indexes there and in the end board change with it.
    return UIManager::Instance().OpenPopup<TournamentMainController>(
        Args{std::move(rankList), activityId, animFlag, std::move(closeCallback)});
}

void TournamentMainController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder b(node(), loader().PrefabName);
    rankView = b.Get<ScrollList>("RankView");
    selfInfo = b.Find("SelfInfo");
    tipLabel = b.Get<Text>("TipLabel");
    BindClick(b.Get<Button>("CloseButton"), this, &TournamentMainController::onClose);
    // A board without progress stops here, leaving the time, collect and info handles empty.
    // refreshTime() and refreshCollect() skip an empty label, so they can still be called.
    if (!hasProgress())
        return;
    timeLabel = b.Get<Text>("TimeLabel");
    collectLabel = b.Get<Text>("CollectLabel");
    progressNode = b.Find("ProgressNode");
    btnInfo = b.Get<Button>("InfoButton");
    BindClick(btnInfo, this, &TournamentMainController::onClickInfo);
}

void TournamentMainController::Open(const Args& args) {
    rankList =
        ArgAt<std::vector<ActivityRankInfo>>(args, 0).value_or(std::vector<ActivityRankInfo>{});
    activityId = ArgAt<int32_t>(args, 1).value_or(0);
    animFlag = ArgAt<bool>(args, 2).value_or(false);
    closeCallback = ArgAt<Callback>(args, 3).value_or(nullptr);
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::L("event_gift_collected");
    TournamentActivity* event = Find(activityId);
    // The popup is opened before it is closed, and closeCallback is already stored, so the
    // caller's completion is not lost when the event has gone.
    if (!event) {
        UIPopupBase::Open(args);
        Close();
        return;
    }
    fillList();
    _timer = Timer::Repeat(1, [self = Handle<TournamentMainController>(this)] {
        if (self)
            self->refreshTime();
    });
    refreshTime();
    refreshCollect();
    if (auto* bar =
            dynamic_cast<TournamentProgressController*>(event->createTournamentProgress(true))) {
        progressController = bar;
        // The bar is moved under its place before position and scale are reset, since both are
        // relative to the parent.
        if (Node* place = progressNode.Get())
            bar->node().SetParent(place);
        bar->node().transform().position = {0, 0, 0};
        bar->node().transform().scale = {1, 1, 1};
        bar->setActivityId(activityId, this);
        // With an animation to come the bar is put back first; ShowOver() starts the movement once
        // the board is up.
        if (animFlag)
            bar->resetProgress();
    }
    UIPopupBase::Open(args);
}

void TournamentMainController::fillList() {
    selfItem = nullptr;
    selfIndex.reset();
    TournamentActivity* event = Find(activityId);
    const std::string cellPath = event ? event->getCellPrefabPath() : std::string();
    // The pinned row is bound before the list, and binding it makes it the selfItem. If the
    // player's own list row is bound afterwards it takes that over, so the board then compares the
    // real row's position.
    if (Node* place = selfInfo.Get())
        if (TournamentMainCellController* pinned =
                TournamentMainCellController::createTournamentCell(cellPath, *place)) {
            selfCellController = pinned;
            pinned->node().transform().position = {0, 0, 0};
            pinned->setDataSource(&rankList, activityId, this);
        }
    for (size_t i = 0; i < rankList.size(); ++i)
        if (IsOwn(rankList[i])) {
            selfIndex = static_cast<int32_t>(i);
            break;
        }
    if (selfIndex)
        if (TournamentMainCellController* pinned = selfCellController.Get())
            pinned->ScrollCellIndex(*selfIndex);
    if (ScrollList* list = rankView.Get()) {
        ResLoader res = ResManager::Instance().LoadUI(cellPath);
        TemplatePtr row = res.PrefabObj;
        Handle<TournamentMainController> self(this);
        // The list may ask for cells later, so the board is reached through a handle. If the
        // template failed to load, a bare node is created, because the list needs a node back in
        // any case.
        list->createCell = [row, self](Node& parent) -> Node& {
            Node& cell =
                row ? ScreenTemplate::Instantiate(*row, &parent) : Node::Create("Row", &parent);
            TournamentMainCellController& c = TournamentMainCellController::Attach(cell);
            if (TournamentMainController* board = self.Get())
                c.setDataSource(&board->rankList, board->activityId, board);
            return cell;
        };
        list->onBindCell = [](int row, Node& cell) {
            TournamentMainCellController::Attach(cell).ScrollCellIndex(row);
        };
        // The callbacks are set before the count, so that they are in place when the list starts
        // to create and bind rows. The offset is then noted, so Update() stays idle until the list
        // really moves.
        list->SetCount(static_cast<int>(rankList.size()));
        list->ScrollTo(0);
        _lastOffset = list->offset();
    }
    updateSelfItem();
}

// Decides whether the pinned copy shows. A player who is not in the standings has none. If the own
// row is active, the copy shows while that row lies at or below the pinned place. Otherwise the
// indexes decide: own index 20 with row 12 bound last shows it, own index 2 with row 9 bound last
// hides it.
void TournamentMainController::updateSelfItem() {
    TournamentMainCellController* pinned = selfCellController.Get();
    if (!pinned)
        return;
    if (!selfIndex) {
        pinned->node().SetActive(false);
        return;
    }
    bool show = false;
    Node* own = selfItem.Get();
    if (own && own->parent() && own->activeInHierarchy()) {
        const Node* place = selfInfo.Get();
        show = !place || WorldPosition(*own).y <= WorldPosition(*place).y;
    } else {
        show = *selfIndex >= curRank;
    }
    pinned->node().SetActive(show);
}

bool TournamentMainController::pinnedShown() const {
    const TournamentMainCellController* pinned = selfCellController.Get();
    return pinned && pinned->node().activeSelf();
}

void TournamentMainController::scrollTo(float offset) {
    if (ScrollList* list = rankView.Get())
        list->ScrollTo(offset);
    // Called directly so that the pinned row follows the jump at once instead of on the next
    // update.
    Update();
}

void TournamentMainController::Update() {
    const ScrollList* list = rankView.Get();
    if (!list || list->offset() == _lastOffset)
        return;
    _lastOffset = list->offset();
    updateSelfItem();
}

void TournamentMainController::refreshTime() {
    Text* label = timeLabel.Get();
    const TournamentActivity* event = Find(activityId);
    if (label && event)
        label->text = LocaleManager::LFormat("event_time_left", event->getLeftTimeInStr());
}

void TournamentMainController::refreshCollect() {
    Text* label = collectLabel.Get();
    const TournamentActivity* event = Find(activityId);
    // With sectionIndex() at 3 and ten collect items the label reads "3/10".
    if (label && event)
        label->text = std::to_string(event->sectionIndex()) + "/" +
                      std::to_string(event->getCollectItems().size());
}

void TournamentMainController::onClickInfo() {
    if (animFlag)
        return;
    if (TournamentActivity* event = Find(activityId))
        event->showDescription(btnInfo ? WorldPosition(btnInfo->node()) : Vector3{});
}

void TournamentMainController::onClose() {
    // While the progress animation runs the board cannot be closed by its button, so the steps
    // waiting on it are not cut short.
    if (animFlag)
        return;
    Close();
}

// Does something of its own only while animFlag is up. The first showing starts the bar's
// animation, or releases the lock through resetAnimFlag() when there is no bar, since the buttons
// would otherwise stay dead. A later showing after reOpen() runs the callback left there.
void TournamentMainController::ShowOver() {
    UIPopupBase::ShowOver();
    if (!animFlag)
        return;
    if (!_firstShown) {
        _firstShown = true;
        if (TournamentProgressController* bar = progressController.Get())
            bar->showFirstProgressAnim();
        else
            resetAnimFlag();
        return;
    }
    if (reOpenFlag) {
        reOpenFlag = false;
        // The flag is lowered and the callback moved out before it runs, so it may call reOpen()
        // again without its new callback being wiped.
        if (Callback next = std::exchange(_reOpenCallback, nullptr))
            next();
    }
}

void TournamentMainController::reOpen(Callback callback) {
    // Callback and flag are set first because, without an animator, ShowOver() is called directly
    // below and reads both.
    _reOpenCallback = std::move(callback);
    reOpenFlag = true;
    AudioManager::Instance().playSound("popup");
    ShowMask();
    if (Find(activityId) && Find(activityId)->isOpen())
        refreshCollect();
    if (popupAnimator)
        popupAnimator->SetTrigger("open");
    else
        ShowOver();
}

void TournamentMainController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

void TournamentMainController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

// Runs once, whichever of DestroySelf() and OnDestroy() comes first. The timer and the progress
// bar are ended before the completion, so the caller's next step starts with both already stopped.
void TournamentMainController::runCloseCallback() {
    if (_destroyed)
        return;
    _destroyed = true;
    _timer.Cancel();
    if (TournamentProgressController* bar = progressController.Get())
        bar->Close();
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb();
}

// ---- end board -----------------------------------------------------------------------------

TournamentEndController* TournamentEndController::createAndPopup(
    const std::string& path, std::vector<ActivityRankInfo> rankList, int32_t activityId,
    Callback closeCallback) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    // The false fills the animation flag's place, which keeps the completion at index 3 as on the
    // running board.
    return UIManager::Instance().OpenPopup<TournamentEndController>(
        Args{std::move(rankList), activityId, false, std::move(closeCallback)});
}

void TournamentEndController::Init(const Args& args) {
    TournamentMainController::Init(args);
    NodeBinder b(node(), loader().PrefabName);
    if (Text* button = b.Get<Text>("ButtonLabel"))
        button->text = LocaleManager::L("common_continue");
}

// Goes straight to the popup base and bypasses the running board's Open(), so no timer and no
// progress bar are created here. With the event gone fillList() gets an empty cell path and simply
// makes no pinned row.
void TournamentEndController::Open(const Args& args) {
    rankList =
        ArgAt<std::vector<ActivityRankInfo>>(args, 0).value_or(std::vector<ActivityRankInfo>{});
    activityId = ArgAt<int32_t>(args, 1).value_or(0);
    animFlag = false;
    closeCallback = ArgAt<Callback>(args, 3).value_or(nullptr);
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::L("event_tournament_end");
    fillList();
    // The final standings lead into the final-reward popup; the queue waits on that one.
    countedAsOpen = false;
    UIPopupBase::Open(args);
}

// Skips the running board's version on purpose of the type: there is no progress animation to
// start and no reopening to finish.
void TournamentEndController::ShowOver() {
    UIPopupBase::ShowOver();
}

}  // namespace tolvaro
