/*
 * Fills a popup with the players that can be attacked instead of the current target, and passes
 * the chosen one to the switch action. Opening starts a chain in which each step begins when the
 * one before has answered: enemies, then friends, then in revenge mode possibly a random target,
 * and finally the rows. Tapping a row comes back through OnChangeTarget(), which uses the island
 * state kept by the attack screen or requests it, and Switch() then closes the popup and runs the
 * action. _waiting records whether the overlay raised in Open() is still up, so that it is taken
 * down once.
 */
#include "island/QKAttackChangeController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetUi.h"
#include "net/messages/IslandMessages.h"
#include "social/FacebookManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKAttackChangeController";
// The row kept, hidden, inside the popup's own template.
constexpr const char* kItemTemplate = "List/Item";
// Vertical distance between the tops of two neighbouring rows.
constexpr float kRowHeight = 130;

// Attack rows leave the switch and share the final return, which also covers a value outside the
// enum.
TargetType TargetTypeOf(AttackChangeItemType type) {
    switch (type) {
        case AttackChangeItemType::Random:
            return TargetType::Random;
        case AttackChangeItemType::Revenge:
            return TargetType::Revenge;
        case AttackChangeItemType::Attack:
            break;
    }
    return TargetType::Friends;
}
}  // namespace

void QKAttackChangeController::Init(const Args& args) {
    UIPopupBase::Init(args);
    // The template row sits in the popup itself and would otherwise show as an empty entry.
    // AddRow() switches its copies on again.
    if (Node* item = node().Find(kItemTemplate))
        item->SetActive(false);
}

void QKAttackChangeController::Open(const Args& args) {
    // Three arguments are required and the attack screen's manager is an optional fourth. With
    // fewer, nothing is requested and the base class is not opened.
    if (args.size() < 3) {
        Log::Error(kTag, "[QKAttackChangeController] Wrong args.");
        return;
    }
    isRevenge = ArgAt<bool>(args, 0).value_or(false);
    switchAction = ArgAt<SwitchAction>(args, 1).value_or(nullptr);
    originTarget = ArgAt<HPlayer>(args, 2);
    if (auto* panel = ArgAt<AttackIslandManager*>(args, 3).value_or(nullptr))
        attackPanel = Handle<AttackIslandManager>(panel);
    UIPopupBase::Open(args);
    _opened = true;
    _title = isRevenge ? "Revenge!" : "Attack your friend!";
    // Pairs with the ShowNetWaiting() below. Whichever comes first of the enemy timeout, the
    // friend list and Close() clears the flag and hides the overlay, and the others then leave it
    // alone.
    _waiting = true;
    NetUi::Current().ShowNetWaiting();
    RequestEnemies();
}

// Asks for no overlay of its own, unlike the other two requests: the one raised in Open() also has
// to cover the wait for friends that follows. On a timeout the chain ends here with a notice and
// no rows are filled.
void QKAttackChangeController::RequestEnemies() {
    _enemiesProcessor = NetRequestProcessor::Create(
        std::make_shared<QKC2SGetEnemies>(),
        [this](const std::string&) {
            if (_waiting) {
                _waiting = false;
                NetUi::Current().HideNetWaiting();
            }
            NetUi::Current().ShowNotice(kNoticeTimeout, nullptr, 0);
        },
        "QKS2CGetEnemies",
        [this](const NetManager::S2CPtr& reply) {
            OnEnemies(std::dynamic_pointer_cast<QKS2CGetEnemies>(reply));
        });
    _enemiesProcessor->Process();
}

// A reply of another type arrives as null from the cast. It is logged, `enemies` keeps what it
// had, and the chain goes on.
void QKAttackChangeController::OnEnemies(const std::shared_ptr<QKS2CGetEnemies>& reply) {
    if (reply)
        enemies = reply->enemies;
    else
        Log::Error(kTag, "OnEnemies(): the reply is not an enemy list");
    FriendsStep();
}

