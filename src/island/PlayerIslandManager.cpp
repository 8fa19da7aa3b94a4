/*
 * Runs the player's island: it turns taps on buildings into build and repair requests, books the
 * replies and keeps data and pictures in step. UpgradeBuilding and FixBuilding check a request,
 * Enqueue starts its animation, and ProcessBuildOrFixQueue sends one entry at a time; a success
 * pops the entry and sends the next, while a refusal or time-out empties the queue. Levels are
 * written to the profile and _islandData when the reply comes, the picture changes later, and
 * _underConstruction marks the time between. Attacks, reconnects and the random-building wheel
 * write to the same data. Init must come before InitIsland.
 */
#include "island/PlayerIslandManager.h"

#include <algorithm>
#include <utility>

#include "core/CheckMoments.h"
#include "core/EventManager.h"
#include "core/SceneSwitcher.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "events/BoostActivities.h"
#include "island/BuildingController.h"
#include "island/IslandAnalytics.h"
#include "island/IslandCompletion.h"
#include "island/IslandController.h"
#include "island/IslandEntrance.h"
#include "island/IslandGuide.h"
#include "island/IslandHelper.h"
#include "island/IslandProgressController.h"
#include "island/IslandServices.h"
#include "island/IslandWheelController.h"
#include "merge/EquipChestManager.h"
#include "model/ItemChangeEventParam.h"
#include "model/ProfileChanges.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"
#include "ui/EffectManager.h"
#include "ui/Hud.h"
#include "ui/StarController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerIslandManager";
constexpr int kNoticeTimeout = -200;
constexpr int kNoticeAlreadyBuilt = 90009;
constexpr int kNoticeAlreadyRepaired = 90010;

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A refused build's totals: the ones the server sent.
ProfileChanges ServerTotals(const QKS2CBuildOrFix& reply) {
    ProfileChanges totals;
    // A total that is absent or zero stays unset, so Apply is not handed a zero as if it were the
    // player's balance.
    if (reply.coins && *reply.coins > 0)
        totals.coins = reply.coins;
    if (reply.stars && *reply.stars > 0)
        totals.stars = reply.stars;
    totals.showStars = true;
    return totals;
}

// What a build or repair took: the totals after it, or its price.
// A build's points and offers count at once, as a spin's do. A reply that completes the
// island leaves its events to the completion, which joins them once the new island's download
// is over.
void FeedEventsAndOffers(const QKS2CBuildOrFix& reply) {
    if (reply.superSaleStore || reply.multiTiersStore)
        StoreManager::Instance().updateActivityProducts(reply.superSaleStore,
                                                        reply.multiTiersStore);
    if (reply.nextIslandId > 0)
        return;
    ActivityManager& events = ActivityManager::Instance();
    if (reply.activityConfig && !reply.activityConfig->empty())
        events.updateActivityConfig(*reply.activityConfig);
    if (!reply.activityList.empty())
        events.updateActivitys(reply.activityList);
    if (reply.futureActivityConfig && !reply.futureActivityConfig->empty())
        events.updateFutureActivityConfig(*reply.futureActivityConfig);
}

// Under kCodeSuccessWithTotals the reply's coins and stars go in as totals. Otherwise costCoins
// alone is booked as a cost, and the stars are left to FinishOperation or BookLateBuildOrFix,
// which add them from addedStars.
ProfileChanges Payment(const QKS2CBuildOrFix& reply, int code) {
    if (code == PlayerIslandManager::kCodeSuccessWithTotals)
        return {.coins = reply.coins, .stars = reply.stars, .showStars = true};
    const std::string reason = reply.fixFlag == 1 ? "building_fix" : "building_buy";
    return {.coinsCost = ProfileChanges::Coins{reply.costCoins, reason}};
}

const Island* ProfileIsland() {
    if (!HProfileManager::HasInstance())
        return nullptr;
    const auto& island = HProfileManager::Instance().Profile().island;
    return island ? &*island : nullptr;
}
}  // namespace

namespace {

// The first island manager that woke and still lives.
Handle<PlayerIslandManager>& Held() {
    static Handle<PlayerIslandManager> held;
    return held;
}

}  // namespace

PlayerIslandManager& PlayerIslandManager::Create() {
    Node& node = Node::Create("PlayerIslandManager");
    SceneLoader::DontDestroyOnLoad(node);
    return node.AddComponent<PlayerIslandManager>();
}

PlayerIslandManager* PlayerIslandManager::Find() {
    PlayerIslandManager* manager = Held().Get();
    return manager && !manager->IsDestroying() ? manager : nullptr;
}

