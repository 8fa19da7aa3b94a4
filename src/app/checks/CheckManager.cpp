/*
 * Runs the queues of popups and checks that follow moments such as login, a new island or a raid,
 * and fetches the rewards they show. Start loads a queue and RunNext takes one step off it; the
 * step gets a continuation from NextOf that runs the next one. Each queue has a generation number,
 * raised by Start and Stop, which turns continuations of an earlier run into no-ops. Reward
 * fetches file their results into members that the steps later empty, skipping rewards already
 * presented in this run. Server callbacks test a weak token before touching the manager.
 */
#include "app/checks/CheckManager.h"

#include <utility>

#include "app/SceneManager.h"
#include "app/checks/CheckPopup.h"
#include "core/EventManager.h"
#include "core/ServiceOwner.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "model/GoToNextIslandEventParam.h"
#include "net/NetManager.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/SocialMessages.h"
#include "profile/HProfileManager.h"
#include "rewards/QKSystemRewardController.h"
#include "slot/SlotManager.h"
#include "social/QKNewJoinController.h"
#include "social/RewardClaims.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CheckManager";

// These names appear only in log messages.
const char* QueueName(CheckManager::Queue queue) {
    switch (queue) {
        case CheckManager::Queue::Login:
            return "login";
        case CheckManager::Queue::NewIsland:
            return "new-island";
        case CheckManager::Queue::AfterRaid:
            return "after-raid";
        case CheckManager::Queue::LackSpin:
            return "lack-spin";
        case CheckManager::Queue::LackCoin:
            return "lack-coin";
        case CheckManager::Queue::AfterGuide:
            return "after-tutorial";
        case CheckManager::Queue::ReturnMainScene:
            return "return";
    }
    // Reached only for a value that none of the cases names.
    return "?";
}

}  // namespace

// Subscribes the manager to the events that advance a queue or bring it a reward. The handlers are
// bound to this object, and their connections are kept in _connections.
CheckManager::CheckManager() {
    auto& em = EventManager::Instance();
    _connections +=
        em.AddListener(EventManager::Keys::CheckNextTip, this, &CheckManager::OnCheckNextTip);
    _connections += em.AddListener(EventManager::Keys::CheckNextLoginPopup, this,
                                   &CheckManager::OnCheckNextLoginPopup);
    _connections += em.AddListener(EventManager::Keys::LikeUsEnd, this, &CheckManager::OnLikeUsEnd);
    _connections +=
        em.AddListener(EventManager::Keys::OnGoToNextIsland, this, &CheckManager::OnGoToNextIsland);
    ListenToMoments();
}

CheckManager::~CheckManager() = default;

void CheckManager::Release() {
    Singleton<CheckManager>::Release();
}

// ---- the runner ----

void CheckManager::Start(Queue queue, std::vector<NamedStep> steps, Action onEmpty) {
    // A restart does not run the old onEmpty; it is replaced. Raising the generation cuts off the
    // earlier run: if a popup opened at generation 3 closes after a restart made it 4, its
    // continuation compares 3 with 4 and does nothing.
    StepQueue& q = Of(queue);
    if (q.running)
        Log::Info(kTag, std::string("Start(): the ") + QueueName(queue) +
                            " queue starts again; its earlier run ends here");
    ++q.generation;
    q.steps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    q.onEmpty = std::move(onEmpty);
    q.running = true;
    Log::Info(kTag, std::string("Start(): the ") + QueueName(queue) + " queue runs " +
                        std::to_string(q.steps.size()) + " steps");
    // The first step runs inside this call, so everything above must be set by now. With no steps
    // at all, onEmpty runs at once.
    RunNext(queue);
}

void CheckManager::RunNext(Queue queue) {
    StepQueue& q = Of(queue);
    // A queue that has ended or been stopped ignores late calls, such as those from the
    // CheckNextTip and CheckNextLoginPopup events.
    if (!q.running)
        return;
    if (q.steps.empty()) {
        // The queue is marked as ended and its handler moved out before the handler runs, because
        // the handler may start the same queue again and must not find its new state overwritten.
        q.running = false;
        Log::Info(kTag, std::string("RunNext(): the ") + QueueName(queue) + " queue ends");
        if (Action end = std::move(q.onEmpty))
            end();
        return;
    }
    // The step is moved out of the queue before it runs. It may stop or restart the queue, which
    // destroys the stored steps, and the one being executed has to outlive that.
    NamedStep step = std::move(q.steps.front());
    q.steps.pop_front();
    Log::Debug(kTag, std::string("RunNext(): ") + QueueName(queue) + " step " + step.name);
    step.run(NextOf(queue));
}

