/*
 * Lists friends, the player and pending friend requests, and lets the player visit, remove, accept
 * or refuse them. Open asks for the friend list, OnFriendList merges and orders it into
 * friendsList, and refreshUI binds the rows to it. Rows keep only an index and look their entry up
 * again through Entry on each click, so a change to friendsList must be followed by refreshUI.
 * Answers that come later reach the screen through handles and find people by id, because indices
 * may have shifted by then.
 */
#include "social/QKFriendController.h"

#include <algorithm>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/IslandVisit.h"
#include "social/LeaderboardManager.h"
#include "social/QKInviteController.h"
#include "social/SocialWidgets.h"
#include "ui/Hud.h"
#include "ui/NoticeController.h"
#include "ui/PanelEnum.h"
#include "ui/QKTipsController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKFriendController";

using social::Child;
using social::OnClick;
}  // namespace

// ---- a row -----------------------------------------------------------------------------------

void QKFriendCellController::Bind(QKFriendController* controller, int idx) {
    // Controller and index are stored before the entry check, so a row bound to nothing also fails
    // the lookup in its click handlers and ignores clicks.
    _controller = controller;
    _idx = idx;
    const HPlayer* entry = controller ? controller->Entry(idx) : nullptr;
    if (!entry)
        return;
    const bool self = entry->_id == HProfileManager::Instance().UserId();
    if (Text* t = nameLabel.Get())
        t->text = social::DisplayName(entry->name);
    if (Text* t = starLabel.Get())
        t->text = std::to_string(entry->stars);
    social::Show(selfBgCell, self);
    social::Show(bgCell, !self);
    // The player's own row gets no badge, whatever social type its record carries.
    social::Show(fbIcon, !self && entry->socialType == 0);
    // Requests swap the stars for the accept and refuse buttons. Each node is set both ways, so a
    // row that showed a request before is fully restored when bound to a friend.
    const bool request = entry->socialType == FacebookManager::kSocialRequest;
    social::Show(starNode, !request);
    social::Show(requestNode, request);
    social::Show(bgMask, !request);
    social::ShowAvatar(avatarImage, avatarFront, *entry);
}

void QKFriendCellController::onClick() {
    QKFriendController* controller = _controller.Get();
    const HPlayer* entry = controller ? controller->Entry(_idx) : nullptr;
    if (!entry)
        return;
    // The player's own row leads to the island panel through the bottom bar instead of opening a
    // tip, and closes this screen.
    if (entry->_id == HProfileManager::Instance().UserId()) {
        if (Hud* hud = Hud::Current())
            hud->onClickBottomButton(static_cast<int>(PanelEnum::Island));
        controller->Close();
        return;
    }
    // Requests are answered with their own buttons, and while one tip is open no second one is
    // stacked on it.
    if (entry->socialType == FacebookManager::kSocialRequest || controller->TipOpen())
        return;
    QKFriendInfoTipController::createAndPopup(*entry, controller, node().transform().position);
}

void QKFriendCellController::onAccept() {
    Handle_(FacebookManager::kHandleAccept);
}

void QKFriendCellController::onRefuse() {
    Handle_(FacebookManager::kHandleRefuse);
}

// Shared path of accept and refuse. It checks the social type again, so a row that has already
// turned into a friend sends nothing.
void QKFriendCellController::Handle_(int handleType) {
    QKFriendController* controller = _controller.Get();
    const HPlayer* entry = controller ? controller->Entry(_idx) : nullptr;
    if (!entry || entry->socialType != FacebookManager::kSocialRequest)
        return;
    // Copied because entry points into friendsList, which may be replaced or erased from before
    // the answer arrives.
    const std::string id = entry->_id;
    LogManager::logFriendRequest(
        Time::nowMs(), handleType == FacebookManager::kHandleAccept ? "accept" : "refuse", id);
    Handle<QKFriendController> screen(controller);
    FacebookManager::Instance().handleFriendRequest(
        id, handleType, [screen](bool success, int type, const std::string& friendId) {
            QKFriendController* c = screen.Get();
            // A failed answer leaves the request in the list, so the player can press again.
            if (!success || !c)
                return;
            if (type == FacebookManager::kHandleRefuse) {
                c->removeFriend(friendId);
            } else {
                // The screen keeps its own copies: the accepted row now shows an in-game friend.
                for (HPlayer& p : c->friendsList)
                    if (p._id == friendId)
                        p.socialType = FacebookManager::kSocialNative;
            }
            // Rebinds the rows after the change but does not sort again: an accepted friend keeps
            // its place until OnFriendList next builds the list.
            c->refreshUI();
        });
}

// ---- the screen ------------------------------------------------------------------------------

QKFriendController* QKFriendController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKFriendController>();
}

