/*
 * Shows the reward of a completed island and the configured reward in the introduction, both laid
 * out by one row builder. The check looks for the registered event and hands it the reward; the
 * event opens the complete popup with a continuation that must run once whether or not the popup
 * appears. In the popup a click presents the items, the end of that presentation closes it, and
 * its teardown runs the continuation. The check therefore waits for as long as the popup lives.
 */
#include "events/IslandMasterActivity.h"

#include <utility>

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "ui/EffectManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandMasterActivity";
constexpr float kRowHeight = 100;

// Guards the later dereferences of items: the reward, its list and at least one entry must all be
// there.
bool HasItems(const std::optional<Reward>& reward) {
    return reward && reward->items && !reward->items->empty();
}

}  // namespace

// Two items give 380, three give 450.
float IslandMasterRowWidth(size_t items) {
    return static_cast<float>(items) * (items < 3 ? 190.0f : 150.0f);
}

void FillIslandMasterRow(Node& row, const std::vector<Item>& items, bool big) {
    // An empty list leaves the row's size and children as they were.
    if (items.empty())
        return;
    const float width = IslandMasterRowWidth(items.size());
    row.transform().size = {width, kRowHeight};
    const float step = width / static_cast<float>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Node* made = nullptr;
        if (big) {
            if (RewardItemBigController* item =
                    RewardItemBigController::createRewardItem(row, items[i])) {
                made = &item->node();
                made->transform().scale = {0.8f, 0.8f, 1};
                if (Node* light = made->Find("effectLight"))
                    light->transform().scale = {0.6f, 0.6f, 1};
            }
        } else if (RewardItemController* item =
                       RewardItemController::createRewardItem(row, items[i])) {
            made = &item->node();
        }
        // The row's middle is x = 0 and each item sits in the centre of its own step. Three items:
        // width 450, step 150, so x is -150, 0 and 150. An item that could not be made leaves its
        // place empty, and the others do not move up.
        if (made)
            made->transform().position.x = -width / 2 + step * (static_cast<float>(i) + 0.5f);
    }
}

// ---- the event ----

IslandMasterActivity* IslandMasterActivity::getIslandMasterActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    // Takes the first match in map order and does not ask whether the event is open.
    for (const auto& [id, event] : ActivityManager::Instance().getActivityMap())
        if (event && event->getActivityType() == ActivityType::ISLAND_MASTER)
            if (auto* master = dynamic_cast<IslandMasterActivity*>(event.get()))
                return master;
    return nullptr;
}

void IslandMasterActivity::checkIslandMasterReward(const Reward& reward,
                                                   std::function<void()> next) {
    std::function<void()> once = CallOnce(std::move(next));
    IslandMasterActivity* master = getIslandMasterActivity();
    // With nothing to show the continuation runs at once. The error is logged just for a reward
    // that has items but no event to show it; a reward without items is an ordinary case and stays
    // silent.
    if (!reward.items || reward.items->empty() || !master) {
        if (reward.items && !reward.items->empty())
            Log::Error(kTag,
                       "checkIslandMasterReward(): no island master event; the reward of "
                       "the completed island is not shown");
        once();
        return;
    }
    master->openCompletePopup(reward, once);
}

void IslandMasterActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    islandMasterReward =
        Reward::Parse(json::Reader(config, kTag).Value("islandMasterReward"), kTag);
    _completePrefabPath = activityResPath + "/" + _activityName + "/CompletePopup";
}

// Returns a copy, and is also empty when the reward exists but carries no item list.
std::optional<std::vector<Item>> IslandMasterActivity::getRewardItem() const {
    if (!islandMasterReward)
        return std::nullopt;
    return islandMasterReward->items;
}

void IslandMasterActivity::openCompletePopup(const Reward& reward, std::function<void()> callback) {
    // The popup gets a copy of this callable and the failure branch below calls it as well, so the
    // wrapper keeps the two from running the continuation twice.
    std::function<void()> once = CallOnce(std::move(callback));
    // A popup that could not be had leaves the queue nothing to wait for.
    if (!hasSafeName() ||
        !IslandMasterCompleteController::createAndPopup(_completePrefabPath, reward, once))
        once();
}

void IslandMasterActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<IslandMasterIntroduceController>(_introducePrefabPath,
                                                                      _activityId);
}

void IslandMasterIntroduceController::initLocale() {
    SetText("TextLabel1", LocaleManager::L("island_master_desc"));
    SetText("Button/Label", LocaleManager::L("common_got_it"));
}

// The row stays unfilled when the event is gone or of another type. Items are made in the regular
// size here, unlike in the complete popup.
void IslandMasterIntroduceController::fillContent() {
    const auto* master = dynamic_cast<const IslandMasterActivity*>(activity());
    Node* row = Part("RewardNode");
    if (!master || !row)
        return;
    if (std::optional<std::vector<Item>> items = master->getRewardItem())
        FillIslandMasterRow(*row, *items, false);
}

// ---- the complete popup ----

IslandMasterCompleteController* IslandMasterCompleteController::createAndPopup(
    const std::string& assetPath, const Reward& reward, std::function<void()> callback) {
    if (assetPath.empty())
        return nullptr;
    // OpenPopup receives just the class, so the path has to be set under ClassName before it. The
    // argument order, reward then callback, must match the indexes read in Open.
    UIPathHelper::setUIPath(ClassName, assetPath);
    return UIManager::Instance().OpenPopup<IslandMasterCompleteController>(
        Args{reward, std::move(callback)});
}

void IslandMasterCompleteController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("Button"))
        BindClick(n->GetComponent<Button>(), this, &IslandMasterCompleteController::onClick);
}

void IslandMasterCompleteController::Open(const Args& args) {
    islandMasterReward = ArgAt<Reward>(args, 0);
    // A missing argument becomes an empty function, which runCloseCallback skips.
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    auto text = [this](const char* path, const char* key) {
        if (Node* n = node().Find(path))
            if (auto* t = n->GetComponent<Text>())
                t->text = LocaleManager::L(key);
    };
    text("TextLabel1", "common_congratulations");
    text("TextLabel2", "island_master_reward_desc");
    text("Button/Label", "common_collect");
    if (Node* row = node().Find("RewardNode"); row && HasItems(islandMasterReward))
        FillIslandMasterRow(*row, *islandMasterReward->items, true);
}

void IslandMasterCompleteController::onClick() {
    if (_collected)
        return;
    // Set before anything else happens, so a second click during the presentation cannot present
    // the items again.
    _collected = true;
    if (!HasItems(islandMasterReward)) {
        Close();
        return;
    }
    // Hidden rather than closed, since closing now would let the waiting check go on before the
    // items were presented.
    FakeHide(true);
    Handle<IslandMasterCompleteController> self(this);
    EffectManager::Instance().showRewardAnim(
        islandMasterReward->items,
        [self] {
            // The popup may have been destroyed while the presentation played; the handle then
            // yields null and there is nothing left to close, its callback having run in
            // OnDestroy.
            if (IslandMasterCompleteController* popup = self.Get())
                popup->Close();
        },
        "island_master");
}

void IslandMasterCompleteController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

// Covers a popup destroyed without DestroySelf, so the waiting continuation is not lost.
void IslandMasterCompleteController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

// The member is emptied before the call. DestroySelf followed by OnDestroy, or a callback that
// leads back here, therefore finds nothing to run a second time.
void IslandMasterCompleteController::runCloseCallback() {
    if (std::function<void()> cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