void PlayerIslandManager::Awake() {
    if (!Find())
        Held() = Handle<PlayerIslandManager>(this);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::IslandBeAttacked, this,
                                       &PlayerIslandManager::OnIslandBeAttacked);
    _connections += events.AddListener(EventManager::Keys::OnReconnectSuccess, this,
                                       &PlayerIslandManager::OnReconnectSuccess);
    _connections += events.AddListener(EventManager::Keys::ReturnToPlayerScene, this,
                                       &PlayerIslandManager::OnRefreshAndCheckRandomBuilding);
    _connections += events.AddListener(EventManager::Keys::RefreshQuickBuild, this,
                                       &PlayerIslandManager::OnRefreshAndCheckRandomBuilding);
    _connections += events.AddListener(EventManager::Keys::ActivityEnd, this,
                                       &PlayerIslandManager::OnActivityEnd);
    _connections += events.AddListener(EventManager::Keys::ItemChanged, this,
                                       &PlayerIslandManager::OnItemChanged);
}

void PlayerIslandManager::OnDestroy() {
    EndGuidingFirstBuilding(false);
    UnloadShownIslandBundle();
    // Some of these timers capture this without the guard, as the delayed placement in
    // showRandomBuildingAnim does, so they have to be dropped before the manager is gone.
    _timers.Clear();
    _buildAnimManager.Release();
    _connections.Clear();
    _guard.Disconnect();
}

void PlayerIslandManager::Init(const Island& island) {
    _islandData = island.ConvertToIslandData();
}

// Works in two ways. With a node it attaches the new island, gives it a canvas and hooks up the
// taps; with null it skips all that and sets up the controller already attached, if there is one.
// Both ways end in the controller's Init with the current _islandData.
void PlayerIslandManager::InitIsland(Node* islandObj) {
    EndGuidingFirstBuilding(false);
    _welcomeShown = false;
    if (islandObj) {
        if (!AttachIsland(islandObj, _islandData.Name))
            return;
        IslandController& ctrl = *Controller();
        // The price tags float over the island in their own overlay, which moves with the
        // island and lies under every screen the UI opens over it.
        Node& canvas = Node::Create("IslandCanvas", &ctrl.node());
        const float uiUnit = 1 / EffectManager::kCanvasUnitsPerWorldUnit;
        canvas.transform().scale = {uiUnit, uiUnit, 1};
        canvas.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
        _islandCanvas = &canvas;
        ctrl._playerIslandManager = this;
        for (const auto& bc : ctrl.buildingControllerList()) {
            if (BuildingController* b = bc.Get()) {
                b->OnClicked = _guard.Guard([this](BuildingController& clicked) {
                    OnFixOrShowShop(static_cast<int32_t>(clicked.Data().Type));
                });
            }
        }
        InitExtraAnims();
        // The progress holder hangs under the manager's own node, not the island's, so it is
        // created once and set up again for each later island.
        if (!_progress) {
            Node& holder = Node::Create("IslandProgressCanvas", &node());
            holder.transform().scale = {uiUnit, uiUnit, 1};
            holder.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
            _progress = IslandProgressController::Create(holder);
        } else {
            _progress->init();
        }
    }
    IslandController* ctrl = Controller();
    if (!ctrl)
        return;
    const TableIsland* row = TableManager::GetIslandById(_islandData.Id);
    ctrl->Init(_islandData, IslandMode::Player,
               row ? row->maxBuildingLevel : TableIsland::DEFAULT_BUILDING_NUM,
               _islandCanvas.Get());
    RefreshBuildings();
}

void PlayerIslandManager::RefreshPriceTags() {
    if (IslandController* ctrl = Controller())
        ctrl->refreshBuildingButtonStatus();
}

void PlayerIslandManager::RedrawBuilding(int32_t type) {
    BuildingController* bc = GetBuildingCtrl(type);
    const BuildingData* data = _islandData.GetBuildingData(type);
    if (!bc || !data)
        return;
    bc->SetData(*data);
    RefreshBuilding(*bc);
}

