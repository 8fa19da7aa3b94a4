#include "player/ScriptedPlayer.h"

#include <utility>

#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "cards/CardEntrance.h"
#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/QKCardPopupController.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "events/HSlotActivityController.h"
#include "island/AttackPanelController.h"
#include "island/BuildingController.h"
#include "island/IslandHelper.h"
#include "island/IslandMessageManager.h"
#include "island/IslandTargetButton.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "island/QKAttackChangeController.h"
#include "island/QKAttackRaidResultController.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "island/RaidController.h"
#include "island/RaidIslandManager.h"
#include "island/TargetSceneBase.h"
#include "island/VisitIslandManager.h"
#include "island/VisitPanelController.h"
#include "island/map/QKMapScrollView.h"
#include "merge/EquipChestManager.h"
#include "player/PartList.h"
#include "player/ScriptedEquipTrip.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKCompensateController.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKDailyWheelController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "rewards/QKMenuController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "rewards/QKSystemRewardController.h"
#include "rewards/QKWelcomeBackController.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKBindRewardController.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/QKNewJoinController.h"
#include "social/RankPanelController.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

constexpr const char* kGuestButton = "LoginUI/LoginNode/BtnGuest";

}  // namespace

ScriptedPlayer::ScriptedPlayer() {
    for (const PartEntry& entry : RegisteredParts())
        _registered.emplace_back(entry.name);
    // What the player looks for in a scene is found once, when the scene has loaded.
    _sceneLoaded = SceneLoader::AddSceneLoaded([this](Scene&, LoadSceneMode) {
        _login = _guestTapped ? nullptr : SceneLoader::FindComponent<LoginSceneController>();
        _island.Reset();
        _islandLooked = false;
    });
    _routines.StartRoutine(Part::Play(_flow, Play()));
}

void ScriptedPlayer::Tick() {
    using namespace tolvaro;
    NoteScene();
    _messages.Tick();
    _events.Tick();
    PlayTarget();
    CollectSetReward();
    CollectSectionReward();
    _trader.OpenCardChests();
    _chests.Tick();
    // The login's checks hold the player: the flow waits while they do.
    _held = CollectRewards();
    if (_held)
        return;
    OpenGrantedBoxes();
    PlayIslandCompletion();
}

bool ScriptedPlayer::CollectRewards() {
    using namespace tolvaro;
    if (!CheckManager::HasInstance() || !UIManager::HasInstance())
        return false;
    const bool running = CheckManager::Instance().Running(CheckManager::Queue::Login);
    if (running)
        _checksStarted = true;
    if (!running) {
        if (_checksStarted && !_checksEnded) {
            _checksEnded = true;
            Log::Info(kTag, "the after-login checks are done after " +
                                std::to_string(_rewardsCollected) + " reward popups; " + Purse());
        }
        return false;
    }
    if (CollectLoginDailyBonus() || CollectSocialReward() || ReadNews() || _offers.Play() ||
        _tierPack.Play() || _events.DuringLoginChecks())
        return true;
    RewardClaimPopup* popup = OpenRewardPopup();
    if (!popup || popup->claimInFlight() || popup->onceFlag) {
        _popupSeen.Reset();
        return true;
    }
    if (_popupSeen.Get() != popup) {
        _popupSeen = popup;
        _popupSince = Time::time();
        Log::Info(kTag, std::string("the ") + std::string(popup->node().name()) +
                            " popup shows reward " + std::to_string(popup->reward->id) +
                            (popup->content && !popup->content->text.empty()
                                 ? " (\"" + popup->content->text + "\")"
                                 : std::string()));
        return true;
    }
    if (Time::time() - _popupSince < kPopupLookSeconds)
        return true;
    const std::string button =
        "UIRoot/PopupRoot/" + std::string(popup->node().name()) + "/CollectButton";
    Log::Info(kTag, "the player taps collect on reward " + std::to_string(popup->reward->id));
    if (!Input::Tap(button))
        Log::Error(kTag, "the collect button did not take the tap: " + Input::LastMiss());
    ++_rewardsCollected;
    return true;
}

bool ScriptedPlayer::CollectSocialReward() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    UIPopupBase* popup = nullptr;
    std::string shows;
    if (auto* bind = ui.FindUI<QKBindRewardController>(); bind && bind->bindReward) {
        popup = bind;
        shows = "the bind reward " + std::to_string(bind->bindReward->id);
    } else if (auto* joined = ui.FindUI<QKNewJoinController>(); joined && joined->inviteReward) {
        popup = joined;
        shows = "the friend-joined reward " + std::to_string(joined->inviteReward->id);
        if (joined->contentLabel && joined->spinLabel)
            shows += " (\"" + joined->contentLabel->text + "\", " + joined->spinLabel->text + ")";
    }
    if (!popup)
        return false;
    if (_socialSeen.Get() != popup) {
        _socialSeen = popup;
        _socialSince = Time::time();
        _socialTapped = false;
        Log::Info(kTag, std::string("the ") + std::string(popup->node().name()) + " popup shows " +
                            shows);
        return true;
    }
    if (_socialTapped || Time::time() - _socialSince < kPopupLookSeconds)
        return true;
    _socialTapped = true;
    Log::Info(kTag, "the player taps collect on " + shows);
    if (!Input::Tap("UIRoot/PopupRoot/" + std::string(popup->node().name()) + "/CollectButton"))
        Log::Error(kTag, "the collect button did not take the tap: " + Input::LastMiss());
    ++_rewardsCollected;
    return true;
}