void QKAttackChangeController::FriendsStep() {
    // The friend list may come back after the popup has gone, so the callback holds a handle and
    // tests it before touching anything.
    Handle<QKAttackChangeController> self(this);
    // Without a friend list the screen still offers the other targets.
    FacebookManager::Instance().getFriendList([self](const std::vector<HPlayer>* list) {
        if (!self)
            return;
        QKAttackChangeController& c = *self;
        if (c._waiting) {
            c._waiting = false;
            NetUi::Current().HideNetWaiting();
        }
        c.friends = list ? *list : std::vector<HPlayer>{};
        // The attack list needs only friends, so it can be filled now; the rest decides who stands
        // in the random row of the revenge list.
        if (!c.isRevenge) {
            c.FillList();
            return;
        }
        // False also when no origin player was given. The branch below then copies an empty value,
        // and the list gets no random row.
        const bool originIsFriend =
            c.originTarget &&
            std::any_of(c.friends.begin(), c.friends.end(),
                        [&](const HPlayer& f) { return f._id == c.originTarget->_id; });
        if (originIsFriend) {
            // A friend's island is not the random one: the kept random target, or a new one.
            if (c.attackPanel && c.attackPanel->getRandomTarget()) {
                c.randomTarget = c.attackPanel->getRandomTarget();
            } else {
                // Returns without filling the list, because each outcome of that request ends in
                // FinishRevengeList().
                c.RequestRandomTarget();
                return;
            }
        } else {
            c.randomTarget = c.originTarget;
            if (c.attackPanel)
                c.attackPanel->initWithOriginTargetInfo();
        }
        c.FinishRevengeList();
    });
}

// Asks for a random target that is none of the friends, by sending their ids as exclusions. A
// timeout also moves on to FinishRevengeList(), so the revenge rows appear either way.
void QKAttackChangeController::RequestRandomTarget() {
    auto request = std::make_shared<QKC2SRandomAttackTargetInfo>();
    for (const HPlayer& f : friends)
        request->excludeIds.push_back(f._id);
    _randomProcessor = NetRequestProcessor::Create(
        request, [this](const std::string&) { FinishRevengeList(); }, "QKS2CRandomAttackTargetInfo",
        [this](const NetManager::S2CPtr& reply) {
            OnRandomTarget(std::dynamic_pointer_cast<QKS2CRandomAttackTargetInfo>(reply));
        },
        WaitingOverlay::AtOnce);
    _randomProcessor->Process();
}

void QKAttackChangeController::OnRandomTarget(
    const std::shared_ptr<QKS2CRandomAttackTargetInfo>& reply) {
    // The target is tested at each level before it is used. It is given to the attack screen too,
    // so that OnChangeTarget() can use it later without a request.
    if (reply && reply->Succeed() && reply->targetInfo && reply->targetInfo->target) {
        randomTarget = reply->targetInfo->target;
        if (attackPanel)
            attackPanel->setRandomTargetInfo(*reply->targetInfo);
    } else {
        // With no target, FillList() leaves out the random row. The code -1 in the log stands for
        // a reply that was null.
        randomTarget.reset();
        Log::Error(kTag, "[QKAttackChangeController] RequestRandomTarget(): error code=" +
                             std::to_string(reply ? reply->getErrorCode() : -1));
    }
    FinishRevengeList();
}

// Takes the random target out of the enemies so the same player isn't offered in both places. The
// search runs from the back and one match is removed, the last.
void QKAttackChangeController::FinishRevengeList() {
    if (randomTarget) {
        const std::string id = randomTarget->_id;
        auto last = std::find_if(enemies.rbegin(), enemies.rend(),
                                 [&](const HPlayer& e) { return e._id == id; });
        // A reverse iterator's base() points one element further on, so the step with std::next is
        // needed to hit the match. For A, B, C with a match on B, last.base() is C and
        // std::next(last).base() is B.
        if (last != enemies.rend())
            enemies.erase(std::next(last).base());
    }
    FillList();
}

// Safe to repeat, as the old rows are destroyed first. _items must be emptied before rows are
// added, because its size gives each new row its position.
void QKAttackChangeController::FillList() {
    for (auto& item : _items)
        if (item)
            Node::Destroy(item->node());
    _items.clear();
    if (isRevenge) {
        if (randomTarget)
            AddRow(*randomTarget, AttackChangeItemType::Random);
        for (const HPlayer& e : enemies)
            AddRow(e, AttackChangeItemType::Revenge);
    } else {
        for (const HPlayer& f : friends)
            AddRow(f, AttackChangeItemType::Attack);
    }
}