int64_t PlayerIslandManager::GetCurrPrice(const BuildingData& building) const {
    const TableIsland* row = TableManager::GetIslandById(_islandData.Id);
    const TableBuilding* b = row ? row->GetBuilding(static_cast<int32_t>(building.Type)) : nullptr;
    int64_t price = -1;
    if (b) {
        const auto& list = building.Damaged ? b->fixPrices : b->prices;
        // A repair is priced by the level the building has, an upgrade by the step after it. At
        // level 2 a damaged building takes fixPrices[1], a whole one prices[2]. An index outside
        // the list, such as a whole building whose level equals the list's size, leaves the price
        // at -1, which the callers take as nothing to buy.
        const int32_t index = building.Damaged ? building.Level - 1 : building.Level;
        if (index >= 0 && static_cast<size_t>(index) < list.size())
            price = list[static_cast<size_t>(index)];
    }
    if (price < 0) {
        Log::Error(kTag, "GetCurrPrice(): can not get curr level's price.");
        // A missing step stays missing: a discount must never turn it into a free one.
        return -1;
    }
    const int percent =
        IslandManiaActivity::getIslandManiaPercent(static_cast<int32_t>(building.Type));
    // Integer arithmetic rounds the discounted price down: 20 percent off 1001 is 1001 * 80 / 100
    // = 800. The cap at 100 keeps a larger percentage from making the price negative, which would
    // read as a missing step.
    if (percent >= 1)
        price = price * (100 - std::min(percent, 100)) / 100;
    return price;
}

// The head entry stays in the queue until its reply, so this also covers the building whose
// request is out. It no longer covers one whose reply has come but whose animation still runs;
// IsUnderConstruction does.
bool PlayerIslandManager::IsQueued(int32_t buildingType) const {
    return std::any_of(_queue.begin(), _queue.end(),
                       [buildingType](const Entry& e) { return e.type == buildingType; });
}

bool PlayerIslandManager::IsUnderConstruction(int32_t buildingType) const {
    return buildingType >= 0 && buildingType < static_cast<int32_t>(IslandData::kBuildingCount) &&
           _underConstruction[static_cast<size_t>(buildingType)];
}

void PlayerIslandManager::OnFixOrShowShop(int32_t buildingType) {
    // While the HUD asks for a swipe to the slot, a building tap would start a build instead.
    if (const Hud* hud = Hud::Current(); hud && hud->GuidesSwipeLeft())
        return;
    const BuildingData* b = _islandData.GetBuildingData(buildingType);
    if (!b)
        return;
    if (b->Damaged) {
        if (!IsQueued(buildingType))
            FixBuilding(buildingType, "island_");
    } else if (IslandHelper::isQuickBuildAccess()) {
        UpgradeBuilding(buildingType, "island_");
    }
}

void PlayerIslandManager::UpgradeBuilding(int32_t buildingType, const std::string& extraInfo) {
    BuildingData* b = _islandData.GetBuildingData(buildingType);
    if (!b || IsQueued(buildingType) || MayStillBeAnswered(buildingType))
        return;
    // Called before the price and coin checks, so the guide hears of the request even when nothing
    // is bought. Its answer is used further down, after those checks have passed.
    const bool firstBuilding = IslandGuide::OnBuildRequested();
    const int64_t price = GetCurrPrice(*b);
    if (price < 0) {
        Log::Error(kTag, "UpgradeBuilding(): building " + std::to_string(buildingType) +
                             " has no next level to buy");
        return;
    }
    if (HProfileManager::Instance().Coins() < price) {
        checks::ShowLackCoinTips(price, "build", buildingType, b->Level);
        return;
    }
    // Input is held only once the build is really under way, so that every path that holds it
    // gives it back: the build's finish, a refusal, a time-out or the island going away.
    if (firstBuilding && !_guidingFirstBuilding) {
        _guidingFirstBuilding = true;
        UIManager::Instance().ForbidInteract(true);
    }
    Enqueue(buildingType, false, extraInfo);
}

void PlayerIslandManager::EndGuidingFirstBuilding(bool built) {
    // The exchange clears the flag as it reads it, so the many paths that end a build can all call
    // this and the guide is told once per held build.
    if (!std::exchange(_guidingFirstBuilding, false))
        return;
    IslandGuide::EndFirstBuilding(built);
}

void PlayerIslandManager::FixBuilding(int32_t buildingType, const std::string& extraInfo) {
    BuildingData* b = _islandData.GetBuildingData(buildingType);
    if (!b || !b->Damaged || IsQueued(buildingType) || MayStillBeAnswered(buildingType))
        return;
    const int64_t price = GetCurrPrice(*b);
    if (price <= 0)
        return;
    if (HProfileManager::Instance().Coins() < price) {
        checks::ShowLackCoinTips(price, "fix_building", buildingType, b->Level);
        return;
    }
    Enqueue(buildingType, true, extraInfo);
}