// Ends the queue without running onEmpty. A caller that still needs the end work has to do it
// itself, as the login steps do with OnLoginQueueEnd.
void CheckManager::Stop(Queue queue) {
    StepQueue& q = Of(queue);
    ++q.generation;
    q.steps.clear();
    q.onEmpty = nullptr;
    q.running = false;
}

// Builds the continuation handed to one step, tied to the queue's generation at this moment.
CheckManager::Action CheckManager::NextOf(Queue queue) {
    // The flag lives on the heap so that all copies of the continuation share it. Steps often give
    // one copy to a popup and keep another as the fallback, and a bool captured by value would let
    // each copy move the queue once.
    auto called = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = _alive;
    const uint64_t generation = Of(queue).generation;
    return [called, alive, queue, generation] {
        // A popup that reports its end twice, or a continuation of a queue that was rebuilt,
        // stopped or released, moves nothing.
        if (*called || alive.expired() || ServiceOwner::Releasing())
            return;
        *called = true;
        CheckManager& m = Instance();
        if (m.Of(queue).generation != generation)
            return;
        m.RunNext(queue);
    };
}

// Counts the steps still waiting, not the one in progress. While the last step is open the length
// is 0 and Running is still true.
size_t CheckManager::QueueLength(Queue queue) const {
    return Of(queue).steps.size();
}

bool CheckManager::Running(Queue queue) const {
    return Of(queue).running;
}

// Used by the reward fetches to skip what the player has already been given. Without a claims
// service nothing counts as presented.
bool CheckManager::presentedThisRun(int64_t rewardId) {
    return RewardClaims::HasInstance() && RewardClaims::Instance().Granted(rewardId);
}

// ---- moments ----

void CheckManager::showAfterLoginPop(Action callback) {
    // The callback is kept in loginCheckEnd and not in onEmpty because steps that stop the queue
    // wipe onEmpty. OnLoginQueueEnd finds it either way.
    loginCheckEnd = std::move(callback);
    Start(Queue::Login, LoginSteps(), [this] { OnLoginQueueEnd(); });
    // This does not wait for the popups: Start returns as soon as a step has to wait for the
    // player or the server.
    ActivityManager::Instance().requestFutureActivity();
}

void CheckManager::showSwitchIslandPopup() {
    // Once the new island's popups are through, the slot shows its bet guide where the bet
    // multiplier is offered.
    Start(Queue::NewIsland, NewIslandSteps(), [] {
        // Below the bet's opening island there is nothing to point at. This handler is also
        // skipped when a step stops the queue instead of letting it run out.
        if (!HProfileManager::HasInstance() ||
            HProfileManager::Instance().IslandId() < ConfigManager::Instance().betOpenIsland())
            return;
        if (SlotManager* slot = SlotManager::Current())
            slot->CheckGuideBet();
    });
}

void CheckManager::showAfterRaidPop() {
    // The event is raised once the queue runs out, which is at once if there are no steps.
    Start(Queue::AfterRaid, AfterRaidSteps(),
          [] { EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd); });
}

void CheckManager::showReturnMainScenePop() {
    // Nothing has to follow the last step, so there is no end handler.
    Start(Queue::ReturnMainScene, ReturnMainSceneSteps(), {});
}

// ---- events ----

void CheckManager::OnCheckNextTip(IEventParam*) {
    // This advances the queue directly, without the once-only guard of NextOf. A step should
    // either raise the event or call its continuation; doing both in the same run would move the
    // queue two steps. The same holds for CheckNextLoginPopup below.
    RunNext(Queue::LackSpin);
}

void CheckManager::OnCheckNextLoginPopup(IEventParam*) {
    RunNext(Queue::Login);
}

void CheckManager::OnGoToNextIsland(IEventParam* param) {
    // A missing parameter or one of another type leaves the stored reward as it was.
    if (auto* p = dynamic_cast<GoToNextIslandEventParam*>(param))
        _islandMasterReward = p->islandMasterReward;
}

