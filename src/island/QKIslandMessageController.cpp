/*
 * Shows the list of island messages in a scrolling popup. Opening takes a copy of the manager's
 * messages and gives the list two callbacks: one builds a row from the prefab, the other fills it
 * from the copy by index. The caller's callback is held until the popup is destroyed, or run
 * straight away if the popup cannot open.
 */
#include "island/QKIslandMessageController.h"

#include <chrono>
#include <utility>

#include "core/CallOnce.h"
#include "core/TimeUtil.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/IslandMessageManager.h"
#include "island/IslandMessageText.h"
#include "social/SocialWidgets.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKIslandMessageController";

void ShowNode(const Handle<Node>& node, bool shown) {
    if (Node* n = node.Get())
        n->SetActive(shown);
}
}  // namespace

// ---- a row -----------------------------------------------------------------------------------

void QKIslandMessageItem::Bind(Node& row) {
    // Gives null when either the child or its component is absent; Fill then skips that part, so a
    // row may lack some of them.
    auto image = [&row](const char* path) -> Image* {
        Node* n = row.Find(path);
        return n ? n->GetComponent<Image>() : nullptr;
    };
    auto text = [&row](const char* path) -> Text* {
        Node* n = row.Find(path);
        return n ? n->GetComponent<Text>() : nullptr;
    };
    avatarImage = image("Avatar");
    nameText = text("Name");
    infoText = text("Info");
    timeText = text("Time");
    attackIcon = row.Find("AttackIcon");
    shieldIcon = row.Find("ShieldIcon");
    raidIcon = row.Find("RaidIcon");
    friendIcon = row.Find("FriendIcon");
    petIcon = row.Find("PetIcon");
}

// Sets each icon on or off on every call, so a refilled row keeps no icon from its previous
// message. An attack with result 1 shows the attack icon, joined by the pet icon if a pet skill
// was used. With any other result, a used pet skill shows the pet icon alone, and without one the
// shield appears.
void QKIslandMessageItem::Fill(const IslandMessage& msg) {
    const auto type = static_cast<IslandMessage::Type>(msg.type);
    const bool attack = type == IslandMessage::Type::Attack;
    ShowNode(attackIcon, attack && msg.attackResult == 1);
    ShowNode(petIcon, false);
    ShowNode(shieldIcon, false);
    if (attack) {
        if (msg.petSkillRet && msg.petSkillRet->skillUsed == 1)
            ShowNode(petIcon, true);
        else if (msg.attackResult != 1)
            ShowNode(shieldIcon, true);
    }
    ShowNode(raidIcon, type == IslandMessage::Type::Raid);
    ShowNode(friendIcon, type == IslandMessage::Type::FriendJoined);
    if (Text* t = nameText.Get())
        t->text = IslandMessagePlayerName(msg);
    if (Text* t = infoText.Get())
        t->text = IslandMessageText(msg);
    if (Text* t = timeText.Get()) {
        // Both times are in milliseconds, so a difference of 60000 is an age of one minute.
        const std::chrono::milliseconds age(TimeUtil::getTimeStamp() - msg.time);
        t->text = TimeUtil::GetFormattedTime(age) + " ago";
    }
    if (msg.player)
        social::ShowAvatar(avatarImage, {}, *msg.player);
}

// ---- the popup -------------------------------------------------------------------------------

QKIslandMessageController* QKIslandMessageController::createAndPopup(
    std::function<void()> callback) {
    // The popup and the failure branch below share this wrapped callback, so it runs a single time
    // even if both get to call it.
    std::function<void()> once = CallOnce(std::move(callback));
    auto* popup = UIManager::Instance().OpenPopup<QKIslandMessageController>(Args{once});
    if (!popup) {
        Log::Error(kTag, "createAndPopup(): the island news could not be opened");
        once();
    }
    return popup;
}

void QKIslandMessageController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    scrollView = bind.Get<ScrollList>("List");
    itemTemplate = bind.Find(kRowTemplate);
    if (Node* close = bind.Find("CloseButton"))
        if (auto* button = close->GetComponent<Button>()) {
            BindClick(button, this, &QKIslandMessageController::onClose);
        }
}

// Falls back to a plain node when the prefab or its row part is unavailable, because the list
// needs a node back in every case. Such a row has no parts to bind and stays blank.
Node& QKIslandMessageController::MakeRow(Node& parent) {
    Node* row = loader().PrefabObj
                    ? ScreenTemplate::InstantiatePart(*loader().PrefabObj, kRowTemplate, &parent)
                    : nullptr;
    if (!row)
        row = &Node::Create("Item", &parent);
    row->SetName("IslandMessageItem");
    row->AddComponent<QKIslandMessageItem>().Bind(*row);
    return *row;
}

void QKIslandMessageController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    IslandMessageManager& manager = IslandMessageManager::Instance();
    manager.SetHasNewMessage(false);
    // A copy, so the row indices keep matching the count given to the list even if the manager's
    // messages change while the popup is up.
    messages = manager.GetIslandMessages();
    Log::Info(kTag, "Open(): " + std::to_string(messages.size()) + " island messages");
    if (ScrollList* list = scrollView.Get(); list && itemTemplate) {
        Handle<QKIslandMessageController> self(this);
        list->createCell = [this](Node& parent) -> Node& { return MakeRow(parent); };
        list->onBindCell = [self](int row, Node& cell) {
            auto* item = cell.GetComponent<QKIslandMessageItem>();
            // Checks that the popup still exists and that the index is in range: with 3 messages,
            // rows 0 to 2 are filled and -1 or 3 is left alone.
            if (self && item && row >= 0 && row < static_cast<int>(self->messages.size()))
                item->Fill(self->messages[static_cast<size_t>(row)]);
        };
        list->SetCount(static_cast<int>(messages.size()));
    }
    // New rows are instantiated from the prefab, so the template node in the popup can be hidden.
    ShowNode(itemTemplate, false);
    Handle<QKIslandMessageController> self(this);
    // The jump to the first row goes through a zero-delay timer, which checks the popup and the
    // list again before it scrolls.
    _scrollTimer = Timer::Delay(0, [self] {
        if (self && self->scrollView)
            self->scrollView->ScrollTo(0);
    });
}

QKIslandMessageItem* QKIslandMessageController::Row(int index) const {
    ScrollList* list = scrollView.Get();
    Node* cell = list ? list->CellForRow(index) : nullptr;
    return cell ? cell->GetComponent<QKIslandMessageItem>() : nullptr;
}

// The callback runs last, after the timer is cancelled and the base has cleaned up, and from a
// local, so the member is already empty when it is called.
void QKIslandMessageController::OnDestroy() {
    _scrollTimer.Cancel();
    UIPopupBase::OnDestroy();
    if (auto cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