void ScriptedPlayer::OpenGrantedBoxes() {
    using namespace tolvaro;
    if (!UIManager::HasInstance())
        return;
    UIManager& ui = UIManager::Instance();
    std::string tap;
    if (auto* gift = ui.FindUI<QKGiftBoxGetRewardController>(); gift && gift->clickStatus == 3)
        tap = gift->node().name() + "/CollectButton";
    if (auto* box = ui.FindUI<QKBoxGetRewardController>();
        box && (box->_stage == 1 || box->_stage == 3))
        tap = box->node().name();
    if (tap.empty() || Time::time() - _lastBoxTap < kPopupLookSeconds)
        return;
    _lastBoxTap = Time::time();
    Log::Info(kTag, "the player taps " + tap);
    if (!Input::Tap("UIRoot/PopupRoot/" + tap))
        Log::Error(kTag, "the box popup did not take the tap: " + Input::LastMiss());
}

void ScriptedPlayer::PlayIslandCompletion() {
    using namespace tolvaro;
    if (!UIManager::HasInstance())
        return;
    UIManager& ui = UIManager::Instance();
    auto* map = ui.FindUI<QKMapController>();
    QKMapScrollView* view = map ? map->scrollView() : nullptr;
    if (view && view->centeringIdx >= 0 && _mapSeen.Get() != map) {
        _mapSeen = map;
        std::string cells;
        for (int index : view->CellIndexes())
            cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
        Log::Info(kTag, "the island map shows " + std::to_string(map->islandExtras.size()) +
                            " entries in cells " + cells + ", centred on entry " +
                            std::to_string(view->centeringIdx + 1));
    }
    if (auto* finish = ui.FindUI<QKIslandFinishController>();
        finish && finish->ButtonsShown() && _finishSeen.Get() != finish) {
        _finishSeen = finish;
        Log::Info(kTag, "the finish popup has loaded island " + std::to_string(finish->islandId()) +
                            "; the player taps next");
        if (!Input::Tap("UIRoot/PopupRoot/" + finish->node().name() +
                        "/subCanvas/buttonNode/NextButton"))
            Log::Error(kTag, "the next button did not take the tap: " + Input::LastMiss());
    }
    auto* wheel = ui.FindUI<IslandWheelController>();
    if (wheel && _wheelSeen.Get() != wheel && TouchAllowed() &&
        TapWhenReady("UIRoot/PopupRoot/" + wheel->node().name() +
                     "/rootNode/buttonNode/SpinButton")) {
        _wheelSeen = wheel;
        Log::Info(kTag, "the random-building wheel shows; the player taps spin");
    }
}

bool ScriptedPlayer::CollectLoginDailyBonus() {
    using namespace tolvaro;
    auto* bonus = UIManager::Instance().FindUI<QKDailyBonusController>();
    if (!bonus)
        return false;
    if (auto* box = UIManager::Instance().FindUI<QKQKDailyBonusGiftBoxPopController>()) {
        const bool ready = box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen ||
                           box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitClose;
        if (ready &&
            TapWhenReady(std::string("UIRoot/PopupRoot/") + box->node().name() + "/CollectButton"))
            Log::Info(kTag, "the player taps the daily bonus's milestone box");
    } else if (bonus->clickFlag && !_loginBonusTapped &&
               TapWhenReady(std::string(kBonus) + "CollectButton")) {
        _loginBonusTapped = true;
        Log::Info(kTag, "the after-login daily bonus shows day " + std::to_string(bonus->dayCount) +
                            "; the player collects it");
    }
    return true;
}

tolvaro::RewardClaimPopup* ScriptedPlayer::OpenRewardPopup() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    if (auto* p = ui.FindUI<QKSystemRewardController>())
        return p;
    if (auto* p = ui.FindUI<QKCompensateController>())
        return p;
    return ui.FindUI<QKWelcomeBackController>();
}