// Raised when the game comes back from the fan page: the server decides whether the like
// earned its reward.
void CheckManager::OnLikeUsEnd(IEventParam*) {
    // The two handlers treat the reward differently. The first shows it straight away, while the
    // second only files it in likeUsReward, where the login queue's step of that name picks it up.
    _likeUs.Send(
        "likeUs", std::make_shared<QKC2SLikeUs>(),
        [](const StateRequest::Result& result) {
            if (!result.Succeeded()) {
                Log::Error(kTag, std::string("OnLikeUsEnd(): the like-us request ") +
                                     ToString(result.outcome));
                return;
            }
            if (std::optional<Reward> reward = LikeUsRewardOf(result.reply))
                QKSystemRewardController::createAndPopup(*reward, {});
        },
        [this](const NetManager::S2CPtr& reply) {
            if (std::optional<Reward> reward =
                    reply->Succeed() ? LikeUsRewardOf(reply) : std::nullopt)
                likeUsReward = reward;
        });
}

// Returns the first reward given for the like, or nothing if the reply has another type or holds
// no such reward. It does not look at the reply's success, so both callers test that first.
std::optional<Reward> CheckManager::LikeUsRewardOf(const NetManager::S2CPtr& reply) {
    auto likeUs = std::dynamic_pointer_cast<QKS2CLikeUs>(reply);
    if (!likeUs) {
        Log::Error(kTag, "OnLikeUsEnd(): the reply is not a like-us reply");
        return std::nullopt;
    }
    for (const Reward& reward : likeUs->rewards)
        if (reward.reason == Reward::RewardReason::LikeUsReward)
            return reward;
    return std::nullopt;
}

RequestRules CheckManager::LikeUsRules() {
    RequestRules rules;
    // The same limit as the reward fetches made outside the login queue.
    rules.timeoutSec = kRewardsTimeout;
    rules.overlay = RequestRules::Overlay::AtOnce;
    rules.reloginResends = 1;
    return rules;
}

// ---- pending rewards ----

void CheckManager::fileRewards(const QKS2CGetRewards& reply) {
    using R = Reward::RewardReason;
    // Collects the ids already waiting in the three lists. With id 7 in the system queue and a
    // reply listing 7, 9 and 9, the 7 is skipped and 9 is filed once. Rewards in single slots are
    // not collected, since filing one again just overwrites the slot.
    std::set<int64_t> known;
    for (const Reward& r : newFriendJoinRewardQueue)
        known.insert(r.id);
    for (const Reward& r : systemRewardQueue)
        known.insert(r.id);
    for (const Reward& r : cardPackCompleteRewardList)
        known.insert(r.id);
    for (const Reward& reward : reply.rewards) {
        // A reward already shown this run, or listed twice, is filed once.
        if (presentedThisRun(reward.id) || !known.insert(reward.id).second)
            continue;
        // Kinds with a single slot keep the last reward of that kind in the reply. Friend and
        // system rewards queue up to kMaxRepeats, because each opens a popup of its own.
        switch (reward.reason) {
            case R::FriendJoined:
            case R::NativeFriendJoined:
                if (newFriendJoinRewardQueue.size() < kMaxRepeats)
                    newFriendJoinRewardQueue.push_back(reward);
                break;
            case R::BindFacebook:
                bindFBReward = reward;
                break;
            case R::WelcomeBackBonus:
                welcomeBackReward = reward;
                break;
            case R::BeginnerReward:
                beginnerReward = reward;
                break;
            case R::LikeUsReward:
                likeUsReward = reward;
                break;
            // This list has no limit, since its step passes all the packs on in one call.
            case R::CardPackCompleted:
                cardPackCompleteRewardList.push_back(reward);
                break;
            case R::Fanpage:
                fanpageReward = reward;
                break;
            case R::System:
                if (systemRewardQueue.size() < kMaxRepeats)
                    systemRewardQueue.push_back(reward);
                break;
            case R::Update:
                updateReward = reward;
                break;
            case R::Compensate:
                compensateReward = reward;
                break;
            case R::Migration:
                migrationReward = reward;
                break;
            // The login queue has no step for these two, so they are left unfiled.
            case R::UnlockNewIsland:
            case R::IslandMaster:
                break;
        }
    }
}

