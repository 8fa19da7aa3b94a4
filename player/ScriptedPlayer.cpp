/*
 * Answers the screens of a headless session the way a player would, while the session's flow runs
 * beside it as a routine started by the constructor. Watch registers watchers that look for a
 * popup or scene, tap it after a short pause and note the result in flags. Whether the login's
 * checks hold the player is kept in _held, which decides if reward popups or granted boxes and
 * offers are answered. Attack and raid scenes are played in small steps, one decision per look,
 * with the progress kept in members between looks. Outcomes finally gathers the flags and the
 * parts' own results into one ordered report.
 */
#include "player/ScriptedPlayer.h"

#include <utility>

#include "app/GameManager.h"
#include "app/LoginSceneController.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "cards/CardManager.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "events/HSlotActivityController.h"
#include "hud/QKMenuController.h"
#include "hud/TopUIController.h"
#include "island/AttackPanelController.h"
#include "island/IslandHelper.h"
#include "island/IslandMessageManager.h"
#include "island/IslandTargetButton.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "island/QKAttackChangeController.h"
#include "island/QKAttackRaidResultController.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "island/RaidController.h"
#include "island/RaidIslandManager.h"
#include "island/TargetSceneBase.h"
#include "player/PartList.h"
#include "player/Screens.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKCompensateController.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKDailyWheelController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "rewards/QKQKDailyBonusGiftBoxPopController.h"
#include "rewards/QKSystemRewardController.h"
#include "rewards/QKWelcomeBackController.h"
#include "slot/SlotManager.h"
#include "social/QKBindRewardController.h"
#include "social/QKNewJoinController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

// Turns a member routine into an entry of _parts and hands back its index. The class's member
// initialisers call this, so the order of the index members in the header is the order of the
// parts, and _parts has to be declared before them. The entry captures this, so it is valid only
// as long as this player stays where it is.
size_t ScriptedPlayer::Own(const char* name, Routine (ScriptedPlayer::*play)(Part&)) {
    return _parts.Add({name, [this, play](Part& part) { return (this->*play)(part); }});
}

// Returns the index the first registered part gets, read before anything is added. With seven
// parts already there and three entries, the result is 7, the entries take 7 to 9 and _buildOut
// becomes 10. With no entries, _registered equals _buildOut.
size_t ScriptedPlayer::AddRegistered() {
    const size_t first = _parts.size();
    for (const PartEntry& entry : RegisteredParts())
        _parts.Add(entry);
    return first;
}

ScriptedPlayer::ScriptedPlayer() {
    // What the player looks for in a scene is found once, when the scene has loaded.
    _sceneLoaded = SceneLoader::AddSceneLoaded([this](Scene&, LoadSceneMode) {
        // Once the guest button has been tapped, the handle is emptied instead of searched for
        // again, so later scene loads skip this lookup.
        _login = _guestTapped ? nullptr : SceneLoader::FindComponent<LoginSceneController>();
        // The island manager belongs to the scene it was found in, so both the handle and the
        // looked-for mark are cleared; otherwise the next lookup would count as already done.
        _island.Reset();
        _islandLooked = false;
    });
    _routines.StartRoutine(Part::Play(_flow, Play()));
}

