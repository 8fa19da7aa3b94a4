/*
 * Draws the island bar from the profile and the island table, and slides it in and out. Create()
 * instantiates the template, Awake() binds the widgets and subscribes to the build and next-island
 * events, and init() does the first fill. After that the events drive the same two refresh
 * methods, which read everything anew and keep no copy of the counts.
 */
#include "island/IslandProgressController.h"

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "ui/Hud.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandProgressController";
constexpr int kStepsPerLevel = 5;

}  // namespace

IslandProgressController* IslandProgressController::Create(Node& parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Island", "IslandProgress");
    if (!prefab) {
        Log::Error(kTag, "Create(): no IslandProgress template");
        return nullptr;
    }
    Node& node = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& widget = node.AddComponent<IslandProgressController>();
    widget.init();
    return &widget;
}

void IslandProgressController::Awake() {
    NodeBinder bind(node(), "IslandProgress");
    progressBar = bind.Get<Image>("Bar/Fg");
    progressLabel = bind.Get<Text>("Bar/Label");
    islandLabel = bind.Get<Text>("IslandLabel");
    boxIcon = bind.Get<Image>("BoxIcon");
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnBuildBuilding, this,
                                       &IslandProgressController::OnBuildBuilding);
    _connections += events.AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                       &IslandProgressController::OnGoToNextIsland);
}

void IslandProgressController::init() {
    refreshBuilding();
    refreshBox();
}

void IslandProgressController::refreshBuilding() {
    HProfileManager& profile = HProfileManager::Instance();
    const int32_t islandId = profile.IslandId();
    if (Text* label = islandLabel.Get())
        label->text = LocaleManager::Instance().GetStringByKey("common_island") + " " +
                      std::to_string(islandId);
    const TableIsland* row = TableManager::GetIslandById(islandId);
    // Without a table row the total is 0, which also leaves the bar empty below instead of
    // dividing by zero. A maxBuildingLevel of 4 gives 4 * 5 = 20 steps, so 5 built steps show
    // "5/20" and fill 0.25.
    const int32_t steps = (row ? row->maxBuildingLevel : 0) * kStepsPerLevel;
    const int32_t count = profile.HasProfile() && profile.Profile().island
                              ? profile.Profile().island->getIslandBuildCount()
                              : 0;
    if (Text* label = progressLabel.Get())
        label->text = std::to_string(count) + "/" + std::to_string(steps);
    if (Image* bar = progressBar.Get())
        bar->fillAmount = steps > 0 ? static_cast<float>(count) / static_cast<float>(steps) : 0;
}

void IslandProgressController::refreshBox() {
    // With no HUD up, the icon keeps the sprite it has.
    if (!Hud::Current())
        return;
    const TableIsland* row = TableManager::GetIslandById(HProfileManager::Instance().IslandId());
    // The sprite numbers start one above the reward level: rewardLevel 2 picks box 3, and a
    // missing row picks box 1.
    if (Image* icon = boxIcon.Get())
        icon->sprite = "topui_level_up_box" + std::to_string((row ? row->rewardLevel : 0) + 1);
}

void IslandProgressController::moveAnim(bool show, bool anim) {
    Transform& t = node().transform();
    // The resting height is taken once, on the first move, so the bar must still be at its shown
    // place then. Reading it again later could take a hidden or half-way position for the resting
    // one.
    if (!offsetInit) {
        offsetInit = true;
        originOffset = t.position.y;
    }
    const Vector3 target{t.position.x, originOffset + (show ? 0 : kHiddenOffset), t.position.z};
    // A slide still running would go on writing the position against the new target.
    _move.Kill();
    if (anim)
        _move = DOLocalMove(node(), target, kMoveSeconds);
    else
        t.position = target;
}

void IslandProgressController::Show() {
    node().SetActive(true);
}

void IslandProgressController::Hide() {
    node().SetActive(false);
}

void IslandProgressController::OnBuildBuilding(IEventParam*) {
    refreshBuilding();
}

void IslandProgressController::OnGoToNextIsland(IEventParam*) {
    // A new island changes both the step total and the chest, while a single build changes only
    // the count.
    refreshBuilding();
    refreshBox();
}

void IslandProgressController::OnDestroy() {
    _move.Kill();
    _connections.Clear();
}

}  // namespace tolvaro