// The type must be a valid building index, since the array below is not range-checked; both
// callers have looked up its BuildingData first. The animation starts here, before the server has
// answered, so a tap shows at once. If the request then fails, ClearBuildOrFixQueue takes the
// building back to its old picture.
bool PlayerIslandManager::Enqueue(int32_t buildingType, bool fix, const std::string& extraInfo) {
    EventManager::Instance().TriggerEvent(EventManager::Keys::FixBuilding);
    _underConstruction[static_cast<size_t>(buildingType)] = true;
    if (BuildingController* bc = GetBuildingCtrl(buildingType)) {
        bc->BeginBuild();
        _buildAnimManager.BeginAnim(node(), *bc);
    }
    _queue.push_back({buildingType, fix, extraInfo, Time::time()});
    ++_underBuildCnt;
    Log::Info(kTag, "UnderBuildCnt: " + std::to_string(_underBuildCnt));
    ProcessBuildOrFixQueue();
    return true;
}

void PlayerIslandManager::ProcessBuildOrFixQueue() {
    if (_state == State::Waiting || _queue.empty())
        return;
    Entry& head = _queue.front();
    // The status is filled in at sending, not at the tap, because builds ahead in the queue may
    // have changed the island meanwhile. An entry with another extraInfo is sent as it was given.
    if (StartsWith(head.extraInfo, "island_"))
        head.extraInfo = "island_" + IslandHelper::GetBuildingFixStatusStr(&_islandData);
    const BuildingData& b = *_islandData.GetBuildingData(head.type);
    QKC2SBuildOrFix request;
    request.islandId = _islandData.Id;
    request.buildingType = head.type;
    // Read from the building as it stands now, not from head.fix: one that was damaged while it
    // waited in the queue goes out as a repair.
    request.fixFlag = b.Damaged ? 1 : 0;
    request.buildingLevel = b.Level;
    request.extraInfo = head.extraInfo;
    // Set before Send, because OnBuildOrFixEnded drops an end that arrives in any state but
    // Waiting. It also keeps a second entry from being sent alongside this one.
    _state = State::Waiting;
    // The building type as a string is the key under which MayStillBeAnswered later asks for a
    // late reply. Although head is a reference, the capture copies the entry, so the late handler
    // still has it after the queue has been popped or cleared.
    _buildOrFix.Send(
        std::to_string(head.type), std::make_shared<QKC2SBuildOrFix>(std::move(request)),
        _guard.Guard([this](const StateRequest::Result& result) { OnBuildOrFixEnded(result); }),
        _guard.Guard([this, head](const NetManager::S2CPtr& reply) {
            BookLateBuildOrFix(head, std::dynamic_pointer_cast<QKS2CBuildOrFix>(reply));
        }));
}

RequestRules PlayerIslandManager::BuildOrFixRules() {
    RequestRules rules;
    rules.timeoutSec = kRequestTimeout;
    return rules;
}

// After a time-out the server may still carry out the old request, and a second one for the same
// building could then be paid for as well. The building is held back while a late reply is
// awaited; others can still be queued.
bool PlayerIslandManager::MayStillBeAnswered(int32_t buildingType) const {
    if (!_buildOrFix.AwaitingLateReply(std::to_string(buildingType)))
        return false;
    Log::Warning(kTag, "building " + std::to_string(buildingType) +
                           ": its last request may still be answered; not offered again yet");
    return true;
}

void PlayerIslandManager::OnBuildOrFixEnded(const StateRequest::Result& result) {
    if (_state != State::Waiting || _queue.empty()) {
        Log::Error(kTag, "OnBuildOrFixEnded(): no build waits for this end");
        return;
    }
    // A refusal goes the same way as a success, because its reply carries the error code and the
    // values that bring coins or level back in step. Other outcomes are handled as a time-out.
    if (result.outcome == StateRequest::Outcome::Succeeded ||
        result.outcome == StateRequest::Outcome::Refused)
        ResponseBuildOrFixed(result.As<QKS2CBuildOrFix>());
    else
        BuildOrFixTimeout();
}