// A watcher that returns true is looked at again in the next frame; one that returns false sleeps
// until something wakes it. The lambdas keep this, and one also keeps a reference to watchers, so
// both objects must outlive the registrations.
void ScriptedPlayer::Watch(Watchers& watchers) {
    using namespace tolvaro;
    // The shown scene's change wakes every watcher.
    watchers.Add([this] {
        NoteScene();
        return false;
    });
    watchers.Add([this] { return _messages.Tick(); });
    _events.Watch(watchers);
    // An event's part may begin before its turn (the voyage played on from the login's popup,
    // whose close wakes it).
    watchers.Add([this] {
        _eventGames.Tick();
        return false;
    });
    watchers.Add([this] { return PlayTarget(); });
    watchers.Add([this] { return CollectSetReward(); });
    watchers.Add([this] { return CollectSectionReward(); });
    watchers.Add([this] { return _trader.OpenCardChests(); });
    watchers.Add([this] { return _chests.Tick(); });
    // The login's checks hold the player: the flow waits while they do, and what follows waits
    // with it. Looked at every frame until they ended once; a later run of them opens its
    // screens, which wake it.
    watchers.Add([this, &watchers] {
        // Their screens were looked for only while the checks held the player.
        if (const bool held = LoginChecksHold(); held != _held) {
            // The watchers below test _held first and fall asleep when it is against them. Without
            // this wake, the reward popups would not be looked for when a hold begins, nor the
            // boxes and offers when it ends.
            _held = held;
            watchers.Wake();
        }
        // Before the checks have started _held is false too, so _checksEnded keeps this awake
        // until the first run is over. Afterwards it stays awake only while a later run holds the
        // player.
        return _held || !_checksEnded;
    });
    // Registered after the watcher that updates _held, so a look in the same round already sees
    // the new value.
    watchers.Add([this] { return _held && CollectRewards(); });
    watchers.Add([this] { return !_held && OpenGrantedBoxes(); });
    // The island map's part answers the new island's offers: the side menu it opens first wakes
    // this, as each offer's screen does.
    watchers.Add([this] {
        return !_held && _answerOffers && InPlayerScene() && ShownScene() && _offers.Play();
    });
}

// Not running can mean that the checks have yet to start or that they are over, and _checksStarted
// tells the two apart. Seen as idle, running, idle, the third look sets _checksEnded; the first
// leaves it alone. Without a check manager or a UI manager, nothing holds the player.
bool ScriptedPlayer::LoginChecksHold() {
    using namespace tolvaro;
    if (!CheckManager::HasInstance() || !UIManager::HasInstance())
        return false;
    const bool running = CheckManager::Instance().Running(CheckManager::Queue::Login);
    if (running)
        _checksStarted = true;
    if (!running && _checksStarted && !_checksEnded) {
        _checksEnded = true;
        Log::Info(kTag, "the after-login checks are done after " +
                            std::to_string(_rewardsCollected) + " reward popups; " + Purse());
    }
    return running;
}