std::vector<std::string> ScriptedPlayer::Unfinished() const {
    const std::pair<const char*, bool> parts[] = {
        {"ScriptedPlayer: the after-login checks", _checksEnded},
        {"ScriptedOffers", _offers.Finished()},
        {"ScriptedTierPack", _tierPack.Finished()},
        {"ScriptedLackOfSpins", _lackOfSpins.Finished()},
        {"ScriptedPetRoom", _pets.Finished()},
        {_dailyRewards.Name().c_str(), _dailyRewards.Finished()},
        {"ScriptedPlayer: the island and slot panels", _panelsVisited},
        {"ScriptedPlayer: the attack", _attacked},
        {"ScriptedPlayer: the raid", _raided},
        {"ScriptedPlayer: the card set's reward", _setRewardCollected},
        {"ScriptedPlayer: the collect event's section reward", _sectionRewardCollected},
        {"ScriptedPlayer: the friends, gifts and leaderboard", _social == kSocialDone},
        {"ScriptedPlayer: the friend's island visit", _visitClosed},
        {_news.Name().c_str(), _news.Finished()},
        {"ScriptedPlayer: the album", _albumFinished},
        {"CardTrader: the card sent", _trader.Sent()},
        {"CardTrader: the trade", _trader.Traded()},
        {"ScriptedShop", _shop.Finished()},
        {"ScriptedVideos", _videos.Finished()},
        {"ScriptedChests", _chests.Finished()},
        {"ScriptedPlayer: the island completed", _islandCompleted},
        {"ScriptedPlayer: the island map from the side menu", _menuMap == kMenuMapClosed},
        {"ScriptedPlayer: the next island", _finished},
    };
    std::vector<std::string> names;
    for (const auto& [name, finished] : parts)
        if (!finished)
            names.emplace_back(name);
    for (const auto& [name, finished] : _eventGames.Results())
        if (!finished)
            names.push_back(name);
    for (const Part& part : _registered)
        if (!part.Finished())
            names.push_back(part.Name() +
                            (part.GaveUp().empty() ? "" : " (" + part.GaveUp() + ")"));
    if (!_flow.GaveUp().empty())
        names.push_back("ScriptedPlayer: " + _flow.GaveUp());
    if (!_equipTrip.Finished())
        names.push_back(_equipTrip.Name() +
                        (_equipTrip.GaveUp().empty() ? "" : " (" + _equipTrip.GaveUp() + ")"));
    _events.AddUnfinished(names);
    return names;
}

void ScriptedPlayer::NoteScene() {
    using namespace tolvaro;
    IScene* scene = ShownScene();
    if (!scene || scene->Type() == _scene)
        return;
    _scene = scene->Type();
    Log::Info(kTag, std::string("scene: ") + SceneTypeName(_scene) + "; " + Purse());
}

void ScriptedPlayer::PlayTarget() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<TargetSceneBase*>(ShownScene());
    if (!scene || !scene->Manager() || !scene->Manager()->Inited())
        return;
    if (TakeResult())
        return;
    if (!TouchAllowed() || _tapWait)
        return;
    if (auto* attack = dynamic_cast<AttackIslandManager*>(scene->Manager())) {
        if (attack->RequestState() != TargetIslandManagerBase::State::None ||
            !attack->ButtonsShown() || attack->Switching() || !attack->targetInfo() ||
            !attack->targetInfo()->target)
            return;
        if (!TakeRevenge(*attack))
            return;
        for (int32_t t = 0; t < 5; ++t) {
            IslandTargetButton* button = attack->AttackButton(t);
            if (!attack->AttackButtons()[static_cast<size_t>(t)] || !button)
                continue;
            Log::Info(kTag, "the player taps the " + BuildingTypeName(t) + " of " +
                                attack->targetInfo()->target->name);
            if (Input::TapCollider(button->node()))
                _attacked = true;
            else
                Log::Error(kTag, "the tap missed: " + Input::LastMiss());
            WaitForTheTap();
            return;
        }
    } else if (auto* raid = dynamic_cast<RaidIslandManager*>(scene->Manager())) {
        if (!raid->raidRewardResponded() || raid->isRaiding() || raid->ResultShown() ||
            raid->raidedCnt() >= raid->rewardCount())
            return;
        for (const auto& spot : raid->Spots()) {
            RaidController* controller = spot.controller.Get();
            if (spot.Raided || spot.Processing || !controller)
                continue;
            Log::Info(kTag, "the player taps raid spot " + std::to_string(spot.Index) + " (dig " +
                                std::to_string(raid->raidedCnt() + 1) + ")");
            if (Input::TapCollider(controller->node()))
                _raided = true;
            else
                Log::Error(kTag, "the tap missed: " + Input::LastMiss());
            WaitForTheTap();
            return;
        }
    }
}

bool ScriptedPlayer::TakeResult() {
    using namespace tolvaro;
    auto* card = UIManager::HasInstance()
                     ? UIManager::Instance().FindUI<QKAttackRaidResultController>()
                     : nullptr;
    if (!card) {
        _cardSince = -1;
        return false;
    }
    if (_cardSince < 0)
        _cardSince = Time::time();
    if (card->Closing() || Time::time() - _cardSince < kReadCardSeconds)
        return true;
    Log::Info(kTag, "the result card: \"" + card->FirstText() + "\" / \"" + card->SecondText() +
                        "\"" + (card->ShareShown() ? ", share" : "") +
                        (card->BetBadgeShown() ? ", " + card->BetBadgeText() : "") +
                        "; the player taps OK");
    const std::string face = card->ShareShown() ? "ShareNode" : "NormalNode";
    if (Node* ok = card->node().Find(face + "/OkButton"); !ok || !Input::Tap(*ok)) {
        Log::Error(kTag, "the result card's OK did not take the tap: " + Input::LastMiss());
        card->OnResultOk();
    }
    return true;
}