void PlayerIslandManager::ResponseBuildOrFixed(const std::shared_ptr<QKS2CBuildOrFix>& reply) {
    // A copy, because the entry is popped or cleared below while its type, time and extraInfo are
    // still needed.
    const Entry head = _queue.front();
    if (!reply) {
        Log::Error(kTag, "ResponseBuildOrFixed(): the reply is not a build reply; refused");
        _state = State::Responded;
        ClearBuildOrFixQueue();
        return;
    }
    // The reply must echo the request it answers. One that does not is refused as a failure:
    // the request it came for is over, so waiting on would hold the queue for ever.
    if (reply->buildingType != head.type ||
        (reply->islandId != 0 && reply->islandId != _islandData.Id)) {
        Log::Error(kTag, "ResponseBuildOrFixed(): the reply names building " +
                             std::to_string(reply->buildingType) + " of island " +
                             std::to_string(reply->islandId) + ", not the request's; refused");
        _state = State::Responded;
        ClearBuildOrFixQueue();
        return;
    }
    const int code = reply->getErrorCode();
    const bool succeeded = code == 0 || code == kCodeSuccessWithTotals;
    HProfileManager& profile = HProfileManager::Instance();
    // One refusal drops the whole queue, not just its head. The queue is cleared before the reply
    // is used: that takes the construction mark off the building, so WriteBuildingValue can redraw
    // it at once in the already-done case.
    if (!succeeded) {
        _state = State::Responded;
        ClearBuildOrFixQueue();
        Log::Error(kTag, "ResponseBuildOrFixed(): error code=" + std::to_string(code));
        if (code == kCodeCoinsOutOfStep) {
            profile.Apply(ServerTotals(*reply));
            RefreshPriceTags();
        } else if (code == kCodeAlreadyDone) {
            NetUi::Current().ShowNotice(head.fix ? kNoticeAlreadyRepaired : kNoticeAlreadyBuilt,
                                        nullptr, 0);
            WriteBuildingValue(head.type, reply->buildingLevel);
        } else {
            NetUi::Current().ShowNotice(code, nullptr, 0);
        }
        return;
    }

    // Must come before the next request leaves, since that request's status string is made from
    // _islandData. The building is still marked as under construction, so its data changes now and
    // its old picture stays until the animation swaps it.
    WriteBuildingValue(head.type, reply->buildingLevel);
    _state = State::Responded;
    _queue.pop_front();
    // The next request leaves now, before this building's animation ends.
    ProcessBuildOrFixQueue();
    BookBuildOrFix(head, reply, code, false);

    const int32_t type = head.type;
    auto finish = _guard.Guard([this, type, reply] { FinishOperation(type, true, reply); });
    BuildingController* bc = GetBuildingCtrl(type);
    if (!bc || !_buildAnimManager.Inited()) {
        AfterAnim(head.beginTime, finish);
        return;
    }
    Handle<BuildingController> building(bc);
    // The picture changes in the course of the animation, while the construction mark is still
    // set, so this calls RedrawBuilding directly; WriteBuildingValue would skip the redraw. The
    // mark is cleared by finish, which also counts in the stars and starts the island's
    // completion.
    auto change = _guard.Guard([this, building, type] {
        if (BuildingController* b = building.Get())
            b->EndBuild(_guard.Guard([this, type] { RedrawBuilding(type); }), nullptr);
    });
    _buildAnimManager.EndAnim(*bc, true, change, finish);
}

void PlayerIslandManager::BookBuildOrFix(const Entry& head,
                                         const std::shared_ptr<QKS2CBuildOrFix>& reply, int code,
                                         bool late) {
    HProfileManager& profile = HProfileManager::Instance();
    profile.Apply(Payment(*reply, code));
    FeedEventsAndOffers(*reply);
    if (code == kCodeSuccessWithTotals && !late)
        AudioManager::Instance().playSound(std::string(AudioNames::BuildStar));
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnBuildBuilding);
    island::LogBuildOrFix(reply->fixFlag == 1, reply->extraInfo.value_or(head.extraInfo),
                          BuildingTypeName(head.type),
                          IslandHelper::GetBuildingFixStatusStr(&_islandData),
                          reply->buildingLevel % 10, reply->costCoins, profile.Coins());

    // Island rewards are credited by their own presentation later.
    std::optional<int64_t> expected = reply->coins;
    // The reply's coins already include the island rewards, but the profile does not yet, so they
    // are taken off before the comparison value is passed on. With 5000 coins in the reply, 1200
    // from newIslandReward and 300 from islandMasterReward, checkedCoins is 3500. A reply without
    // coins leaves it empty.
    if (expected && reply->newIslandReward)
        *expected -= reply->newIslandReward->getItemCount(ItemType::Coin);
    if (expected && reply->islandMasterReward)
        *expected -= reply->islandMasterReward->getItemCount(ItemType::Coin);
    profile.Apply({.checkedCoins = expected});
}