bool ScriptedPlayer::CollectRewards() {
    using namespace tolvaro;
    // The chain stops at the first helper that reports an open screen, so those after it, and the
    // reward popup below, wait for a later look. This keeps the player on one screen at a time.
    if (CollectLoginDailyBonus() || CollectSocialReward() || ReadNews() || _offers.Play() ||
        _tierPack.Play() || _events.DuringLoginChecks())
        return true;
    RewardClaimPopup* popup = OpenRewardPopup();
    // A popup whose claim is on its way or already made gets no further tap, but still returns
    // true so that the watcher stays awake until it is gone. Forgetting it here gives the next
    // popup a full look of its own, even if it is the same object shown again.
    if (!popup || popup->claimInFlight() || popup->onceFlag) {
        _popupSeen.Reset();
        return popup != nullptr;
    }
    // The first sight of a popup only starts the clock and logs. Seen at 10.0 seconds, it is
    // tapped on the first look at which kPopupLookSeconds (0.8) have passed, about 10.8.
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

// The bind popup is looked for first and the friend-joined one only if that has nothing to
// collect. A popup without its reward counts as not there, so the result is then false and
// CollectRewards goes on to the next helper.
bool ScriptedPlayer::CollectSocialReward() {
    using namespace tolvaro;
    UIPopupBase* popup = nullptr;
    std::string shows;
    if (auto* bind = Screen<QKBindRewardController>(); bind && bind->bindReward) {
        popup = bind;
        shows = "the bind reward " + std::to_string(bind->bindReward->id);
    } else if (auto* joined = Screen<QKNewJoinController>(); joined && joined->inviteReward) {
        popup = joined;
        shows = "the friend-joined reward " + std::to_string(joined->inviteReward->id);
        if (joined->contentLabel && joined->spinLabel)
            shows += " (\"" + joined->contentLabel->text + "\", " + joined->spinLabel->text + ")";
    }
    if (!popup)
        return false;
    // A popup other than the remembered one restarts the look and clears _socialTapped, which is
    // what allows the second of two different popups to be collected.
    if (_socialSeen.Get() != popup) {
        _socialSeen = popup;
        _socialSince = Time::time();
        _socialTapped = false;
        Log::Info(kTag, std::string("the ") + std::string(popup->node().name()) + " popup shows " +
                            shows);
        return true;
    }
    // The tap is given once per remembered popup. While the popup is closing after it, this still
    // returns true and so keeps the other helpers back.
    if (_socialTapped || Time::time() - _socialSince < kPopupLookSeconds)
        return true;
    _socialTapped = true;
    Log::Info(kTag, "the player taps collect on " + shows);
    if (!Input::Tap("UIRoot/PopupRoot/" + std::string(popup->node().name()) + "/CollectButton"))
        Log::Error(kTag, "the collect button did not take the tap: " + Input::LastMiss());
    ++_rewardsCollected;
    return true;
}

bool ScriptedPlayer::OpenGrantedBoxes() {
    using namespace tolvaro;
    // Returning true keeps the watcher awake until there is a UI manager to ask.
    if (!UIManager::HasInstance())
        return true;
    std::string tap;
    auto* gift = Screen<QKGiftBoxGetRewardController>();
    // The gift box is tapped on its button, the other box on its own node, and each only in the
    // states tested here. If both wait at once, the second assignment wins and the gift box gets
    // its turn on a later look.
    if (gift && gift->clickStatus == 3)
        tap = gift->node().name() + "/CollectButton";
    auto* box = Screen<QKBoxGetRewardController>();
    if (box && (box->_stage == 1 || box->_stage == 3))
        tap = box->node().name();
    const bool shown = gift || box;
    // Both boxes share one clock, so two taps are at least 0.8 seconds apart whichever box they go
    // to. A box that is shown but not ready for a tap still returns true, because its state can
    // change without a wake.
    if (tap.empty() || Time::time() - _lastBoxTap < kPopupLookSeconds)
        return shown;
    _lastBoxTap = Time::time();
    Log::Info(kTag, "the player taps " + tap);
    if (!Input::Tap("UIRoot/PopupRoot/" + tap))
        Log::Error(kTag, "the box popup did not take the tap: " + Input::LastMiss());
    return true;
}

// The milestone box is looked for only while the daily bonus is open, and takes precedence over
// it. It is tapped in two states, once to open and once to close; the bonus itself is collected a
// single time.
bool ScriptedPlayer::CollectLoginDailyBonus() {
    using namespace tolvaro;
    auto* bonus = Screen<QKDailyBonusController>();
    if (!bonus)
        return false;
    if (auto* box = Screen<QKQKDailyBonusGiftBoxPopController>()) {
        const bool ready = box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen ||
                           box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitClose;
        if (ready &&
            TapWhenReady(std::string("UIRoot/PopupRoot/") + box->node().name() + "/CollectButton"))
            Log::Info(kTag, "the player taps the daily bonus's milestone box");
    } else if (bonus->clickFlag && !_loginBonusTapped &&
               TapWhenReady(std::string(kBonus) + "CollectButton")) {
        // Set only after TapWhenReady succeeded, so a button that is not active yet is tried again
        // on the next look.
        _loginBonusTapped = true;
        Log::Info(kTag, "the after-login daily bonus shows day " + std::to_string(bonus->dayCount) +
                            "; the player collects it");
    }
    return true;
}

// The three popups share the RewardClaimPopup base, which lets CollectRewards treat them alike. If
// several are open, the first in this order is taken; null means none is.
tolvaro::RewardClaimPopup* ScriptedPlayer::OpenRewardPopup() {
    using namespace tolvaro;
    if (auto* p = Screen<QKSystemRewardController>())
        return p;
    if (auto* p = Screen<QKCompensateController>())
        return p;
    return Screen<QKWelcomeBackController>();
}

// Jobs that are step machines or watchers report a plain yes or no, while the routine parts in
// _parts give their own outcome.
std::vector<PartOutcome> ScriptedPlayer::Outcomes() const {
    // The report's order: the flow's steps as they play, the flags of what pops up among them.
    std::vector<PartOutcome> outcomes;
    auto flag = [&outcomes](const char* name, bool done) {
        outcomes.push_back(PartOutcome::Flag(name, done));
    };
    auto part = [&](size_t index) { outcomes.push_back(PartOutcome::Of(_parts[index])); };
    flag("ScriptedPlayer: the after-login checks", _checksEnded);
    flag("ScriptedOffers", _offers.Finished());
    flag("ScriptedTierPack", _tierPack.Finished());
    flag("ScriptedLackOfSpins", _lackOfSpins.Finished());
    flag("ScriptedPetRoom", _pets.Finished());
    part(_dailyRewards);
    part(_panels);
    part(_spins);
    flag("ScriptedPlayer: the attack", _attacked);
    flag("ScriptedPlayer: the raid", _raided);
    flag("ScriptedPlayer: the card set's reward", _setRewardCollected);
    flag("ScriptedPlayer: the collect event's section reward", _sectionRewardCollected);
    part(_social);
    part(_visit);
    part(_news);
    part(_album);
    flag("CardTrader: the card sent", _trader.Sent());
    flag("CardTrader: the trade", _trader.Traded());
    flag("ScriptedShop", _shop.Finished());
    flag("ScriptedVideos", _videos.Finished());
    flag("ScriptedChests", _chests.Finished());
    part(_buildOut);
    part(_completion);
    part(_islandMap);
    flag("ScriptedPlayer: the next island", _finished);
    for (const auto& [name, finished] : _eventGames.Results())
        outcomes.push_back(PartOutcome::Flag(name, finished));
    // The registered parts fill the indices from _registered up to, but not including, _buildOut.
    // That holds because the header initialises _buildOut right after them; an index member put in
    // between would be reported here as well.
    for (size_t i = _registered; i < _buildOut; ++i)
        part(i);
    // The flow's own entry appears only when it gave up, with the reason it recorded.
    if (!_flow.GaveUp().empty())
        outcomes.push_back({"ScriptedPlayer", false, _flow.GaveUp(), {}});
    part(_equipTrip);
    _events.AddOutcomes(outcomes);
    return outcomes;
}

void ScriptedPlayer::NoteScene() {
    using namespace tolvaro;
    // No shown scene leaves _scene untouched, so going from an attack scene through a gap to
    // another attack scene logs nothing; only a change of type does.
    IScene* scene = ShownScene();
    if (!scene || scene->Type() == _scene)
        return;
    _scene = scene->Type();
    Log::Info(kTag, std::string("scene: ") + SceneTypeName(_scene) + "; " + Purse());
}

// Each look makes at most one move: wait for the scene's manager, read a result card, or tap one
// building or raid spot. Returning true in these scenes keeps the watcher polling, as readiness,
// switching and raid progress are states it has to ask for. A visit scene has no taps here and
// falls through to the end.
bool ScriptedPlayer::PlayTarget() {
    using namespace tolvaro;
    // The scene's type first: the watcher sleeps on every other scene, woken when it changes.
    IScene* shown = ShownScene();
    const SceneType type = shown ? shown->Type() : SceneType::None;
    if (type != SceneType::Attack && type != SceneType::Raid && type != SceneType::Visit)
        return false;
    auto* scene = dynamic_cast<TargetSceneBase*>(shown);
    if (!scene || !scene->Manager() || !scene->Manager()->Inited())
        return true;
    // Comes before the touch test, so a result card is timed and answered even while touches on
    // the island are not allowed.
    if (TakeResult())
        return true;
    if (!TouchAllowed() || _tapWait)
        return true;
    if (auto* attack = dynamic_cast<AttackIslandManager*>(scene->Manager())) {
        // The target is tested for null here because TakeRevenge and the log line below read it
        // without asking again.
        if (attack->RequestState() != TargetIslandManagerBase::State::None ||
            !attack->ButtonsShown() || attack->Switching() || !attack->targetInfo() ||
            !attack->targetInfo()->target)
            return true;
        if (!TakeRevenge(*attack))
            return true;
        // Tries the five building places in order and taps the first that is marked as attackable
        // and has a button. If places 0 and 1 are not, building 2 is tapped.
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
            return true;
        }
    } else if (auto* raid = dynamic_cast<RaidIslandManager*>(scene->Manager())) {
        // The number of rewards limits the digs: with three rewards, counts 0, 1 and 2 are logged
        // as digs 1, 2 and 3, and a count of 3 ends the tapping.
        if (!raid->raidRewardResponded() || raid->isRaiding() || raid->ResultShown() ||
            raid->raidedCnt() >= raid->rewardCount())
            return true;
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
            return true;
        }
    }
    return true;
}