void ScriptedPlayer::WaitForTheTap() {
    _tapWait = true;
    tolvaro::Timer::Post(0.5, [this] { _tapWait = false; });
}

bool ScriptedPlayer::TakeRevenge(tolvaro::AttackIslandManager& attack) {
    using namespace tolvaro;
    if (_revengeTarget && attack.targetInfo()->target->_id == *_revengeTarget) {
        if (!_revengeShown) {
            _revengeShown = true;
            Log::Info(kTag,
                      "the attack screen shows " + attack.targetInfo()->target->name +
                          "'s island " + std::to_string(attack.GetIslandData().Id) + ", buttons " +
                          IslandHelper::GetBuildingAttackStatusStr(&attack.GetIslandData()) +
                          "; the panel reads \"" +
                          (attack.attackPanel() ? attack.attackPanel()->NameText() : "") + "\"");
        }
        return true;
    }
    if (!_revengeAsked) {
        _revengeAsked = true;
        Log::Info(kTag, "the player taps the revenge button");
        Node* button =
            attack.attackPanel() ? attack.attackPanel()->node().Find("Revenge") : nullptr;
        if (!button || !Input::Tap(*button))
            Log::Error(kTag, "the revenge button missed: " + Input::LastMiss());
        return false;
    }
    auto* popup = UIManager::HasInstance()
                      ? UIManager::Instance().FindUI<QKAttackChangeController>()
                      : nullptr;
    if (!popup || _revengeTarget)
        return false;
    for (const auto& row : popup->Items()) {
        if (!row || row->itemType != AttackChangeItemType::Revenge)
            continue;
        _revengeTarget = row->data._id;
        Log::Info(kTag, "the player takes revenge on " + row->data.name);
        if (Node* button = row->node().Find("Revenge"); !button || !Input::Tap(*button))
            Log::Error(kTag, "the revenge row missed: " + Input::LastMiss());
        return false;
    }
    return false;
}

void ScriptedPlayer::Visit() {
    using namespace tolvaro;
    IScene* shown = ShownScene();
    if (_visit == 1 && shown && shown->Type() == SceneType::Visit) {
        auto* visit =
            dynamic_cast<VisitIslandManager*>(static_cast<TargetSceneBase*>(shown)->Manager());
        VisitPanelController* panel = visit ? visit->visitPanel() : nullptr;
        if (!panel) {
            Log::Error(kTag, "the visit shows no island");
            _visit = 2;
            SceneManager::Instance().SwitchBack();
            return;
        }
        if (!_visitSince)
            _visitSince = Time::time();
        Node* close = panel->node().Find("CloseButton");
        if (Time::time() - *_visitSince < kReadCardSeconds || !close)
            return;
        _visit = 2;
        Log::Info(kTag, "the visit shows \"" + panel->nameText->text + "\" (island " +
                            std::to_string(visit->GetIslandData().Id) + ", buildings " +
                            IslandHelper::GetBuildingFixStatusStr(&visit->GetIslandData()) + ", " +
                            std::to_string(visit->SmokeCount()) + " smoking), coins " +
                            panel->coinText->text + "; the player closes it");
        if (Input::Tap(*close)) {
            _visitClosed = true;
        } else {
            Log::Error(kTag, "the visit's close did not take the tap: " + Input::LastMiss());
            panel->Close();
        }
    } else if (_visit == 2 && shown && shown->Type() == SceneType::Player) {
        _visit = 3;
        _step = 5;
        Log::Info(kTag, "back from the visit");
    }
}

bool ScriptedPlayer::MenuMapLooked() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto* map = ui.FindUI<QKMapController>();
    QKMapScrollView* view = map ? map->scrollView() : nullptr;
    switch (_menuMap) {
        case 0:
            if (TouchAllowed() && TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                Log::Info(kTag, "the player opens the side menu for the island map");
                _menuMap = 1;
            }
            return false;
        case 1:
            if (TapWhenReady(std::string(kMenu) + "Entries/MapButton")) {
                Log::Info(kTag, "the player opens the island map");
                _menuMap = 2;
            }
            return false;
        case 2: {
            if (!view || view->centeringIdx < 0 || !TouchAllowed())
                return false;
            const Vector3 at = WorldPosition(view->node());
            const float pitch = view->cellHeight + view->cellSpacing;
            Log::Info(kTag, "the island map is centred on entry " +
                                std::to_string(view->centeringIdx + 1) +
                                "; the player drags it down by one island");
            if (!Input::DragAt({at.x, at.y}, {at.x, at.y - pitch}))
                Log::Error(kTag, "the map took no drag: " + Input::LastMiss());
            _menuMap = 3;
            return false;
        }
        case 3: {
            if (!view || view->scrollingToCenter)
                return false;
            std::string cells;
            for (int index : view->CellIndexes())
                cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
            Log::Info(kTag, "the map snapped to entry " + std::to_string(view->centeringIdx + 1) +
                                " (cells " + cells + "); the player closes it");
            if (!Input::Tap("UIRoot/PopupRoot/" + map->node().name() + "/CloseButton"))
                Log::Error(kTag, "the close button took no tap: " + Input::LastMiss());
            _menuMap = kMenuMapClosed;
            return false;
        }
        default:
            return map == nullptr;
    }
}