// Leaves _state and the queue alone: the entry was dropped at the time-out, and another building's
// request may be under way by now. The head passed in is the copy made when the request was sent.
void PlayerIslandManager::BookLateBuildOrFix(const Entry& head,
                                             const std::shared_ptr<QKS2CBuildOrFix>& reply) {
    if (!reply || reply->buildingType != head.type ||
        (reply->islandId != 0 && reply->islandId != _islandData.Id)) {
        Log::Error(kTag, "BookLateBuildOrFix(): the late reply does not answer building " +
                             std::to_string(head.type) + "; dropped");
        return;
    }
    // The player was told the build failed; what the server did after all is booked without a
    // notice or an animation.
    const int code = reply->getErrorCode();
    Log::Info(kTag, "BookLateBuildOrFix(): building " + std::to_string(head.type) +
                        " answered late, code=" + std::to_string(code));
    if (code == kCodeCoinsOutOfStep) {
        HProfileManager::Instance().Apply(ServerTotals(*reply));
        RefreshPriceTags();
        return;
    }
    if (code == kCodeAlreadyDone) {
        WriteBuildingValue(head.type, reply->buildingLevel);
        return;
    }
    if (code != 0 && code != kCodeSuccessWithTotals)
        return;
    WriteBuildingValue(head.type, reply->buildingLevel);
    BookBuildOrFix(head, reply, code, true);
    // With totals the stars were already set through Payment, so adding addedStars here would
    // count them twice.
    if (code != kCodeSuccessWithTotals)
        HProfileManager::Instance().Apply({.starsAdded = reply->addedStars});
    if (reply->equipChest)
        EquipChestManager::CreditEquipChest(*reply->equipChest, "build");
    RefreshPriceTags();
    // The server is on the next island now: the completion takes the player there.
    if (reply->nextIslandId > 0)
        IslandCompletion::Start(reply, *this);
}

// Waits out the rest of the minimum build time, then the part of the animation after it. Taking 2
// seconds as the minimum and 3 as the whole, a reply after 0.5 seconds leaves 1.5 + 1 = 2.5, so
// the build lasts 3 in all; a reply after 5 seconds leaves 0 + 1 = 1.
void PlayerIslandManager::AfterAnim(double beginTime, std::function<void()> fn) {
    // Without the island's pictures the build still takes the hammer's time.
    const double left =
        std::max(0.0, beginTime + BuildAnimController::MIN_BUILD_DURATION - Time::time()) +
        kBuildAnimSeconds - BuildAnimController::MIN_BUILD_DURATION;
    _timers += Timer::Delay(left, std::move(fn));
}

void PlayerIslandManager::FinishOperation(int32_t type, bool succeeded,
                                          const std::shared_ptr<QKS2CBuildOrFix>& reply) {
    _underConstruction[static_cast<size_t>(type)] = false;
    // The clamp matters when one building still animates while the next one's request fails:
    // ClearBuildOrFixQueue sets the count to 0, and the first building's finish would then take it
    // to -1.
    _underBuildCnt = std::max(0, _underBuildCnt - 1);
    Log::Info(kTag, "UnderBuildCnt: " + std::to_string(_underBuildCnt));
    EndGuidingFirstBuilding(succeeded && reply);
    if (!succeeded || !reply)
        return;
    IslandGuide::CheckStar();
    // Under kCodeSuccessWithTotals, BookBuildOrFix has already set the stars from the totals and
    // played the sound, so both are left out here.
    if (reply->getErrorCode() != kCodeSuccessWithTotals) {
        // The HUD counts the new stars in when the flying star arrives.
        HProfileManager::Instance().Apply({.starsAdded = reply->addedStars});
        FlyStarToHud();
        if (reply->equipChest) {
            const BuildingController* bc = GetBuildingCtrl(type);
            EquipChestManager::Instance().OnGetEquipChest(
                *reply->equipChest, bc ? WorldPosition(bc->node()) : Vector3{}, "build");
        }
        AudioManager::Instance().playSound(std::string(AudioNames::BuildStar));
    }
    // Comes last, after the animation and the star, so the finished building is seen before the
    // completion begins.
    if (reply->nextIslandId > 0)
        IslandCompletion::Start(reply, *this);
}

void PlayerIslandManager::BuildOrFixTimeout() {
    // Leaving Waiting lets the next tap send again. The timed-out request itself can still be
    // answered, and then ends in BookLateBuildOrFix.
    _state = State::Timeout;
    ClearBuildOrFixQueue();
    NetUi::Current().ShowNotice(kNoticeTimeout, nullptr, 0);
}