// Only finds nodes and wires handlers; the rows get their data later, when Open's request is
// answered.
void QKFriendController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    countLabel1 = bind.Get<Text>("Header/Count1");
    countLabel2 = bind.Get<Text>("Header/Count2");
    labelNode = bind.Find("Header");
    tipNode = bind.Get<Text>("Tip");
    tableView = bind.Get<ScrollList>("List");
    if (ScrollList* list = tableView.Get()) {
        list->cellHeight = kCellHeight;
        list->createCell = [this](Node& parent) -> Node& { return MakeCell(parent); };
        Handle<QKFriendController> self(this);
        list->onBindCell = [self](int row, Node& cell) {
            // If the screen is gone, Get gives null and Bind stops after storing it.
            if (auto* c = cell.GetComponent<QKFriendCellController>())
                c->Bind(self.Get(), row);
        };
    }
    OnClick(this, bind.Find("InviteButton"), &QKFriendController::onInvite);
    OnClick(this, bind.Find("CloseButton"), &QKFriendController::onClose);
}

// Builds one row with the nodes for every kind of entry; Bind later chooses which of them show.
// The row itself is a button for onClick, while accept and refuse carry buttons of their own.
Node& QKFriendController::MakeCell(Node& parent) {
    Node& cell = Child(parent, "FriendCell", {560, kCellHeight});
    auto& c = cell.AddComponent<QKFriendCellController>();
    c.bgCell = &Child(cell, "Bg", {560, kCellHeight}).AddComponent<Image>();
    c.bgMask = &Child(cell, "BgMask", {560, kCellHeight});
    c.selfBgCell = &Child(cell, "SelfBg", {560, kCellHeight}).AddComponent<Image>();
    c.avatarImage = &Child(cell, "Avatar", {80, 80}, {-220, 0, 0}).AddComponent<Image>();
    c.avatarFront = &Child(cell, "Frame", {90, 90}, {-220, 0, 0}).AddComponent<Image>();
    c.fbIcon = &Child(cell, "FbIcon", {30, 30}, {-190, -30, 0}).AddComponent<Image>();
    c.nameLabel = &Child(cell, "Name", {240, 40}, {-40, 0, 0}).AddComponent<Text>();
    Node& stars = Child(cell, "Stars", {120, 40}, {180, 0, 0});
    c.starNode = &stars;
    c.starLabel = &Child(stars, "Label", {100, 40}).AddComponent<Text>();
    Node& request = Child(cell, "Request", {240, 80}, {160, 0, 0});
    c.requestNode = &request;
    // Accept and refuse are 110 wide with centres at -60 and 60, that is 120 apart, which leaves a
    // gap of 10 between them.
    Node& accept = Child(request, "Accept", {110, 70}, {-60, 0, 0});
    c.acceptNode = &accept;
    accept.AddComponent<Image>();
    accept.AddComponent<Button>();
    Node& refuse = Child(request, "Refuse", {110, 70}, {60, 0, 0});
    refuse.AddComponent<Image>();
    refuse.AddComponent<Button>();
    cell.AddComponent<Button>();
    OnClick(&c, &cell, &QKFriendCellController::onClick);
    OnClick(&c, &accept, &QKFriendCellController::onAccept);
    OnClick(&c, &refuse, &QKFriendCellController::onRefuse);
    return cell;
}

void QKFriendController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // Must be set before the request, because refreshUI does nothing while it is false and the
    // answer ends there.
    _isOpen = true;
    // The header stays hidden until refreshUI has a count to show; if the answer carries no list,
    // it stays hidden.
    social::Show(labelNode, false);
    Handle<QKFriendController> self(this);
    FacebookManager::Instance().getFriendList([self](const std::vector<HPlayer>* list) {
        if (self && list)
            self->OnFriendList(*list);
    });
}

void QKFriendController::OnFriendList(const std::vector<HPlayer>& list) {
    friendsList = list;
    // The player is added before the sort to be ranked among the friends. The sort is stable, so
    // on equal stars the player comes after them: friends A with 5 and B with 9 and the player
    // with 5 give B, A, player.
    if (auto self = HProfileManager::Instance().getSelfInfo())
        friendsList.push_back(*self);
    std::stable_sort(friendsList.begin(), friendsList.end(),
                     [](const HPlayer& a, const HPlayer& b) { return a.stars > b.stars; });
    // Inserted after the sort, so stars do not move the requests. Each goes to the very front,
    // which reverses the manager's order: requests r1, r2 end up as r2, r1, followed by the sorted
    // entries.
    for (const HPlayer& request : FacebookManager::Instance().getNativeFriendRequests())
        friendsList.insert(friendsList.begin(), request);
    Log::Info(kTag, "friends length = " + std::to_string(friendsList.size()));
    refreshUI();
}

