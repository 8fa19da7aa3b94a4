/*
 * Drives the badge and the pointing hand of the HUD's island button from the player's coins and
 * the current building prices. The badge is recounted on attaching, on a coin change and on moving
 * to the next island, while Update() runs two waits in a row before the hand appears. Both rest on
 * the same list of affordable buildings, which comes from the profile; the scene is needed only
 * for the hand. The scene is held as a plain pointer, so Forget() must be called before it is
 * destroyed.
 */
#include "island/IslandEntrance.h"

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingController.h"
#include "island/IslandHelper.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "model/ItemChangeEventParam.h"
#include "profile/HProfileManager.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/RedPointController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandEntrance";
constexpr const char* kHandSprite = "guide_hand";

}  // namespace

IslandEntrance* IslandEntrance::AttachTo(Node& hud, PlayerScene& scene) {
    Node* holder = hud.Find(kHolderPath);
    if (holder == nullptr || holder->parent() == nullptr)
        return nullptr;
    Node& button = *holder->parent();
    // An entrance already on the button is reused and just gets the new scene, so its listeners
    // are not added twice.
    auto* entrance = button.GetComponent<IslandEntrance>();
    if (!entrance)
        entrance = &button.AddComponent<IslandEntrance>();
    entrance->_scene = &scene;
    entrance->Refresh();
    return entrance;
}

void IslandEntrance::Forget(const PlayerScene& scene) {
    // If another scene has attached itself in the meantime, the old one's late call leaves that
    // newer pointer alone.
    if (_scene == &scene)
        _scene = nullptr;
}

IslandEntrance* IslandEntrance::Find() {
    Node* hud = Hud::CurrentRoot();
    Node* holder = hud ? hud->Find(kHolderPath) : nullptr;
    return holder && holder->parent() ? holder->parent()->GetComponent<IslandEntrance>() : nullptr;
}

void IslandEntrance::Awake() {
    redPointParent = node().Find("RedPointHolder");
    if (Node* dot = node().Find("RedPointHolder/RedPoint")) {
        auto* point = dot->GetComponent<RedPointController>();
        redPoint = point ? point : &dot->AddComponent<RedPointController>();
    }
    EventManager& events = EventManager::Instance();
    _connections +=
        events.AddListener(EventManager::Keys::ItemChanged, this, &IslandEntrance::OnItemChanged);
    _connections += events.AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                       &IslandEntrance::OnNextIsland);
    // Both clocks start at the present time, so the first check comes more than a second after
    // this.
    checkWeakGuideTime = beginWaitGuideTime = Time::time();
    Refresh();
}

PlayerIslandManager* IslandEntrance::Island() const {
    return _scene ? _scene->getPlayerIslandManager() : nullptr;
}

std::vector<int32_t> IslandEntrance::AffordableBuildings() {
    std::vector<int32_t> affordable;
    HProfileManager* profile =
        HProfileManager::HasInstance() ? &HProfileManager::Instance() : nullptr;
    if (!profile || !profile->Profile().island)
        return affordable;
    const auto prices = IslandHelper::GetBuildingPrices(*profile->Profile().island);
    if (!prices)
        return affordable;
    for (size_t t = 0; t < prices->size(); ++t)
        if ((*prices)[t] > 0 && (*prices)[t] <= profile->Coins())
            affordable.push_back(static_cast<int32_t>(t));
    return affordable;
}

void IslandEntrance::Refresh() {
    _shown = static_cast<int>(AffordableBuildings().size());
    if (RedPointController* red = redPoint.Get())
        red->SetNum(_shown);
}

void IslandEntrance::showRedPoint(bool show) {
    if (Node* parent = redPointParent.Get())
        parent->SetActive(show);
}