bool ScriptedPlayer::TakeResult() {
    using namespace tolvaro;
    auto* card = UIManager::HasInstance() ? Screen<QKAttackRaidResultController>() : nullptr;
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
    // The OK button sits under a different node depending on whether sharing is offered. If it is
    // missing or the tap fails, the card's handler is called directly so that the session can
    // still leave the scene.
    if (Node* ok = card->node().Find(face + "/OkButton"); !ok || !Input::Tap(*ok)) {
        Log::Error(kTag, "the result card's OK did not take the tap: " + Input::LastMiss());
        card->OnResultOk();
    }
    return true;
}

// PlayTarget makes no tap while _tapWait is set, so one building or spot is not tapped twice
// before the first tap shows its effect. The timer's callback uses this, so the player must still
// exist half a second later.
void ScriptedPlayer::WaitForTheTap() {
    _tapWait = true;
    tolvaro::Timer::Post(0.5, [this] { _tapWait = false; });
}

// Works in stages over several looks: tap the revenge button, pick the first revenge row once the
// popup is open, then wait until the attack shows the chosen target. Until then it returns false,
// and PlayTarget taps no building. The caller must have made sure that the attack has a target.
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
    auto* popup = UIManager::HasInstance() ? Screen<QKAttackChangeController>() : nullptr;
    // Once a target is chosen, the popup's rows are not touched again; what remains is waiting for
    // the target's island.
    if (!popup || _revengeTarget)
        return false;
    for (const auto& row : popup->Items()) {
        if (!row || row->itemType != AttackChangeItemType::Revenge)
            continue;
        // The id is copied before the tap, which may close the popup that holds the row. Later
        // looks compare it with the attack's target.
        _revengeTarget = row->data._id;
        Log::Info(kTag, "the player takes revenge on " + row->data.name);
        if (Node* button = row->node().Find("Revenge"); !button || !Input::Tap(*button))
            Log::Error(kTag, "the revenge row missed: " + Input::LastMiss());
        return false;
    }
    return false;
}

