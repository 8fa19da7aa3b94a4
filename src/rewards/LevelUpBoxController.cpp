/*
 * Plays the opening of a level-up chest with its reward icons, then closes and tells the caller.
 * Show() opens a fresh panel, picks the chest by island and hands over the reward, which starts
 * the routine that pops the icons and closes the panel at the end. Closing, destruction and a
 * failed opening all lead to the same one-shot callback.
 */
#include "rewards/LevelUpBoxController.h"

#include <algorithm>
#include <utility>

#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "rewards/BoxGrid.h"
#include "ui/AudioManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LevelUpBoxController";

}  // namespace

LevelUpBoxController* LevelUpBoxController::createLevelUpBoxController() {
    return UIManager::Instance().OpenPanel<LevelUpBoxController>(Args{});
}

void LevelUpBoxController::Show(int32_t islandId, const Reward& reward, Action callback) {
    // Copies of this action share one held callback, so whichever runs first empties it for the
    // others.
    Action done = [held = std::make_shared<Action>(std::move(callback))] {
        if (Action cb = std::exchange(*held, nullptr))
            cb();
    };
    UIManager::Instance().CloseUI<LevelUpBoxController>();
    LevelUpBoxController* panel = createLevelUpBoxController();
    if (!panel) {
        Log::Error(kTag, "Show(): the level-up box could not be opened");
        // The caller is told even when no panel opens, so whatever waits on the box can go on.
        done();
        return;
    }
    // The island comes first, because setting the reward plays the opening on the chest chosen
    // here.
    panel->setIslandId(islandId);
    panel->setNewIslandReward(reward, done);
}

void LevelUpBoxController::Init(const Args& args) {
    UIPanelBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    otherContentNode = bind.Find("otherContentNode");
    box1 = bind.Find("box1");
    box2 = bind.Find("box2");
}

void LevelUpBoxController::setIslandId(int32_t islandId) {
    _islandId = islandId;
    const TableIsland* row = TableManager::GetIslandById(islandId);
    // An island without a table row gets box1, like one whose rewardLevel is 0.
    _currChest = row && row->rewardLevel != 0 ? box2 : box1;
    for (Node* look : {box1.Get(), box2.Get()})
        if (look)
            look->SetActive(look == _currChest.Get());
}

void LevelUpBoxController::setNewIslandReward(const Reward& newIslandReward, Action callback) {
    _newIslandReward = newIslandReward;
    _closeCallback = std::move(callback);
    Log::Info(kTag, "setNewIslandReward(): the chest of island " + std::to_string(_islandId) +
                        " opens with " +
                        std::to_string(newIslandReward.items ? newIslandReward.items->size() : 0) +
                        " items");
    AudioManager::Instance().playEffectSound("card_chest_open");
    if (Node* chest = _currChest.Get())
        if (auto* animator = chest->GetComponent<Animator>())
            animator->SetTrigger("open");
    StartRoutine(ShowItems());
}

// Icons pop out one after another; the panel closes after the last has gone.
Routine LevelUpBoxController::ShowItems() {
    co_await WaitForSeconds(kOpenSeconds);
    const auto& items = _newIslandReward->items;
    // Only the first five items get an icon, as IconRow has no offsets beyond that.
    const int n = items ? std::min<int>(static_cast<int>(items->size()), IconRow::kMaxIcons) : 0;
    if (n == 0 || !otherContentNode) {
        Close();
        co_return;
    }
    const float s = IconRow::Scale(n);
    const auto& offsets = IconRow::Offsets(n);
    for (int i = 0; i < n; ++i) {
        auto* icon = RewardItemBigController::createRewardItem(*otherContentNode,
                                                               (*items)[static_cast<size_t>(i)]);
        if (!icon)
            continue;
        ++_icons;
        Node& v = icon->node();
        // Starts at scale zero, so the icon stays unseen until its own delay has passed.
        v.transform().scale = {0, 0, 0};
        v.transform().position = {offsets[static_cast<size_t>(i)], 0, 0};
        // The routine takes its values as parameters, which are copied into the coroutine;
        // captures would be lost with the temporary lambda at its first wait. The handle lets the
        // node go away between steps.
        StartRoutine([](Handle<Node> held, int index, float scale) -> Routine {
            co_await WaitForSeconds(index * 0.25);
            AudioManager::Instance().playEffectSound("card_fly");
            // For a single icon, scale 0.7, this grows to 0.77, dips to 0.665, settles at 0.7,
            // holds for 1.7 seconds, swells to 0.77 and shrinks to nothing.
            const std::pair<float, double> steps[] = {{scale * 1.1f, 0.25}, {scale * 0.95f, 0.1},
                                                      {scale, 0.1},         {scale, 1.7},
                                                      {scale * 1.1f, 0.15}, {0, 0.25}};
            for (const auto& [to, seconds] : steps) {
                if (Node* node = held.Get())
                    DOScale(*node, to, seconds);
                co_await WaitForSeconds(seconds);
            }
        }(Handle<Node>(&v), i, s));
    }
    // Start delay of the last icon plus the sum of the steps above, 2.55 seconds; three icons take
    // 0.5 + 2.55 = 3.05. A change to the steps must be made here too, or the panel closes early or
    // late.
    co_await WaitForSeconds((n - 1) * 0.25 + 0.25 + 0.1 + 0.1 + 1.7 + 0.15 + 0.25);
    Close();
}

void LevelUpBoxController::Close() {
    Log::Info(kTag, "Close(): the level-up box closes after " + std::to_string(_icons) + " icons");
    UIPanelBase::Close();
    RunCloseCallback();
}

void LevelUpBoxController::OnDestroy() {
    // Reaches the caller when the panel is destroyed without Close(); after Close() the callback
    // is already empty.
    RunCloseCallback();
    UIPanelBase::OnDestroy();
}

void LevelUpBoxController::RunCloseCallback() {
    // Emptied before the call, so a callback that closes or destroys the panel again does not run
    // twice.
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
