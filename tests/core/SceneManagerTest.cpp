/*
 * Drives the scene switcher through whole switches, using test scenes that write each call they
 * receive into one shared trace. The fixture registers a creator for several scene types and a
 * listener that notes when the curtain starts. Tests then call SwitchTo, move the engine clock by
 * exact amounts and compare both lists with the expected order. A scene copies readyAtOnce when it
 * is built, so a test has to set the flag before the switch that creates the scene.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneFactory.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "island/PlayerScene.h"
#include "model/TargetInfo.h"
#include "support/EngineTest.h"
#include "support/ReportedErrors.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "voyage/VoyageScene.h"

namespace tolvaro {
namespace {

using Trace = std::vector<std::string>;

// A scene whose readiness the test controls; every call the switcher makes is traced.
class ManualScene : public SceneBase {
  public:
    // The trace is held by reference, so it has to outlive the scene. The fixture owns it and
    // releases the manager in TearDown, before its own members go.
    ManualScene(SceneType type, Trace& trace, bool readyAtOnce, bool releaseOnLeave)
        : SceneBase(type),
          _trace(trace),
          _readyAtOnce(readyAtOnce),
          _releaseOnLeave(releaseOnLeave) {}

    // With _readyAtOnce set, readiness is reported from inside this call, before SwitchTo has
    // returned. Otherwise the switch stays pending until a test calls FireEnterReady.
    void OnPrepareEnter(const Args&) override {
        Note("prepareEnter");
        if (_readyAtOnce)
            EnterReady();
    }
    // prev is null when no scene was shown before, and is then traced as None: the first switch
    // gives "Player enter from None".
    void OnEnter(IScene* prev) override {
        Note(std::string("enter from ") + SceneTypeName(prev ? prev->Type() : SceneType::None));
    }
    void OnEnterOver(SceneType prev) override {
        Note(std::string("enterOver ") + SceneTypeName(prev));
    }
    // Agrees to leave immediately, so that the readiness of the entering scene alone decides when
    // a switch goes on.
    void OnPrepareLeave() override {
        Note("prepareLeave");
        LeaveReady();
    }
    // Releasing here makes the manager forget the instance, so the next switch to this type has to
    // build a new one. The note comes first so that the trace has the leave in any case.
    void OnLeave() override {
        Note("leave");
        if (_releaseOnLeave)
            Release();
    }
    void FireEnterReady() { EnterReady(); }

  private:
    // Puts the scene's type in front of each entry, so that one list shows how the calls to two
    // scenes interleave, such as "Player leave" before "Attack enter from Player".
    void Note(const std::string& what) {
        _trace.push_back(std::string(SceneTypeName(Type())) + " " + what);
    }
    Trace& _trace;
    bool _readyAtOnce;
    bool _releaseOnLeave;
};

class SceneManagerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The managers are dropped before the listener is added, so that a test starts without a
        // current scene and the listener sits on the event manager the test will use.
        SceneManager::Release();
        EventManager::Release();
        LogManager::Release();
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::StartSwitchIsland,
            [this](IEventParam*) { events.push_back("curtain"); });
        // Loading is left out on purpose of the refusal test, which needs a type that cannot be
        // created.
        for (SceneType type : {SceneType::Player, SceneType::Attack, SceneType::Raid,
                               SceneType::Visit, SceneType::Pet, SceneType::Voyage}) {
            SceneFactory::Register(type, [this, type]() -> std::shared_ptr<IScene> {
                ++created[type];
                // The flag is read when the scene is built, not when it is registered, so a test
                // can change it between two switches. Only Attack releases itself on leaving; the
                // other types keep their instance.
                auto scene = std::make_shared<ManualScene>(type, trace, readyAtOnce,
                                                           type == SceneType::Attack);
                last[type] = scene;
                return scene;
            });
        }
    }
    // The registered creators capture this fixture, so they are removed before it goes. The scene
    // manager is released first, while the services its scenes may use are still there.
    void TearDown() override {
        SceneManager::Release();
        EventManager::Release();
        SceneFactory::ResetRegistrations();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LogManager::Release();
        EngineTest::TearDown();
    }
    SceneManager& sm() { return SceneManager::Instance(); }
    // Works only while the scene is alive: the map holds weak pointers, so that the test does not
    // itself keep a released scene loaded.
    ManualScene& Last(SceneType type) { return *last[type].lock(); }
    // Starts in the player scene with the traces emptied.
    void StartInPlayer() {
        // The first switch has no curtain and is finished when the call returns, so the lists can
        // be emptied without moving the clock.
        sm().SwitchTo(SceneType::Player);
        trace.clear();
        events.clear();
    }

    // The curtain blocks input through the UI manager's interaction mask.
    static bool InputForbidden() {
        // HasInstance is asked first because Instance would create the UI manager just to answer
        // the question.
        return UIManager::HasInstance() && UIManager::Instance().interactMask &&
               UIManager::Instance().interactMask->isForbidTouch();
    }
    // The switcher's errors as reported: "name: text".
    Trace Errors() const { return reported.TypesAndMessages(": "); }

    testing::ReportedErrors reported;
    Trace trace, events;
    // Affects only scenes created after a change; those already built keep the value they copied.
    bool readyAtOnce = true;
    std::map<SceneType, int> created;
    std::map<SceneType, std::weak_ptr<ManualScene>> last;
};

// With no scene to leave there is no prepareLeave or leave, and all three enter calls come inside
// SwitchTo. The count of 3 after SwitchBack shows that it reached no scene.
TEST_F(SceneManagerTest, FirstSwitchSwapsAtOnceWithoutCurtain) {
    sm().SwitchTo(SceneType::Player);
    EXPECT_EQ(SceneSwitcher::Current(), &sm());  // what the features switch through
    EXPECT_EQ(trace,
              (Trace{"Player prepareEnter", "Player enter from None", "Player enterOver None"}));
    EXPECT_TRUE(events.empty());
    ASSERT_NE(sm().GetCurrScene(), nullptr);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Player);
    EXPECT_EQ(sm().loadingInfo().NextScene, nullptr);

    sm().SwitchBack();  // nothing to go back to
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(SceneManagerTest, CurtainTimelineFromReadinessToOpened) {
    StartInPlayer();
    readyAtOnce = false;
    sm().SwitchTo(SceneType::Attack);
    EXPECT_EQ(trace, (Trace{"Player prepareLeave", "Attack prepareEnter"}));
    Step(0.5);  // nothing happens until the new scene is ready
    EXPECT_TRUE(events.empty());

    // The curtain starts here, at readiness and not at the request, so the half second waited
    // above does not count. The times below run from this call.
    Last(SceneType::Attack).FireEnterReady();
    EXPECT_EQ(events, Trace{"curtain"});
    EXPECT_TRUE(InputForbidden());
    EXPECT_EQ(sm().CurtainAnimation(), "Change_Scene_Close");
    ASSERT_NE(sm().CurtainNode(), nullptr);
    EXPECT_EQ(sm().CurtainNode()->GetComponent<SkeletonAnimation>()->CurrentAnimation(0),
              "Change_Scene_Close");
    EXPECT_TRUE(sm().loadingInfo().AnimFlag);
    trace.clear();

    // Stops one millisecond short of the swap and then steps onto it: 0.699 + 0.001 = 0.7 s. The
    // same is done for the end below, where 0.899 + 0.001 adds 0.9 s and gives 1.6 s.
    Step(0.699);
    EXPECT_TRUE(trace.empty());
    Step(0.001);  // 0.7 s: the swap behind the closed curtain
    EXPECT_EQ(trace, (Trace{"Player leave", "Attack enter from Player"}));
    EXPECT_EQ(sm().CurtainAnimation(), "Change_Scene_Open");
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Attack);
    EXPECT_EQ(sm().GetPrevScene()->Type(), SceneType::Player);
    // The pending scene is cleared by the swap itself, although the curtain is still opening and
    // input is still blocked.
    EXPECT_EQ(sm().loadingInfo().NextScene, nullptr);

    Step(0.899);
    EXPECT_TRUE(InputForbidden());
    Step(0.001);  // 1.6 s: opened; input comes back
    EXPECT_EQ(trace.back(), "Attack enterOver Player");
    EXPECT_EQ(events, Trace{"curtain"});
    EXPECT_FALSE(InputForbidden());
}

TEST_F(SceneManagerTest, ASwitcherReleasedBehindTheCurtainIsNotCalledAndInputComesBack) {
    // The swap is due at 0.7 s and the end at 1.6 s, so 0.3 falls before both and 1.0 between
    // them. The 2 s stepped afterwards pass whichever of them was still due.
    for (double releasedAt : {0.3, 1.0}) {  // while closing, while opening
        SCOPED_TRACE(releasedAt);
        StartInPlayer();
        sm().SwitchTo(SceneType::Attack);
        ASSERT_EQ(events, Trace{"curtain"});
        Step(releasedAt);
        SceneManager::Release();
        trace.clear();
        Step(2.0);
        EXPECT_TRUE(trace.empty());  // neither the swap nor its end reach a released switcher
        EXPECT_FALSE(SceneManager::HasInstance());
        EXPECT_EQ(SceneSwitcher::Current(), nullptr);  // the features see it go
        EXPECT_FALSE(InputForbidden());
    }
}

TEST_F(SceneManagerTest, RefusedRequestsChangeNothingAndAreReported) {
    sm().SwitchTo(SceneType::None);
    EXPECT_EQ(Errors(), (Trace{"SwitchSceneError_none: switch to none"}));
    EXPECT_EQ(sm().GetCurrScene(), nullptr);

    sm().SwitchTo(SceneType::Loading);  // no scene class
    EXPECT_EQ(Errors().back(), "SceneCreateError: sceneType : 1");

    StartInPlayer();
    // Raid is ready at once, so its curtain is already closing when the second request comes. That
    // request is refused with the switcher's state in the message, and no second Raid is created.
    sm().SwitchTo(SceneType::Raid);
    sm().SwitchTo(SceneType::Raid);  // the curtain is closing for it
    EXPECT_EQ(Errors().back(),
              "SwitchSceneError: _prevScene : None, _currScene : Player, nextScene : Raid, "
              "sceneType : Raid");
    EXPECT_EQ(created[SceneType::Raid], 1);
    // Two seconds cover the whole 1.6 s curtain, so a doubled switch would have shown up as a
    // second enter in the count below.
    Advance(2);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Raid);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Raid enter from Player"), 1);
}

TEST_F(SceneManagerTest, RequestDuringClosingCurtainWaitsForTheSwitchUnderWay) {
    StartInPlayer();
    sm().SwitchTo(SceneType::Raid);  // ready at once: the curtain closes
    // Raid already copied true, so this holds back only Attack, whose scene is created later, when
    // its turn comes.
    readyAtOnce = false;
    sm().SwitchTo(SceneType::Attack);
    EXPECT_EQ(created[SceneType::Attack], 0);  // not even prepared yet
    // 0.71 s is just past the swap at 0.7 s. The 0.9 s that follow make 1.61 s, just past the end
    // of the curtain at 1.6 s, which is when the waiting request is taken up.
    Step(0.71);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Raid);
    Step(0.9);  // the raid's switch is over: the attack is prepared now
    EXPECT_EQ(trace.back(), "Attack prepareEnter");
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Raid);

    Last(SceneType::Attack).FireEnterReady();
    Advance(1.7);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Attack);
    EXPECT_EQ(sm().GetPrevScene()->Type(), SceneType::Raid);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneManagerTest, ReadinessOfAReplacedRequestDoesNotCountForTheNewOne) {
    StartInPlayer();
    readyAtOnce = false;
    sm().SwitchTo(SceneType::Attack);
    sm().SwitchTo(SceneType::Raid);  // replaces the pending attack before its curtain
    // Attack is no longer the target, so its readiness must not start the curtain for Raid. The 2
    // s that follow would have been enough for a full switch, yet Player stays.
    Last(SceneType::Attack).FireEnterReady();
    Advance(2);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Player);
    // Attack releases itself only in OnLeave, which it never receives here because it was never
    // entered.
    EXPECT_TRUE(sm().IsLoaded(SceneType::Attack));  // the old target keeps its instance

    Last(SceneType::Raid).FireEnterReady();
    Advance(2);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Raid);
}

TEST_F(SceneManagerTest, SceneReleasedOnLeaveIsBuiltAnew) {
    StartInPlayer();
    sm().SwitchTo(SceneType::Attack);
    Advance(2);
    sm().SwitchBack();
    Advance(2);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Player);
    EXPECT_FALSE(sm().IsLoaded(SceneType::Attack));
    sm().SwitchTo(SceneType::Attack);
    // The second Attack is created by the request itself. Player was built once and used again by
    // SwitchBack, since it does not release itself on leaving.
    EXPECT_EQ(created[SceneType::Attack], 2);
    EXPECT_EQ(created[SceneType::Player], 1);
}

TEST_F(SceneManagerTest, VoyageGoesThroughItsLoadingScreenAndLeavesWithoutCurtain) {
    StartInPlayer();
    sm().SwitchTo(SceneType::Voyage);
    EXPECT_TRUE(events.empty());  // no curtain: the voyage loading screen
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Player);
    sm().SwitchTo(SceneType::Voyage);  // the loading screen owns the switch already
    EXPECT_EQ(Errors().size(), 1u);
    // Without a voyage to join the loading only fills its bar.
    Advance(100.0 / QKVoyageLoadingController::kFinishPercentPerSecond + 0.1);
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Voyage);
    EXPECT_EQ(trace.back(), "Voyage enterOver Player");

    events.clear();
    // Pet is ready at once and no curtain is used on the way out of the voyage, so the whole
    // switch is over when the call returns.
    sm().SwitchTo(SceneType::Pet);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sm().GetCurrScene()->Type(), SceneType::Pet);
    EXPECT_EQ(trace.back(), "Pet enterOver Voyage");
}

TEST_F(SceneManagerTest, ShownSceneNames) {
    EXPECT_EQ(sm().getShowSceneName(), "none");
    // Drops the creators of the test scenes so that the real scene classes are built; the cast to
    // PlayerScene below depends on it.
    SceneFactory::ResetRegistrations();
    sm().SwitchTo(SceneType::Player);
    EXPECT_EQ(sm().getShowSceneName(), "slot");
    dynamic_cast<PlayerScene*>(sm().GetCurrScene())->switchToPanel(4, false, 2);
    EXPECT_EQ(sm().getShowSceneName(), "rank");
    // Each switch starts from the scene the previous row left. The 2 s let its curtain finish, as
    // a request made earlier would have to wait and the name would still be the old one.
    for (auto [type, name] :
         std::vector<std::pair<SceneType, std::string>>{{SceneType::Raid, "raid"},
                                                        {SceneType::DailyWheel, "daily_wheel"},
                                                        {SceneType::Pet, "pet"},
                                                        {SceneType::Viking, "unknow"}}) {
        sm().SwitchTo(type, Args{TargetInfo{}});
        Advance(2);
        EXPECT_EQ(sm().getShowSceneName(), name) << SceneTypeName(type);
    }
}

}  // namespace
}  // namespace tolvaro
