/*
 * Lets the player pick a friend and then moves on to the card picker. Open asks for today's sent
 * count and, once that has answered, for the friend list; the result fills friendsList, which
 * stays whole, and showList, which the search narrows. Rows report taps by friend id to OnSelect,
 * and selectFriend, empty for no choice, drives both the row marks and the send button. OnSend
 * checks the daily count before it opens the next popup.
 */
#include "cards/QKCardSendController.h"

#include <algorithm>

#include "cards/QKCardChooseController.h"
#include "cards/QKCardMoveTipsController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/TrimSpace.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/SocialWidgets.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kRowTemplate = "List/RowTemplate";
constexpr float kTipAbove = 0.5f;

}  // namespace

// Runs once for a new cell, while Fill runs for each friend the cell comes to show. The click is
// therefore bound here without a friend, and OnTap reads the id from player at the time of the
// tap.
void QKCardSendCellController::Bind(QKCardSendController& screen) {
    _screen = &screen;
    if (Node* n = node().Find("Name"))
        nameLabel = n->GetComponent<Text>();
    if (Node* n = node().Find("Avatar"))
        avatar = n->GetComponent<Image>();
    selectMark = node().Find("Select");
    if (auto* button = node().GetComponent<Button>()) {
        BindClick(button, this, &QKCardSendCellController::OnTap);
    }
}

void QKCardSendCellController::Fill(const HPlayer& friend_, bool selected) {
    player = friend_;
    if (Text* label = nameLabel.Get())
        label->text = social::DisplayName(friend_.name);
    social::ShowAvatar(avatar, Handle<Image>(), friend_);
    // Set both ways, because the cell may have shown the chosen friend before.
    if (Node* mark = selectMark.Get())
        mark->SetActive(selected);
}

void QKCardSendCellController::OnTap() {
    if (_screen != nullptr)
        _screen->OnSelect(player._id);
}

QKCardSendController* QKCardSendController::createAndPopup(int32_t cardId) {
    return UIManager::Instance().OpenPopup<QKCardSendController>(Args{cardId});
}

void QKCardSendController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tableView = bind.Get<ScrollList>("List");
    sendButton = bind.Get<Image>("SendButton");
    searchField = bind.Get<InputField>("Search");
    // The row part is only the pattern that createCell copies, so it stays hidden itself.
    if (Node* row = node().Find(kRowTemplate))
        row->SetActive(false);
    if (InputField* field = searchField.Get()) {
        Handle<QKCardSendController> self(this);
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (self)
                self->OnSearch(text);
        });
    }
    using Self = QKCardSendController;
    BindClick<Self>(node(), "SendButton", this, &Self::OnSend);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardSendController::Open(const Args& args) {
    UIPopupBase::Open(args);
    selectCardId = ArgAt<int32_t>(args, 0).value_or(0);
    _connections += EventManager::Instance().AddListener(EventManager::Keys::CardRefresh, this,
                                                         &QKCardSendController::OnCardRefresh);
    if (Text* placeholder = node().Find("Search/Placeholder")
                                ? node().Find("Search/Placeholder")->GetComponent<Text>()
                                : nullptr)
        placeholder->text = LocaleManager::LFormat("card_search_friend");
    RefreshSendButton();
    Handle<QKCardSendController> self(this);
    // Either answer may arrive after the popup is gone, so both callbacks test the handle before
    // they touch a field.
    GiftsManager::Instance().initCardSentCount([self] {
        if (!self)
            return;
        FacebookManager::Instance().getFriendList([self](const std::vector<HPlayer>* friends) {
            if (!self)
                return;
            // Set before the null test: Loaded() tells that an answer came, not that it held
            // friends.
            self->_loaded = true;
            if (friends == nullptr) {
                Log::Error(ClassName, "the friend list could not be had");
                return;
            }
            self->friendsList = *friends;
            // A second copy, so that each search can start again from the full friendsList.
            self->showList = *friends;
            self->ShowFriends();
        });
    });
}

void QKCardSendController::ShowFriends() {
    ScrollList* list = tableView.Get();
    if (list == nullptr)
        return;
    Handle<QKCardSendController> self(this);
    list->createCell = [self](Node& parent) -> Node& {
        Node& cell = UIBase::InstantiateRow(self.Get(), kRowTemplate, parent);
        auto& controller = cell.AddComponent<QKCardSendCellController>();
        if (self)
            controller.Bind(*self);
        return cell;
    };
    list->onBindCell = [self](int row, Node& cell) {
        // The list keeps this callback after ShowFriends returns, so the row is tested against
        // showList as it is at the time of the call.
        if (!self || row < 0 || row >= static_cast<int>(self->showList.size()))
            return;
        if (auto* controller = cell.GetComponent<QKCardSendCellController>()) {
            const HPlayer& player = self->showList[static_cast<size_t>(row)];
            controller->Fill(player, player._id == self->selectFriend);
        }
    };
    list->SetCount(static_cast<int>(showList.size()));
    list->ScrollTo(0);
    RefreshSendButton();
}

// The choice is kept as an id and not as a row number, since row numbers change with each search.
void QKCardSendController::OnSelect(const std::string& friendId) {
    selectFriend = friendId;
    ShowFriends();
}

void QKCardSendController::OnSearch(const std::string& text) {
    const std::string wanted(TrimSpace(text));
    // The chosen friend may be missing from the new result, so the choice is dropped; otherwise
    // cards could go to somebody the player no longer sees.
    selectFriend.clear();
    showList.clear();
    for (const HPlayer& player : friendsList)
        if (wanted.empty() || player.name.find(wanted) != std::string::npos)
            showList.push_back(player);
    ShowFriends();
}

void QKCardSendController::RefreshSendButton() {
    Image* button = sendButton.Get();
    if (button == nullptr)
        return;
    const bool ready = !selectFriend.empty();
    button->sprite = ready ? "common_button_green" : "common_button_grey";
    if (auto* click = button->node().GetComponent<Button>())
        click->interactable = ready;
}

void QKCardSendController::OnSend() {
    // RefreshSendButton can turn the click off only where it finds the image and its button, so
    // the rule is kept here as well.
    if (selectFriend.empty())
        return;
    GiftsManager& gifts = GiftsManager::Instance();
    if (gifts.CardSentCount() < 0) {
        // The gift list could not be had: without today's count no card may go. Ask again;
        // the next tap finds it.
        Log::Error(ClassName, "OnSend(): today's sent cards are not known yet");
        gifts.initCardSentCount(nullptr);
        return;
    }
    // With a limit of 5, counts of 0 to 4 open the card picker, and from 5 on the limit tip
    // appears.
    if (gifts.CardSentCount() < kDailyLimit) {
        QKCardChooseController::createAndPopup(selectFriend, selectCardId);
        return;
    }
    // The tip stands 0.5 above the send button, or above the popup's own node when the template
    // has no such button.
    const Node* at = sendButton ? &sendButton->node() : &node();
    const Vector3 p = WorldPosition(*at);
    QKCardMoveTipsController::createAndPopup(LocaleManager::LFormat("card_send_limit2"),
                                             {p.x, p.y + kTipAbove, p.z}, 0);
}

void QKCardSendController::OnCardRefresh(IEventParam*) {
    Close();
}

}  // namespace tolvaro