// First step of the login queue. Whether the fetch succeeds, fails, times out or cannot be sent,
// the queue goes on, and isGetRewardsForGuide is raised to say the attempt is over.
void CheckManager::checkGetRewards(Action next) {
    if (!NetManager::HasInstance()) {
        isGetRewardsForGuide = true;
        next();
        return;
    }
    getRewardsProcessor.reset();
    std::weak_ptr<bool> alive = _alive;
    // Shared end of the timeout and the reply, so both clear the processor and set the flag before
    // the next step runs.
    auto done = [alive, next] {
        if (alive.expired())
            return;
        CheckManager& m = Instance();
        m.getRewardsProcessor.reset();
        m.isGetRewardsForGuide = true;
        next();
    };
    getRewardsProcessor = NetRequestProcessor::Create(
        std::make_shared<QKC2SGetRewards>(),
        [done](const std::string&) {
            Log::Warning(kTag, "checkGetRewards(): no pending rewards in time; the checks go on");
            done();
        },
        "QKS2CGetRewards",
        [alive, done](const NetManager::S2CPtr& base) {
            // Tested here as well as in done, because the manager is used for filing before done
            // is reached.
            if (alive.expired())
                return;
            // The rewards have to be filed before done is called, since done runs the next steps
            // and they read the slots at once. A reply of the wrong type is logged with code -1.
            auto reply = std::dynamic_pointer_cast<QKS2CGetRewards>(base);
            if (reply && reply->Succeed())
                Instance().fileRewards(*reply);
            else
                Log::Error(kTag, "checkGetRewards(): the pending rewards failed, code " +
                                     std::to_string(reply ? reply->errorCode : -1));
            done();
        },
        WaitingOverlay::AfterDelay, kLoginRewardsTimeout);
    getRewardsProcessor->Process();
}

// Keeps the beginner and bind rewards of a fetch for the tutorial's end.
void CheckManager::cacheBindFBReward() {
    // Runs in the background without an overlay. Unlike checkGetRewards, a timeout or a failed
    // reply leaves isGetRewardsForGuide as it was, so the flag is raised here only when rewards
    // were really read.
    if (!NetManager::HasInstance())
        return;
    _bindRewardProcessor.reset();
    std::weak_ptr<bool> alive = _alive;
    _bindRewardProcessor = NetRequestProcessor::Create(
        std::make_shared<QKC2SGetRewards>(),
        [alive](const std::string&) {
            if (!alive.expired())
                Instance()._bindRewardProcessor.reset();
        },
        "QKS2CGetRewards",
        [alive](const NetManager::S2CPtr& base) {
            if (alive.expired())
                return;
            CheckManager& m = Instance();
            m._bindRewardProcessor.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CGetRewards>(base);
            if (!reply || !reply->Succeed())
                return;
            // Only the two kinds the tutorial's end needs are kept. Anything else in the reply is
            // ignored here.
            for (const Reward& reward : reply->rewards) {
                if (presentedThisRun(reward.id))
                    continue;
                if (reward.reason == Reward::RewardReason::BindFacebook)
                    m.bindFBReward = reward;
                else if (reward.reason == Reward::RewardReason::BeginnerReward)
                    m.beginnerReward = reward;
            }
            m.isGetRewardsForGuide = true;
        },
        WaitingOverlay::None, kRewardsTimeout);
    _bindRewardProcessor->Process();
}

void CheckManager::getRewardsAfterGuide(Action callback) {
    // With no connection manager there is nothing to ask, so the tutorial continues at once with
    // the flag set.
    if (!NetManager::HasInstance()) {
        isGetRewardsForGuide = true;
        if (callback)
            callback();
        return;
    }
    _afterGuideProcessor.reset();
    std::weak_ptr<bool> alive = _alive;
    _afterGuideProcessor = NetRequestProcessor::Create(
        std::make_shared<QKC2SGetRewards>(),
        [alive, callback](const std::string&) {
            // On a timeout the callback is not called. It travels with the retry, which starts
            // this method over, so the caller hears back only once a reply has arrived.
            if (alive.expired())
                return;
            // The tutorial's reward is worth a retry the player asks for.
            NetManager::showTimeOutPop(NetManager::TimeoutReason::Timeout, [alive, callback] {
                if (!alive.expired())
                    Instance().getRewardsAfterGuide(callback);
            });
        },
        "QKS2CGetRewards",
        [alive, callback](const NetManager::S2CPtr& base) {
            if (alive.expired())
                return;
            CheckManager& m = Instance();
            m._afterGuideProcessor.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CGetRewards>(base);
            // A failed reply is logged but still counts as an answer: the flag is set and the
            // callback runs, so the tutorial does not hang on it.
            if (reply && reply->Succeed()) {
                for (const Reward& reward : reply->rewards) {
                    if (presentedThisRun(reward.id))
                        continue;
                    if (reward.reason == Reward::RewardReason::BeginnerReward)
                        m.beginnerReward = reward;
                    else if (reward.reason == Reward::RewardReason::BindFacebook)
                        m.bindFBReward = reward;
                }
            } else {
                Log::Error(kTag, "getRewardsAfterGuide(): the pending rewards failed");
            }
            m.isGetRewardsForGuide = true;
            if (callback)
                callback();
        },
        WaitingOverlay::AtOnce, kRewardsTimeout);
    _afterGuideProcessor->Process();
}

