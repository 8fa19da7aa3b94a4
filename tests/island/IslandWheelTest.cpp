/*
 * Drives the building wheel twice over: first the rotor alone on a simulated clock, then the whole
 * popup against a connector whose answers the test writes. In the popup tests a click sends one
 * request, Answer or a time-out decides how it ends, and Advance plays the animation until the
 * wheel closes. The wheel then reports into outcomes, with an empty entry when it showed no
 * building. What the server placed is checked separately in the profile and in LocalStorage,
 * because it must be booked even when the wheel shows nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "island/IslandWheelController.h"
#include "island/IslandWheelRotor.h"
#include "profile/HProfileManager.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kRoute = "logic.logicHandler.exchangeRandomBuilding";

// Runs a rotor at 60 frames a second: the stop is asked for after `stopAfter` seconds.
struct RotorRun {
    float finalAngle = 0;
    // Degrees covered in all, summed frame by frame, since the final angle alone cannot show the
    // extra turns.
    float turned = 0;
};
// Ticks the rotor until it ends and adds up the forward movement. The stop is requested a single
// time, on the first frame at or after stopAfter, so the rotor has to find its own way to the
// result from wherever it is.
RotorRun Spin(IslandWheelRotor& rotor, float result, double stopAfter) {
    rotor.Start(0, IslandWheelController::resultWaitingTime);
    RotorRun run;
    float last = rotor.angle();
    bool stopAsked = false;
    // The cap of 3600 frames is one simulated minute; a rotor that never ends then fails the
    // callers' ended() check instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 && !rotor.ended(); ++frame) {
        const double t = frame / 60.0;
        if (!stopAsked && t >= stopAfter) {
            rotor.RequestStop(result);
            stopAsked = true;
        }
        rotor.Tick(1.0 / 60.0);
        float now = rotor.angle();
        // Going from 350 to 10 gives -340, which the correction below makes 20. This holds while a
        // frame turns less than a full circle.
        float d = now - last;
        if (d < 0)
            d += 360;  // the angle was brought back into one turn
        run.turned += d;
        last = now;
    }
    run.finalAngle = rotor.angle();
    return run;
}

TEST(IslandWheelRotorTest, EachWheelComesToRestOnItsResultAfterExtraTurns) {
    for (int32_t type = 0; type < IslandWheelController::gridCount; ++type) {
        IslandWheelRotor big(720);
        // Five sectors of 72 degrees: type 2 rests at 360 - 144 = 216, and type 0 at 360, which is
        // 0 after fmod.
        const float result = IslandWheelController::BigResultRotation(type);
        EXPECT_FLOAT_EQ(std::fmod(result, 360.0f), std::fmod(360.0f - 72.0f * type, 360.0f));
        const RotorRun run = Spin(big, result, IslandWheelController::rotationTime);
        EXPECT_TRUE(big.ended()) << type;
        EXPECT_NEAR(std::fmod(run.finalAngle, 360.0f), std::fmod(360.0f - 72.0f * type, 360.0f),
                    1e-3)
            << type;
        // 720 is the rotor's constructor argument, so the wheel must make at least two full turns
        // before resting.
        EXPECT_GE(run.turned, 720.0f) << type;
    }
    for (int level = 1; level <= 5; ++level) {
        IslandWheelRotor small(1440);
        const float result =
            IslandWheelController::SMALL_WHEEL_END_ROTATION[static_cast<size_t>(level - 1)];
        const RotorRun run = Spin(small, result, IslandWheelController::rotationTime + 1);
        EXPECT_TRUE(small.ended()) << level;
        // The difference is taken first, so that any number of whole turns drops out in fmod.
        EXPECT_NEAR(std::fmod(run.finalAngle - result, 360.0f), 0, 1e-3) << level;
        EXPECT_GE(run.turned, 1440.0f) << level;
    }
}

// The wheel popup on the client's own UI manager over a fake connector.
class IslandWheelTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // Login comes first because it supplies the connector; the profile set at the end then
        // gives the player an island with nothing built.
        connector = &LoginGuest();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        HProfile p;
        p._id = "p1";
        p.island = Island{1, "isle_1", 0, std::vector<int32_t>{0, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    void TearDown() override {
        UIManager::DestroySelf();
        Step(0);
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    IslandWheelController& Open(int64_t guid = 77) {
        // The callback captures the fixture, so the popup must not outlive it; TearDown destroys
        // the UI manager before the fixture goes.
        wheel = IslandWheelController::createAndPop(
            guid, [this](const std::optional<RandomBuildingOutcome>& o) { outcomes.push_back(o); });
        EXPECT_NE(wheel, nullptr);
        Advance(2.0);  // the fly-in
        return *wheel;
    }
    size_t Sent() const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == kRoute;
        return n;
    }
    // Answers the latest exchange request and runs a frame of no length so that the reply is
    // handled. A request must have been sent before, because the result of Last is dereferenced.
    void Answer(std::string_view body) {
        connector->Answer(connector->Last(kRoute)->id, Obj(body));
        Step(0);
    }
    static NoticeController* Notice() { return UIManager::Instance().FindUI<NoticeController>(); }
    bool Gone() const { return !UIManager::Instance().FindUI<IslandWheelController>(); }

    testing::FakeNetConnection* connector = nullptr;
    IslandWheelController* wheel = nullptr;
    std::vector<std::optional<RandomBuildingOutcome>> outcomes;
};

TEST_F(IslandWheelTest, TheServersResultStopsBothWheelsAndIsReportedWhenTheWheelIsGone) {
    IslandWheelController& w = Open();
    w.onClickSpin();
    w.onClickSpin();  // one request at a time
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(connector->Last(kRoute)->body.at("guid"), 77);
    EXPECT_FALSE(w.bigRotor().turning());  // nothing turns before the server has answered
    Answer(R"({"type":"S2CExchangeRandomBuilding","buildingType":2,"buildingLevel":5,
        "addedStars":3,"attackProtectionTime":1767225900000})");
    // The protection time is stored as soon as the answer is handled, before the wheels show a
    // result.
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::attackProtectionTime, "0",
                                      LocalStorage::Scope::Player),
              "1767225900000");
    Advance(1.0);
    EXPECT_TRUE(w.bigRotor().turning());
    EXPECT_GT(w.Ticks(), 0);
    // The small wheel's extra turns take longest: about 2.8 s and seven more to slow down.
    Advance(11.0);
    EXPECT_TRUE(w.RewardShowing());
    EXPECT_NEAR(std::fmod(w.getBigTurntableAngle(), 360.0f), 360.0f - 72 * 2, 1e-3);
    EXPECT_EQ(w.Stops(), 2);
    const int ticksWhileTurning = w.Ticks();
    EXPECT_EQ(w.resultLabel->text, "LV5");
    EXPECT_EQ(w.resultLabel->color, (Color{0.9882353f, 1, 0.007843138f, 1}));
    // The reward is on show, but the callback waits until the popup closes.
    EXPECT_TRUE(outcomes.empty());
    Advance(1.0);
    EXPECT_EQ(w.Ticks(), ticksWhileTurning);  // no ticks while the result shows
    Advance(3.0);
    EXPECT_TRUE(Gone());
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0]);
    EXPECT_EQ(outcomes[0]->buildingType, 2);
    EXPECT_EQ(outcomes[0]->buildingLevel, 5);
    EXPECT_EQ(outcomes[0]->addedStars, 3);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(IslandWheelTest, TimeOutsRetryTheSameItemABoundedNumberOfTimesThenReportNothing) {
    IslandWheelController& w = Open(91);
    w.onClickSpin();
    // Each pass lets one request time out and confirms its notice, which sends the next. The
    // confirmation in the last pass must send nothing, so the count stays at kMaxAttempts.
    for (int attempt = 1; attempt <= IslandWheelController::kMaxAttempts; ++attempt) {
        ASSERT_EQ(Sent(), static_cast<size_t>(attempt));
        EXPECT_EQ(connector->Last(kRoute)->body.at("guid"), 91);
        Advance(IslandWheelController::kRequestTimeout + 0.5);
        NoticeController* notice = Notice();
        ASSERT_NE(notice, nullptr) << attempt;
        EXPECT_FALSE(w.bigRotor().turning());
        notice->onClickYes();
        Advance(0.5);
    }
    EXPECT_EQ(Sent(), static_cast<size_t>(IslandWheelController::kMaxAttempts));
    Advance(1.0);
    EXPECT_TRUE(Gone());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]);
}

// What the server placed is booked whatever became of the wheel: an answer that finds the wheel
// gone, or that comes after the time-out, is booked quietly, once, and the item is not sent
// again.
TEST_F(IslandWheelTest, AnExchangeAnsweredWithoutItsWheelOrAfterItsTimeOutIsBookedOnce) {
    const char* placed = R"({"type":"S2CExchangeRandomBuilding","buildingType":2,
        "buildingLevel":5,"addedStars":3,"attackProtectionTime":1767225900000})";
    enum class Path { WheelGone, LateBeforeTheNextSend, LateWhileTheNextSendWaits };
    struct Case {
        const char* name;
        Path path;
        // Exchange requests expected in total; a 2 means the player confirmed the retry before the
        // late answer came.
        size_t sends;
    };
    const Case cases[] = {
        {"the wheel gone first", Path::WheelGone, 1},
        {"after the time-out, before the player asks again", Path::LateBeforeTheNextSend, 1},
        {"after the time-out, while the item's next send waits", Path::LateWhileTheNextSendWaits,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh connector and profile, because Sent counts everything its
        // connector has recorded and an earlier case's building would still stand on the island.
        TearDown();
        SetUp();
        outcomes.clear();
        const int64_t stars = HProfileManager::Instance().Stars();
        IslandWheelController& w = Open();
        w.onClickSpin();
        // Kept because after a retry Last gives the second request, while the late answer belongs
        // to this one.
        const uint32_t first = connector->Last(kRoute)->id;
        if (c.path == Path::WheelGone) {
            w.Close();
            Advance(1.0);
            ASSERT_TRUE(Gone());
        } else {
            Advance(IslandWheelController::kRequestTimeout + 0.5);
            ASSERT_NE(Notice(), nullptr);
        }
        if (c.path == Path::LateWhileTheNextSendWaits) {
            Notice()->onClickYes();
            Advance(0.5);
        }
        // The same answer is delivered twice under one id: a second booking would show as 6 added
        // stars instead of 3.
        connector->AnswerKeeping(first, Obj(placed));
        connector->AnswerKeeping(first, Obj(placed));
        Step(0);
        if (c.path == Path::LateBeforeTheNextSend) {
            // The building is placed already: the notice's confirmation sends nothing more.
            Notice()->onClickYes();
            Advance(1.0);
        }
        if (c.path == Path::LateWhileTheNextSendWaits) {
            // The next send's answer books nothing more.
            Answer(placed);
            Advance(1.0);
        }
        EXPECT_EQ(Sent(), c.sends);
        EXPECT_TRUE(Gone());
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0]);  // the wheel showed nothing
        EXPECT_EQ(HProfileManager::Instance().Profile().island->BuildingValue(BuildingType::Nature),
                  5);
        EXPECT_EQ(HProfileManager::Instance().Stars(), stars + 3);
        EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::attackProtectionTime, "0",
                                          LocalStorage::Scope::Player),
                  "1767225900000");
        EXPECT_EQ(Notice(), nullptr);
    }
}

TEST_F(IslandWheelTest, AnErrorOrAnUnusableReplyClosesTheWheelWithoutABuilding) {
    // An error code, a type outside 0 to 4, and a level of 0, which would be no building.
    const char* replies[] = {
        R"({"type":"S2CExchangeRandomBuilding","errorCode":71})",
        R"({"type":"S2CExchangeRandomBuilding","buildingType":7,"buildingLevel":1})",
        R"({"type":"S2CExchangeRandomBuilding","buildingType":1,"buildingLevel":0})",
    };
    for (const char* reply : replies) {
        outcomes.clear();
        IslandWheelController& w = Open();
        w.onClickSpin();
        Answer(reply);
        // A notice is optional here; if one is up, it is confirmed so that the wheel can go on to
        // close.
        if (NoticeController* notice = Notice())
            notice->onClickYes();
        Advance(1.0);
        EXPECT_TRUE(Gone()) << reply;
        ASSERT_EQ(outcomes.size(), 1u) << reply;
        EXPECT_FALSE(outcomes[0]) << reply;
    }
    // Still the default, so none of the replies wrote a protection time.
    EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::attackProtectionTime, "0",
                                      LocalStorage::Scope::Player),
              "0");
}

TEST_F(IslandWheelTest, LocalTestValuesExistOnlyInDebugBuilds) {
#ifdef TOLVARO_DEBUG_TOOLS
    EXPECT_TRUE(IslandWheelController::kLocalTestValues);
    IslandWheelController& w = Open();
    w.testBuildingType = 1;
    w.testBuildingLevel = 2;
    w.onClickSpin();
    // With local values set the result comes from the fields, and the server is not asked.
    EXPECT_EQ(Sent(), 0u);
    Advance(16.0);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0]);
    EXPECT_EQ(outcomes[0]->buildingType, 1);
#else
    EXPECT_FALSE(IslandWheelController::kLocalTestValues);
    IslandWheelController& w = Open();
    w.onClickSpin();
    EXPECT_EQ(Sent(), 1u);
#endif
}

}  // namespace
}  // namespace tolvaro