void QKFriendController::refreshUI() {
    // OnDestroy clears the flag, so a late call draws nothing.
    if (!_isOpen)
        return;
    social::Show(labelNode, true);
    FacebookManager::Instance().clearNewFriendCount();
    // One entry is taken off for the player's own row: 4 entries show as 3/180. The size is cast
    // to int first, since an unsigned 0 - 1 would wrap; as an int it gives -1, which max raises to
    // 0.
    const int n = std::max(0, static_cast<int>(friendsList.size()) - 1);
    const std::string count = std::to_string(n) + "/" + std::to_string(kMaxFriends);
    for (const auto& label : {countLabel1, countLabel2})
        if (Text* t = label.Get())
            t->text = count;
    social::Show(tipNode, n == 0);
    if (ScrollList* list = tableView.Get()) {
        list->SetCount(static_cast<int>(friendsList.size()));
        list->ScrollTo(0);
        // Binds each row that has a cell directly, so existing cells also pick up changed entries.
        for (int row = 0; row < list->count(); ++row)
            if (Node* cell = list->CellForRow(row))
                if (auto* c = cell->GetComponent<QKFriendCellController>())
                    c->Bind(this, row);
    }
    const std::string self = HProfileManager::Instance().UserId();
    // The rank is the 1-based position in the list; 0 reports that the player's row was not found.
    int rank = 0;
    for (size_t i = 0; i < friendsList.size(); ++i)
        if (friendsList[i]._id == self)
            rank = static_cast<int>(i) + 1;
    LogManager::logFriendsShow(n, rank);
}

// Returns null for an index outside the list, which every row handler relies on. The pointer is
// only good until friendsList next changes, so do not keep it across a request.
const HPlayer* QKFriendController::Entry(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(friendsList.size()))
        return nullptr;
    return &friendsList[static_cast<size_t>(idx)];
}

bool QKFriendController::TipOpen() const {
    return UIManager::Instance().ExistsUI<QKFriendInfoTipController>();
}

// Erases the first entry with this id and ignores an unknown one. It does not redraw; callers
// follow it with refreshUI because later rows move up by one.
void QKFriendController::removeFriend(const std::string& friendId) {
    auto it = std::find_if(friendsList.begin(), friendsList.end(),
                           [&](const HPlayer& p) { return p._id == friendId; });
    if (it != friendsList.end())
        friendsList.erase(it);
}

void QKFriendController::onInvite() {
    QKInviteController::createAndPopup("friends", nullptr);
    Close();
}

void QKFriendController::OnDestroy() {
    _isOpen = false;
    UIPopupBase::OnDestroy();
}

// ---- the tip ---------------------------------------------------------------------------------

QKFriendInfoTipController* QKFriendInfoTipController::createAndPopup(const HPlayer& friendData,
                                                                     QKFriendController* controller,
                                                                     Vector3 position) {
    return UIManager::Instance().OpenTips<QKFriendInfoTipController>(
        {friendData, controller, position});
}

void QKFriendInfoTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    nameLabel = bind.Get<Text>("Name");
    OnClick(this, bind.Find("VisitButton"), &QKFriendInfoTipController::onVisit);
    OnClick(this, bind.Find("RemoveButton"), &QKFriendInfoTipController::onRemove);
}

void QKFriendInfoTipController::Open(const Args& args) {
    activeTapToClose(0, false);
    UITipsBase::Open(args);
    // The tip works on its own copy of the friend, so changes to the screen's list do not affect
    // it.
    _friend = ArgAt<HPlayer>(args, 0).value_or(HPlayer{});
    // Passed as a raw pointer and read back as one, then kept in a handle so later use can tell
    // whether the screen still exists.
    _controller = ArgAt<QKFriendController*>(args, 1).value_or(nullptr);
    node().transform().position = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    if (Text* t = nameLabel.Get())
        t->text = social::DisplayName(_friend.name);
}

// The tip closes at once, before the island data need have arrived, so the callback captures the
// id and the screen handle and nothing of the tip. Without a target there is neither a switch nor
// a log entry.
void QKFriendInfoTipController::onVisit() {
    const std::string id = _friend._id;
    Handle<QKFriendController> screen = _controller;
    LeaderboardManager::Instance().getPlayerIslandData(
        id, [id, screen](const std::optional<TargetInfo>& target) {
            if (!target)
                return;
            social::SwitchToVisit(*target, screen.Get());
            LogManager::logFriendVisit(id);
        });
    Close();
}

void QKFriendInfoTipController::onRemove() {
    const HPlayer f = _friend;
    Handle<QKFriendController> screen = _controller;
    // Type 0, the social network's friends, cannot be removed here and only gets a message. For
    // others the request is sent once the player confirms the notice.
    if (f.socialType != 0) {
        NoticeController::Show(
            "", LocaleManager::LFormat("friend_goodbye", f.name),
            [f, screen] {
                // By now the tip may be closed, so this uses the captured copies. The row goes
                // only after the server reports success; the removal is logged even if the screen
                // has closed.
                FacebookManager::Instance().removeFriend(
                    f._id, [screen](bool success, const std::string& friendId) {
                        if (!success)
                            return;
                        LogManager::logFriendRemove(friendId);
                        if (QKFriendController* c = screen.Get()) {
                            c->removeFriend(friendId);
                            c->refreshUI();
                        }
                    });
            },
            -1, [] {});
    } else {
        QKTipsController::createAndPopup(LocaleManager::L("friend_cannot"), Vector2{});
    }
    Close();
}

}  // namespace tolvaro