void IslandEntrance::ResetWeakGuide(double delay) {
    if (Node* hand = _weakGuideObj.Get())
        hand->SetActive(false);
    _showingWeakGuide = false;
    waitingForGuide = false;
    // With a delay the stored times lie in the future and the differences in Update() stay
    // negative until then. A reset at 10 with a delay of 5 stores 15, so the next check comes
    // after 16 and the hand after 17 at the earliest.
    checkWeakGuideTime = beginWaitGuideTime = Time::time() + delay;
}

bool IslandEntrance::CanWeakGuide() const {
    if (HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile() &&
        HProfileManager::Instance().IslandId() > kGuideMaxIsland)
        return false;
    PlayerIslandManager* island = Island();
    // The island test comes first because Island() is null without a scene, and `_scene` is used
    // right after it. A missing profile ends here too, as its list of affordable buildings is
    // empty.
    return island && _scene->ShownPanel() == PanelEnum::Island && !AffordableBuildings().empty() &&
           GuideUtil::IsGuideFinished(GuideStep::FirstBuilding) && !island->IsBuildIng();
}

void IslandEntrance::Update() {
    // While the hand is shown both waits stand still; ResetWeakGuide() sets them going again.
    if (_showingWeakGuide)
        return;
    const double now = Time::time();
    if (now - checkWeakGuideTime > kCheckInterval) {
        if (!waitingForGuide && CanWeakGuide()) {
            waitingForGuide = true;
            beginWaitGuideTime = now;
        }
        // Moved on even when the check fails, so the conditions are evaluated about once a second
        // and not in each frame.
        checkWeakGuideTime = now;
    }
    if (waitingForGuide && now - beginWaitGuideTime > kGuideWait) {
        waitingForGuide = false;
        // Asked again because the panel, the coins or a running build may have changed during the
        // wait. If it fails, a later check starts a new wait.
        if (CanWeakGuide())
            ShowWeakGuide();
    }
}

void IslandEntrance::ShowWeakGuide() {
    // The hand is made once and then reused. Its FixBuilding listener is connected along with it,
    // so showing the hand again adds no second one.
    if (!_weakGuideObj) {
        Node& hand = Node::Create("WeakGuideHand", &node());
        hand.transform().position = {};
        hand.transform().size = {90, 90};
        auto& image = hand.AddComponent<Image>();
        image.sprite = kHandSprite;
        // Lets a tap pass through the picture to the building under it.
        image.raycastTarget = false;
        _weakGuideObj = Handle<Node>(&hand);
        _fixBuilding = EventManager::Instance().AddListener(
            EventManager::Keys::FixBuilding, [this](IEventParam*) { ResetWeakGuide(0); });
    }
    _weakGuideObj->SetActive(true);
    const std::vector<int32_t> affordable = AffordableBuildings();
    const int32_t building = affordable.empty() ? -1 : affordable.front();
    PlayerIslandManager* island = Island();
    if (BuildingController* b =
            island && building >= 0 ? island->GetBuildingCtrl(building) : nullptr) {
        const Vector3 at = WorldPosition(b->node());
        const Vector3 self = WorldPosition(node());
        // The hand is a child of the button, so it needs the offset from it: a building at (300,
        // 500) and a button at (100, 50) give (200, 450).
        _weakGuideObj->transform().position = {at.x - self.x, at.y - self.y, 0};
    }
    Log::Info(kTag, "ShowWeakGuide(): the hand points at building " + std::to_string(building));
    _showingWeakGuide = true;
}

void IslandEntrance::OnItemChanged(IEventParam* param) {
    auto* change = dynamic_cast<ItemChangeEventParam*>(param);
    // The cast gives null for a missing parameter or one of another type, and both are ignored.
    if (change && change->ItemType == ItemType::Coin)
        Refresh();
}

void IslandEntrance::OnNextIsland(IEventParam*) {
    Refresh();
}

void IslandEntrance::OnDestroy() {
    _connections.Clear();
    // The listener captures this component, so its connection must not outlive it.
    _fixBuilding = {};
}

}  // namespace tolvaro