// ---- friends who joined ----

void CheckManager::showFriendJoinedReward() {
    // Rewards left from an earlier fetch are dropped because the new reply lists them again if
    // they are still pending. Cancelling the delayed retry keeps two chains of requests from
    // running side by side.
    newFriendJoinRewardQueue.clear();
    _friendJoinedRetry.Cancel();
    sendFriendJoinedRequest(0);
}

// The attempt number starts at 0 and rises with each timeout. Only a timeout leads to another try;
// a reply that reports failure ends the chain.
void CheckManager::sendFriendJoinedRequest(int attempt) {
    if (!NetManager::HasInstance())
        return;
    _friendJoinedProcessor.reset();
    std::weak_ptr<bool> alive = _alive;
    _friendJoinedProcessor = NetRequestProcessor::Create(
        std::make_shared<QKC2SGetRewards>(),
        [alive, attempt](const std::string&) {
            if (alive.expired())
                return;
            CheckManager& m = Instance();
            m._friendJoinedProcessor.reset();
            // The first try is not counted as a retry. If the limit were 2, attempts 0, 1 and 2
            // would be sent, and the timeout of the last gives 2 + 1 > 2, so it stops after 3
            // tries.
            if (attempt + 1 > kMaxFriendJoinedRetries) {
                Log::Warning(kTag, "showFriendJoinedReward(): no answer after " +
                                       std::to_string(attempt + 1) + " tries; given up");
                return;
            }
            m._friendJoinedRetry = Timer::Delay(kFriendJoinedRetryDelay, [alive, attempt] {
                if (!alive.expired())
                    Instance().sendFriendJoinedRequest(attempt + 1);
            });
        },
        "QKS2CGetRewards",
        [alive](const NetManager::S2CPtr& base) {
            if (alive.expired())
                return;
            CheckManager& m = Instance();
            m._friendJoinedProcessor.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CGetRewards>(base);
            if (!reply || !reply->Succeed())
                return;
            for (const Reward& reward : reply->rewards) {
                const bool joined = reward.reason == Reward::RewardReason::FriendJoined ||
                                    reward.reason == Reward::RewardReason::NativeFriendJoined;
                // The limit matches the one in fileRewards, as both fill the same queue.
                if (joined && !presentedThisRun(reward.id) &&
                    m.newFriendJoinRewardQueue.size() < kMaxRepeats)
                    m.newFriendJoinRewardQueue.push_back(reward);
            }
            m.showFriendJoinedOneByOne();
        },
        WaitingOverlay::AtOnce, kRewardsTimeout);
    _friendJoinedProcessor->Process();
}

// One popup after the other, only while the player is in the player scene or at the wheel.
void CheckManager::showFriendJoinedOneByOne() {
    // The scene is tested again before each popup, and a reward leaves the queue only after the
    // test passes. If the player goes elsewhere midway, the remaining rewards stay queued for the
    // login step friendJoined, unless a new showFriendJoinedReward clears them first.
    if (newFriendJoinRewardQueue.empty() || !SceneManager::HasInstance())
        return;
    IScene* scene = SceneManager::Instance().GetCurrScene();
    if (!scene || (scene->Type() != SceneType::Player && scene->Type() != SceneType::DailyWheel))
        return;
    Reward reward = std::move(newFriendJoinRewardQueue.front());
    newFriendJoinRewardQueue.pop_front();
    std::weak_ptr<bool> alive = _alive;
    // The first argument goes on to the next reward and the second opens the popup for this one.
    // The popup lambda refers to the local reward, so it must be used before this method returns.
    OpenOrGoOn(
        [alive] {
            if (!alive.expired())
                Instance().showFriendJoinedOneByOne();
        },
        [&reward](Action then) {
            return QKNewJoinController::createAndPopup(reward, std::move(then));
        });
}

}  // namespace tolvaro