std::string ScriptedPlayer::BuildingLevels(const tolvaro::IslandData& data) {
    std::string levels;
    for (const auto& b : data.Buildings)
        levels += std::to_string(b.Level);
    return levels;
}

void ScriptedPlayer::Build() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    PlayerIslandManager* island = scene ? Island() : nullptr;
    if (!island) {
        Log::Error(kTag, "no island to build on");
        _step = 6;
        return;
    }
    if (_nextIsland) {
        _step = 6;
        _finished = true;
        Log::Info(kTag, "the player is on island " + std::to_string(island->GetIslandData().Id) +
                            " (" + HProfileManager::Instance().profile->island->name +
                            ", building levels " + BuildingLevels(island->GetIslandData()) +
                            "), back on the slot; " + Purse());
        if (SlotManager* slot = SlotManager::Current())
            Log::Info(kTag, "the slot is set up for island " +
                                std::to_string(HProfileManager::Instance().IslandId()) +
                                " (set-up " + std::to_string(slot->showCount()) + "): bet button " +
                                (slot->BetButtonShown() ? "shown" : "hidden") +
                                ", opening at island " +
                                std::to_string(ConfigManager::Instance().betOpenIsland()));
        return;
    }
    // A build's equipment chest is opened before the next building is tapped.
    if (island->IsBuildIng() || _islandCompleted ||
        EquipChestManager::Instance().IsProcessingGetEquip() || !TouchAllowed())
        return;
    // The price tags float over the island panel: the player goes there first.
    if (scene->ShownPanel() != PanelEnum::Island) {
        auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        if (_toIsland || !hud || hud->bottomAnimFlag() || !UIManager::Instance().canTouchPanel())
            return;
        _toIsland = true;
        Log::Info(kTag, "the player taps BuildButton to build on the island");
        if (!Input::Tap(std::string(kBar) + "BuildButton"))
            Log::Error(kTag, "the bottom bar did not take the tap: " + Input::LastMiss());
        return;
    }
    if (_builds > 0 && !_buildLogged) {
        _buildLogged = true;
        Log::Info(kTag, "build " + std::to_string(_builds) + " done; " + Purse());
        if (island->GetIslandData().Id != _buildIsland) {
            _islandCompleted = true;
            Log::Info(kTag, "island " + std::to_string(_buildIsland) + " is complete");
            return;
        }
    }
    if (_builds >= kMaxBuilds) {
        _step = 6;
        Log::Error(kTag, "the island was not completed after " + std::to_string(_builds) +
                             " builds; " + Purse());
        return;
    }
    _buildIsland = island->GetIslandData().Id;
    int32_t best = -1;
    int64_t bestPrice = 0;
    for (int32_t t = 0; t < 5; ++t) {
        const int64_t price = island->GetCurrPrice(*island->GetIslandData().GetBuildingData(t));
        if (price > 0 && price <= HProfileManager::Instance().Coins() &&
            (best < 0 || price < bestPrice)) {
            best = t;
            bestPrice = price;
        }
    }
    if (best < 0) {
        Log::Info(kTag, "the coins pay no building; " + Purse());
        _step = 6;
        return;
    }
    ++_builds;
    _buildLogged = false;
    // The price tag over the building takes the tap.
    BuildingController* building = island->GetBuildingCtrl(best);
    IslandUpgradeItem* tag = building ? building->UpgradeItem() : nullptr;
    Log::Info(kTag, "the player taps the " + BuildingTypeName(best) + "'s price tag (" +
                        (tag ? tag->priceLabel->text : std::string("none")) + " coins)");
    if (!tag || !Input::Tap(tag->node())) {
        Log::Error(kTag, "the price tag did not take the tap: " + Input::LastMiss());
        island->OnFixOrShowShop(best);
    }
    if (!island->IsBuildIng())
        Log::Error(kTag, "the tap started no build");
}