// Does not touch _state: each caller moves it off Waiting first, otherwise ProcessBuildOrFixQueue
// would send nothing more. Buildings whose success was already popped are not in the queue, so
// their animations run on to FinishOperation.
void PlayerIslandManager::ClearBuildOrFixQueue() {
    // Coins were not taken for any of them; every queued building shows its old picture again.
    for (const Entry& e : _queue) {
        _underConstruction[static_cast<size_t>(e.type)] = false;
        if (BuildingController* bc = GetBuildingCtrl(e.type)) {
            bc->EndBuild(nullptr, nullptr);
            RedrawBuilding(e.type);
            _buildAnimManager.EndAnim(*bc, false, nullptr, nullptr);
        }
    }
    _queue.clear();
    _underBuildCnt = 0;
    Log::Info(kTag, "UnderBuildCnt: 0");
    EndGuidingFirstBuilding(false);
}

// Writes the profile and _islandData together, because prices, requests and pictures are taken
// from _islandData while a reconnect copies the profile over it. A value put into one alone would
// be lost or go unseen.
void PlayerIslandManager::WriteBuildingValue(int32_t type, int32_t value) {
    if (HProfileManager::HasInstance())
        HProfileManager::Instance().SetIslandBuilding(type, value);
    if (BuildingData* b = _islandData.GetBuildingData(type))
        b->SetLevel(value);
    // A building under construction changes its picture when its animation says so.
    if (!IsUnderConstruction(type))
        RedrawBuilding(type);
}

void PlayerIslandManager::OnIslandBeAttacked(IEventParam* param) {
    auto* p = dynamic_cast<IslandBeAttackedParam*>(param);
    if (!p || !HProfileManager::HasInstance())
        return;
    if (p->AddedStars != 0)
        HProfileManager::Instance().AddStars(p->AddedStars, HProfileManager::Notify::Screens);
    WriteBuildingValue(p->BuildingType, p->BuildingLevel);
    if (p->AddedStars != 0)
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnBuildBuilding);
}

void PlayerIslandManager::OnReconnectSuccess(IEventParam*) {
    if (const Island* island = ProfileIsland(); island && island->id == _islandData.Id) {
        // After a reconnect the profile is taken as the truth and overwrites every building here.
        // The id check above matters because the profile may already name another island, whose
        // levels do not belong on this one.
        for (size_t t = 0; t < IslandData::kBuildingCount; ++t)
            _islandData.Buildings[t].SetLevel(island->BuildingValue(static_cast<BuildingType>(t)));
        if (IslandController* ctrl = Controller()) {
            ctrl->Refresh(_islandData);
            RefreshBuildings();
        }
    }
}

void PlayerIslandManager::OnActivityEnd(IEventParam* param) {
    // The island-mania discount ends with its event; the tags show full prices again.
    auto* ended = dynamic_cast<ActivityIdParam*>(param);
    if (ended && ended->activityType == ActivityType::ISLAND_MANIA)
        RefreshPriceTags();
}

void PlayerIslandManager::OnItemChanged(IEventParam* param) {
    auto* change = dynamic_cast<ItemChangeEventParam*>(param);
    const SceneSwitcher* scenes = SceneSwitcher::Current();
    // Coin changes while another scene is shown are passed over; onPreEnter refreshes the tags
    // before the panel is entered.
    if (change && change->ItemType == ItemType::Coin && scenes &&
        scenes->getShowSceneName() == "island")
        RefreshPriceTags();
}

void PlayerIslandManager::OnRefreshAndCheckRandomBuilding(IEventParam*) {
    RefreshPriceTags();
    checkRandomBuilding();
}

void PlayerIslandManager::FlyStarToHud() {
    const Hud* hud = Hud::Current();
    if (StarController* stars = hud ? hud->Stars() : nullptr)
        stars->FlyStar(WorldPosition(node()));
}

void PlayerIslandManager::checkRandomBuilding() {
    if (!randomBuildingFlag || !HProfileManager::HasInstance())
        return;
    const auto& bag = HProfileManager::Instance().Profile().bagItem;
    if (!bag)
        return;
    // The wheel already spins for the item; a second one would spend it twice.
    if (UIManager::HasInstance() && UIManager::Instance().ExistsUI<IslandWheelController>())
        return;
    // Takes the first random-building item and stops, so one wheel is opened per call. Further
    // items wait for a later ReturnToPlayerScene or RefreshQuickBuild event or another call.
    for (const Item& item : *bag) {
        if (item.itemType != ItemType::RandomBuilding)
            continue;
        if (item.guid != 0)
            showRandomBuildingAnim(item.guid, nullptr);
        return;
    }
}