void QKAttackChangeController::AddRow(const HPlayer& player, AttackChangeItemType type) {
    // Without a "List" node the row is placed directly under the popup's node.
    Node* list = node().Find("List");
    Node* row = loader().PrefabObj ? ScreenTemplate::InstantiatePart(
                                         *loader().PrefabObj, kItemTemplate, list ? list : &node())
                                   : nullptr;
    if (!row) {
        Log::Error(kTag, "AddRow(): no row template for " + player._id);
        return;
    }
    row->SetName("AttackChangeItem");
    row->SetActive(true);
    // _items doesn't hold this row yet, so its size is the number of rows above: the first stands
    // at 0 and the third at -260. A row that could not be made adds nothing, so it leaves no gap.
    row->transform().position.y = -kRowHeight * static_cast<float>(_items.size());
    auto& item = row->AddComponent<QKAttackChangeItemController>();
    // Data and kind have to be set before Refresh(), which takes the texts and the visible button
    // from them.
    item.data = player;
    item.itemType = type;
    item.owner = this;
    item.Refresh();
    _items.emplace_back(&item);
}

void QKAttackChangeController::OnChangeTarget(QKAttackChangeItemController& row) {
    // Kept for OnQueryTarget(), which uses it to tell which kind of row was chosen.
    _selectedType = row.itemType;
    if (attackPanel) {
        // The attack screen may already hold this player's island state. If the ids match, the
        // switch happens at once with no request.
        const auto& kept = attackPanel->getRandomTargetInfo();
        if (kept && kept->target && kept->target->_id == row.data._id) {
            Switch(*kept, row.itemType);
            return;
        }
    }
    auto request = std::make_shared<QKC2SQueryTargetInfo>();
    request->targetId = row.data._id;
    // The processor and its callbacks are made on the first choice and reused with a new request
    // for later ones, for example after a failed query.
    if (!_queryProcessor) {
        _queryProcessor = NetRequestProcessor::Create(
            request,
            [](const std::string&) {
                NetUi::Current().ShowNotice(kNoticeQueryTimeout, nullptr, 0);
            },
            "QKS2CQueryTargetInfo",
            [this](const NetManager::S2CPtr& reply) {
                OnQueryTarget(std::dynamic_pointer_cast<QKS2CQueryTargetInfo>(reply));
            },
            WaitingOverlay::AtOnce);
        _queryProcessor->Process();
    } else {
        _queryProcessor->Process(request);
    }
}

void QKAttackChangeController::OnQueryTarget(const std::shared_ptr<QKS2CQueryTargetInfo>& reply) {
    // On an error the popup stays open, so another row can be chosen.
    if (!reply || !reply->Succeed() || !reply->targetInfo || !reply->targetInfo->target) {
        Log::Error(kTag, "[QKAttackChangeController] ResponseQueryTarget(): error code=" +
                             std::to_string(reply ? reply->getErrorCode() : -1));
        return;
    }
    Switch(*reply->targetInfo, _selectedType.value_or(AttackChangeItemType::Attack));
}

void QKAttackChangeController::Switch(const TargetInfo& target, AttackChangeItemType type) {
    // The random entry's island, once fetched, is kept so choosing it again costs no request.
    if (attackPanel && !attackPanel->getRandomTargetInfo() && randomTarget && target.target &&
        randomTarget->_id == target.target->_id)
        attackPanel->setRandomTargetInfo(target);
    // Copied before Close(), so the call below doesn't depend on what closing does to the popup.
    // Nothing of `this` is used after that.
    SwitchAction action = switchAction;
    Close();
    if (action)
        action(target, TargetTypeOf(type));
}

void QKAttackChangeController::ReleaseProcessors() {
    // Goes over pointers to the members because a unique_ptr can't be copied into the list.
    // Requests that were never made are skipped.
    for (auto* p : {&_enemiesProcessor, &_randomProcessor, &_queryProcessor})
        if (*p) {
            (*p)->Release();
            p->reset();
        }
}

// Lets go of the requests first, then takes down the overlay if the first wait is still on.
void QKAttackChangeController::Close() {
    ReleaseProcessors();
    if (_waiting) {
        _waiting = false;
        NetUi::Current().HideNetWaiting();
    }
    UIPopupBase::Close();
}

}  // namespace tolvaro