bool ScriptedPlayer::ReadNews() {
    using namespace tolvaro;
    auto* news = UIManager::Instance().FindUI<QKIslandMessageController>();
    if (!news) {
        _newsSeen.Reset();
        return false;
    }
    if (_newsSeen.Get() != news) {
        _newsSeen = news;
        _newsSince = Time::time();
        std::string rows;
        for (int i = 0; i < static_cast<int>(news->messages.size()); ++i)
            if (QKIslandMessageItem* row = news->Row(i))
                rows += "; " + IslandMessageTranscript::Plain(row->nameText->text) + " " +
                        row->infoText->text + " (" + row->timeText->text + ")";
        Log::Info(kTag, "the island news lists " + std::to_string(news->messages.size()) +
                            " messages" + rows);
        return true;
    }
    if (Time::time() - _newsSince < kPopupLookSeconds || news->hideOnce)
        return true;
    Log::Info(kTag, "the player closes the island news");
    if (!Input::Tap("UIRoot/PopupRoot/" + news->node().name() + "/CloseButton")) {
        Log::Error(kTag, "the news's close did not take the tap: " + Input::LastMiss());
        news->Close();
    }
    return true;
}

bool ScriptedPlayer::TapWhenReady(const std::string& path) {
    tolvaro::Node* node = tolvaro::SceneLoader::FindNode(path);
    return node && node->activeInHierarchy() && tolvaro::Input::Tap(path);
}

void ScriptedPlayer::Social() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    switch (_social) {
        case 0:
        case 3:
            if (TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                Log::Info(kTag, "the player opens the side menu");
                ++_social;
            }
            return;
        case 1:
            if (TapWhenReady(std::string(kMenu) + "Entries/FriendsButton")) {
                Log::Info(kTag, "the player opens the friends screen");
                ++_social;
            }
            return;
        case 4:
            if (TapWhenReady(std::string(kMenu) + "Entries/GiftsButton")) {
                Log::Info(kTag, "the player opens the gifts screen");
                ++_social;
            }
            return;
        case 2: {
            auto* screen = ui.FindUI<QKFriendController>();
            if (!screen || screen->friendsList.empty())
                return;
            std::string text;
            for (const HPlayer& f : screen->friendsList)
                text += " " + f.name +
                        (f.socialType == FacebookManager::kSocialRequest
                             ? " (asks to be friends)"
                             : " (" + std::to_string(f.stars) + " stars)");
            Log::Info(kTag, "friends screen:" + text + "; red dot now " +
                                std::to_string(FacebookManager::Instance().newFriendCount()));
            screen->onClose();
            _social = 3;
            return;
        }
        case 5: {
            auto* gifts = ui.FindUI<QKGiftsController>();
            if (!gifts || !gifts->isOpen)
                return;
            Log::Info(kTag,
                      "gifts screen: " + std::to_string(GiftsManager::Instance().GiftsCount()) +
                          " gifts waiting; the player taps the quick button (" +
                          (gifts->quickEnabled ? "green" : "grey") + ")");
            gifts->onQuickDone();
            _social = 6;
            return;
        }
        case 6: {
            auto* gifts = ui.FindUI<QKGiftsController>();
            if (gifts && gifts->netFlag)
                return;
            Log::Info(kTag, "gifts collected and sent; " + Purse() + "; gifts waiting " +
                                std::to_string(GiftsManager::Instance().GiftsCount()) +
                                ", quick button " +
                                (gifts && gifts->quickEnabled ? "green" : "grey"));
            if (gifts)
                gifts->onClose();
            Log::Info(kTag, "the player taps RankButton on the bottom bar");
            if (!Input::Tap(std::string(kBar) + "RankButton")) {
                Log::Error(kTag, "the bottom bar did not take the tap: " + Input::LastMiss());
                _step = 5;  // on to building
                return;
            }
            ++_social;
            return;
        }
        case 7:
        case 8: {
            auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
            auto* panel = scene ? dynamic_cast<RankPanelController*>(
                                      scene->Panel(static_cast<int>(PanelEnum::Rank)))
                                : nullptr;
            const std::string kind = RankPanelController::Kinds()[_social == 7 ? 0 : 1];
            if (!panel || panel->isNetWorking || panel->PlaceCount(kind) == 0)
                return;
            std::string text;
            for (size_t i = 0; i < panel->PlaceCount(kind); ++i) {
                const RankInfo* place = panel->getRankInfo(kind, static_cast<int>(i));
                text += " " + std::to_string(place->rank + 1) + "." +
                        (place->player
                             ? place->player->name + " " + std::to_string(place->player->stars)
                             : std::string("(invite)"));
            }
            Log::Info(kTag, "leaderboard, " + kind + " tab:" + text);
            if (_social == 7) {
                Log::Info(kTag, "the player taps the country tab");
                panel->onTabCountry();
            } else {
                // The best friend heads the friends board.
                panel->refreshTabClick(RankPanelController::Kinds()[0]);
            }
            ++_social;
            return;
        }
        case 9: {
            auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
            auto* panel = scene ? dynamic_cast<RankPanelController*>(
                                      scene->Panel(static_cast<int>(PanelEnum::Rank)))
                                : nullptr;
            ScrollList* list = panel ? panel->tableViews[0].Get() : nullptr;
            Node* first = list ? list->CellForRow(0) : nullptr;
            auto* cell = first ? first->GetComponent<QKLeaderboardCellController>() : nullptr;
            const RankInfo* place =
                panel ? panel->getRankInfo(RankPanelController::Kinds()[0], 0) : nullptr;
            if (!cell || !place || !place->player)
                return;
            Log::Info(kTag,
                      "the player taps " + place->player->name + "'s place to visit the island");
            cell->onClick();
            _social = kSocialDone;
            _visit = 1;
            return;
        }
        default:
            return;
    }
}