// Joins the levels without a separator in the order of the buildings, so levels 1, 0 and 3 read
// "103"; an island without buildings gives an empty string.
std::string ScriptedPlayer::BuildingLevels(const tolvaro::IslandData& data) {
    std::string levels;
    for (const auto& b : data.Buildings)
        levels += std::to_string(b.Level);
    return levels;
}

// Without an island on the player scene the flow is given up and _finished stays false, so the
// report shows the next island as not reached. The slot's line is extra: a missing slot does not
// undo _finished.
void ScriptedPlayer::ReportNextIsland() {
    using namespace tolvaro;
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    PlayerIslandManager* island = scene ? Island() : nullptr;
    if (!island) {
        _flow.GiveUp("no island shows on the player scene");
        return;
    }
    _finished = true;
    Log::Info(kTag, "the player is on island " + std::to_string(island->GetIslandData().Id) + " (" +
                        HProfileManager::Instance().Profile().island->name + ", building levels " +
                        BuildingLevels(island->GetIslandData()) + "), back on the slot; " +
                        Purse());
    if (SlotManager* slot = SlotManager::Current())
        Log::Info(kTag, "the slot is set up for island " +
                            std::to_string(HProfileManager::Instance().IslandId()) + " (set-up " +
                            std::to_string(slot->showCount()) + "): bet button " +
                            (slot->BetButtonShown() ? "shown" : "hidden") + ", opening at island " +
                            std::to_string(ConfigManager::Instance().betOpenIsland()));
}