// The callback, if given, runs on each way out: at once when there is no outcome or no such
// building, and after the placement has been shown otherwise. It does not run if the manager goes
// away first.
void PlayerIslandManager::showRandomBuildingAnim(int64_t guid, std::function<void()> callback) {
    // The popup asks for the position later, so this holds the manager through a Handle and
    // answers nullopt when the manager or the building is gone.
    auto where = [self =
                      Handle<PlayerIslandManager>(this)](int32_t type) -> std::optional<Vector3> {
        BuildingController* b = self ? self->GetBuildingCtrl(type) : nullptr;
        if (!b)
            return std::nullopt;
        return WorldPosition(b->node());
    };
    IslandWheelController::createAndPop(
        guid, _guard.Guard([this, callback](const std::optional<RandomBuildingOutcome>& outcome) {
            if (!outcome) {
                // The server placed nothing: the island stays as it is.
                if (callback)
                    callback();
                return;
            }
            const int32_t type = outcome->buildingType;
            const int32_t value = outcome->buildingLevel;
            const int32_t stars = outcome->addedStars;
            Log::Info(kTag, "showRandomBuildingAnim(): the wheel places building " +
                                std::to_string(type) + " at level " + std::to_string(value));
            // The profile takes the value at once, while _islandData and the picture follow a
            // second later. The server's placement is therefore kept in the profile even if the
            // manager is destroyed before the timer fires.
            if (HProfileManager::HasInstance())
                HProfileManager::Instance().SetIslandBuilding(type, value);
            BuildingData* b = _islandData.GetBuildingData(type);
            if (!b) {
                if (callback)
                    callback();
                return;
            }
            // Marks the building for the length of the delay, so a value written meanwhile, by an
            // attack for instance, changes the data without redrawing the picture early.
            _underConstruction[static_cast<size_t>(type)] = true;
            _timers += Timer::Delay(1.0, [this, type, value, stars, callback] {
                _islandData.GetBuildingData(type)->SetLevel(value);
                _underConstruction[static_cast<size_t>(type)] = false;
                RedrawBuilding(type);
                HProfileManager::Instance().AddStars(stars, HProfileManager::Notify::Quiet);
                FlyStarToHud();
                AudioManager::Instance().playSound(std::string(AudioNames::BuildStar));
                // Gives the star a second to fly, so the callback runs about 1.0 + 1.0 = 2 seconds
                // after the wheel has reported its outcome.
                _timers += Timer::Delay(1.0, [callback] {
                    if (callback)
                        callback();
                });
            });
        }),
        where);
}

void PlayerIslandManager::PlaceBuilding(int32_t buildingType, int32_t value, int32_t addedStars) {
    HProfileManager::Instance().AddStars(addedStars, HProfileManager::Notify::Screens);
    WriteBuildingValue(buildingType, value);
    RefreshPriceTags();
}

// ---- panel ----

void PlayerIslandManager::show() {
    node().SetActive(true);
}

void PlayerIslandManager::hide() {
    node().SetActive(false);
}

void PlayerIslandManager::onPreEnter() {
    RefreshPriceTags();
}

void PlayerIslandManager::onEnter() {
    Log::Info(kTag, "onEnter(): the island panel is shown");
    const Hud* hud = Hud::Current();
    Node* menu = hud ? hud->MenuButton() : nullptr;
    auto& effects = EffectManager::Instance();
    const Handle<Node> target(menu);
    effects.customSpinHolder = target;
    effects.customGemHolder = target;
    effects.customPetExpHolder = target;
    effects.customPetFoodHolder = target;
    if (IslandEntrance* entrance = IslandEntrance::Find()) {
        entrance->showRedPoint(false);
        entrance->ResetWeakGuide(-1);
    }
    // Asked again on each entry until CheckIslandShop returns true, then not until InitIsland
    // clears the flag for the next set-up.
    if (!_welcomeShown)
        _welcomeShown = IslandGuide::CheckIslandShop(*this);
}

void PlayerIslandManager::onLeave(PanelEnum nextPanel) {
    Log::Info(kTag, std::string("onLeave(): on to the ") + PanelEnumName(nextPanel) + " panel");
    if (IslandEntrance* entrance = IslandEntrance::Find()) {
        entrance->showRedPoint(true);
        entrance->ResetWeakGuide(0);
    }
    if (!EffectManager::HasInstance())
        return;
    auto& effects = EffectManager::Instance();
    // The coin target is cleared as well, though onEnter does not set it, so one set while the
    // panel was open does not outlast it.
    effects.customCoinHolder.Reset();
    effects.customSpinHolder.Reset();
    effects.customGemHolder.Reset();
    effects.customPetExpHolder.Reset();
    effects.customPetFoodHolder.Reset();
}

void PlayerIslandManager::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void PlayerIslandManager::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

}  // namespace tolvaro