bool ScriptedPlayer::VisitPanels() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    TopUIController* hud = Hud();
    if (_panelTrip == 3)
        return true;
    if (!scene || !hud || hud->bottomAnimFlag() || !UIManager::Instance().canTouchPanel())
        return false;
    const char* next = _panelTrip == 0 ? "BuildButton" : "SlotButton";
    if (_panelTrip > 0) {
        const PanelEnum wanted = _panelTrip == 1 ? PanelEnum::Island : PanelEnum::Slot;
        // The island panel is the island itself, found once per scene.
        auto* shown = wanted == PanelEnum::Island
                          ? static_cast<Component*>(Island())
                          : dynamic_cast<Component*>(scene->Panel(static_cast<int>(wanted)));
        if (scene->ShownPanel() != wanted || !shown)
            return false;
        Log::Info(kTag, std::string("the ") + PanelEnumName(wanted) + " panel has slid in (x " +
                            std::to_string(shown->node().transform().position.x) + ")");
        if (_panelTrip == 2) {
            _panelTrip = 3;
            _panelsVisited = true;
            Log::Info(kTag, "the player spins the slot");
            return true;
        }
    }
    Log::Info(kTag, std::string("the player taps ") + next + " on the bottom bar");
    if (!Input::Tap(std::string(kBar) + next)) {
        Log::Error(kTag, std::string("the bottom bar did not take the tap: ") + Input::LastMiss());
        _panelTrip = 3;
        return true;
    }
    ++_panelTrip;
    return false;
}

void ScriptedPlayer::CollectSetReward() {
    using namespace tolvaro;
    auto* popup = UIManager::HasInstance()
                      ? UIManager::Instance().FindUI<QKCardPackCompletePopupController>()
                      : nullptr;
    if (!popup || popup->RequestUnderWay() || popup == _collected.Get())
        return;
    _collected = popup;
    const std::string spins =
        popup->rewardText ? popup->rewardText->text : std::string("no spin line");
    Log::Info(kTag, "set " + std::to_string(popup->_cardPackId) + " is complete: \"" + spins +
                        "\"; the player taps Collect; " + Purse());
    Node* collect = popup->node().Find("CollectButton");
    if (collect && Input::Tap(*collect))
        _setRewardCollected = true;
    else
        Log::Error(kTag, "the Collect button did not take the tap: " + Input::LastMiss());
}

void ScriptedPlayer::CollectSectionReward() {
    using namespace tolvaro;
    auto* popup = UIManager::HasInstance()
                      ? UIManager::Instance().FindUI<CollectActivityRewardController>()
                      : nullptr;
    if (popup && popup->clickFlag && !popup->onceFlag && popup != _sectionReward.Get()) {
        _sectionReward = popup;
        _sectionRewardOpen = true;
        std::string items;
        for (const Item& item : popup->itemList)
            items += (items.empty() ? "" : ", ") + std::to_string(item.itemCount) + " of type " +
                     std::to_string(static_cast<int>(item.itemType));
        Log::Info(kTag, "the collect event's section reward shows " + items +
                            "; the player taps Collect; " + Purse());
        Node* collect = popup->node().Find("CollectButton");
        if (!collect || !Input::Tap(*collect))
            Log::Error(kTag, "the Collect button did not take the tap: " + Input::LastMiss());
        return;
    }
    if (popup || !_sectionRewardOpen)
        return;
    _sectionRewardOpen = false;
    _sectionRewardCollected = true;
    SlotManager* slot = SlotManager::Current();
    HSlotActivityController* bar = slot ? slot->activityController() : nullptr;
    const auto& mask = UIManager::Instance().interactMask;
    Log::Info(kTag, "the section reward is collected; " + Purse() + "; the bar reads " +
                        (bar ? bar->activityProgressLabel->text : std::string("nothing")) +
                        "; input " + (mask && mask->isForbidTouch() ? "still held" : "free"));
}