bool ScriptedPlayer::ReadNews() {
    using namespace tolvaro;
    auto* news = Screen<QKIslandMessageController>();
    if (!news) {
        _newsSeen.Reset();
        return false;
    }
    // The rows are written out once per opening, since closing the news resets _newsSeen. A row
    // the list has no item for is left out, so the count can be larger than the rows that follow.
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
    // hideOnce stops a second close while the news is on its way out. If the close button does not
    // take the tap, Close is called directly, because open news would keep CollectRewards from
    // reaching what comes after it.
    if (Time::time() - _newsSince < kPopupLookSeconds || news->hideOnce)
        return true;
    Log::Info(kTag, "the player closes the island news");
    if (!Input::Tap("UIRoot/PopupRoot/" + news->node().name() + "/CloseButton")) {
        Log::Error(kTag, "the news's close did not take the tap: " + Input::LastMiss());
        news->Close();
    }
    return true;
}

// Looks at the node before tapping, so callers can ask on every look without a missed tap while
// the button is absent or inactive.
bool ScriptedPlayer::TapWhenReady(const std::string& path) {
    tolvaro::Node* node = tolvaro::SceneLoader::FindNode(path);
    return node && node->activeInHierarchy() && tolvaro::Input::Tap(path);
}

bool ScriptedPlayer::CollectSetReward() {
    using namespace tolvaro;
    auto* popup = UIManager::HasInstance() ? Screen<QKCardPackCompletePopupController>() : nullptr;
    // True for a popup that is busy or already handled keeps the watcher awake until it closes,
    // without another tap.
    if (!popup || popup->RequestUnderWay() || popup == _collected.Get())
        return popup != nullptr;
    // Remembered before the tap, so each popup object gets one try whether or not the tap lands.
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
    return true;
}

// Has two phases joined by _sectionRewardOpen: the popup is tapped once it takes taps, and the
// reward counts as collected when a later look finds the popup gone. The final look returns false,
// so the watcher sleeps again.
bool ScriptedPlayer::CollectSectionReward() {
    using namespace tolvaro;
    auto* popup = UIManager::HasInstance() ? Screen<CollectActivityRewardController>() : nullptr;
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
        return true;
    }
    // Either the popup is still up, and the look is repeated, or there is none and none was tapped
    // before, and there is nothing to finish.
    if (popup || !_sectionRewardOpen)
        return popup != nullptr;
    _sectionRewardOpen = false;
    _sectionRewardCollected = true;
    SlotManager* slot = SlotManager::Current();
    HSlotActivityController* bar = slot ? slot->activityController() : nullptr;
    const auto& mask = UIManager::Instance().interactMask;
    Log::Info(kTag, "the section reward is collected; " + Purse() + "; the bar reads " +
                        (bar ? bar->activityProgressLabel->text : std::string("nothing")) +
                        "; input " + (mask && mask->isForbidTouch() ? "still held" : "free"));
    return false;
}

// Each step passes a null on, so a missing list, row, tile component or an empty row all give
// null, which the caller has to expect.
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
    // The null tests inside both loop conditions turn a missing list or row component into zero
    // rounds, so the line is still logged, with 0 rows if there is no list.
    for (int r = 0; list && r < list->count(); ++r) {
        Node* row = list->CellForRow(r);
        auto* tiles = row ? row->GetComponent<QKCardPackItemList>() : nullptr;
        for (size_t k = 0; tiles && k < tiles->cardPackItems.size(); ++k) {
            const CardPackItem* tile = tiles->cardPackItems[k].Get();
            // Tiles that are switched off or carry no data stand for no set and are skipped. An
            // unlocked set with 3 of 9 cards and one new reads "3/9, 1 new"; a locked one shows
            // "locked" in place of the count.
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

}  // namespace tolvaro::player