bool ScriptedPlayer::VisitAlbum() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    TopUIController* hud = Hud();
    if (_albumTrip == 5)
        return true;
    if (!scene || !hud || hud->bottomAnimFlag())
        return false;
    auto* album =
        dynamic_cast<CardPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Card)));
    auto* set = UIManager::Instance().FindUI<QKCardPopupController>();
    if (_albumTrip == 0 && UIManager::Instance().canTouchPanel()) {
        const CardEntrance* dot = CardEntrance::Find();
        Log::Info(kTag, "the album button shows " + std::to_string(dot ? dot->Shown() : 0) +
                            " new cards; the player taps CardButton on the bottom bar");
        _albumTrip = Input::Tap(std::string(kBar) + "CardButton") ? 1 : 5;
    } else if (_albumTrip == 1 && album && scene->ShownPanel() == PanelEnum::Card) {
        LogAlbum(*album);
        CardPackItem* first = FirstTile(*album);
        _albumTrip = first && Input::Tap(first->node()) ? 2 : 4;
    } else if (_albumTrip == 2 && set && set->_data && !_cardSent) {
        _cardSent = _trader.SendCard(*set);
    } else if (_albumTrip == 2 && set && set->_data) {
        std::string cards;
        for (const auto& item : set->items)
            if (const CardItem* card = item.Get())
                cards += " " + std::to_string(card->getCardId()) + "x" +
                         std::to_string(card->getOwnCount()) +
                         (card->newObj && card->newObj->activeSelf() ? " (new)" : "");
        Log::Info(kTag, "the set popup shows " + set->_data->name + ":" + cards +
                            "; the player closes it");
        Node* close = set->node().Find("CloseButton");
        if (!close || !Input::Tap(*close))
            set->Close();
        _albumTrip = 3;
    } else if (_albumTrip == 3 && !set && album && !_cardsTraded) {
        _cardsTraded = _trader.Trade(*album);
    } else if (_albumTrip == 3 && !set) {
        Log::Info(kTag, "the set popup is gone; new cards left in set 1: " +
                            std::to_string(CardManager::Instance().getCardPackNew(1)));
        _albumTrip = 4;
    } else if (_albumTrip == 4 && UIManager::Instance().canTouchPanel()) {
        if (scene->ShownPanel() == PanelEnum::Slot) {
            Log::Info(kTag, "back on the slot panel; live textures " +
                                std::to_string(Texture::LiveCount()) +
                                " (the album's set pictures)");
            _albumTrip = 5;
            _albumFinished = true;
            return true;
        }
        if (!_albumLeft) {
            _albumLeft = true;
            Log::Info(kTag, "the player taps SlotButton on the bottom bar");
            if (!Input::Tap(std::string(kBar) + "SlotButton"))
                _albumTrip = 5;
        }
    }
    return _albumTrip == 5;
}

tolvaro::CardPackItem* ScriptedPlayer::FirstTile(tolvaro::CardPanelController& album) {
    using namespace tolvaro;
    ScrollList* list = album.tableView.Get();
    Node* row = list ? list->CellForRow(0) : nullptr;
    auto* tiles = row ? row->GetComponent<QKCardPackItemList>() : nullptr;
    return tiles && !tiles->cardPackItems.empty() ? tiles->cardPackItems[0].Get() : nullptr;
}

void ScriptedPlayer::LogAlbum(tolvaro::CardPanelController& album) {
    using namespace tolvaro;
    ScrollList* list = album.tableView.Get();
    std::string sets;
    for (int r = 0; list && r < list->count(); ++r) {
        Node* row = list->CellForRow(r);
        auto* tiles = row ? row->GetComponent<QKCardPackItemList>() : nullptr;
        for (size_t k = 0; tiles && k < tiles->cardPackItems.size(); ++k) {
            const CardPackItem* tile = tiles->cardPackItems[k].Get();
            if (!tile || !tile->node().activeSelf() || !tile->data())
                continue;
            sets +=
                "; " + tile->data()->name + " " +
                (tile->unlocked()
                     ? std::to_string(tile->OwnedCount()) + "/" + std::to_string(tile->TotalCount())
                     : std::string("locked")) +
                ", " + std::to_string(CardManager::Instance().getCardPackNew(tile->data()->id)) +
                " new";
        }
    }
    Log::Info(kTag, "the album panel has slid in: " + std::to_string(list ? list->count() : 0) +
                        " rows" + sets + "; the player opens the first set");
}

void ScriptedPlayer::Spin() {
    using namespace tolvaro;
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled())
        return;
    if (_spinning) {
        _spinning = false;
        ++_spins;
        std::string result = "no result";
        if (const auto& r = layer->spinResult())
            result = "item type " + std::to_string(static_cast<int>(r->item.itemType)) + " x" +
                     std::to_string(r->item.itemCount) + " at bet " + std::to_string(r->bet) +
                     " (\"" + slot->ResultText() + "\")";
        HSlotActivityController* bar = slot->activityController();
        if (bar && bar->shown())
            result += "; the collect bar reads " + bar->activityProgressLabel->text;
        Log::Info(kTag, "spin " + std::to_string(_spins) + ": " + result + "; " + Purse());
    }
    if ((_spins >= kSpins && _attacked && _raided) || _spins >= kMaxSpins) {
        _spinsDone = true;
        Log::Info(kTag, std::string("the player is done spinning") +
                            (_attacked ? ", attacked" : ", no attack came up") +
                            (_raided ? ", raided" : ", no raid came up"));
        return;
    }
    if (!layer->CanSpin()) {
        Log::Warning(kTag, "no spins left for the bet");
        _spinsDone = true;
        return;
    }
    layer->Spin();
    _spinning = layer->getSlotState() == HSlotState::spinning;
}

}  // namespace tolvaro::player
