/*
 * Checks the device helper against made-up device facts: the stored device id, screen size in
 * design units, safe-area offsets, platform and model, advertising id and application restart. A
 * test sets the facts first and then usually takes a fresh helper, so that nothing computed from
 * earlier facts is reused. Settings outlive the helper, which is how the tests tell a stored id
 * from one kept in memory. The fixture clears the settings and the error count before a test, and
 * resets the facts and the managers after it.
 */
#include "core/DeviceHelper.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "data/ResManager.h"
#include "engine/DeviceInfo.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class DeviceHelperTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::Instance().DeleteAll();
        Log::ResetErrorCount();
    }
    void TearDown() override {
        DeviceInfo::Reset();
        EventManager::Release();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        SettingsStore::Instance().DeleteAll();
        EngineTest::TearDown();
    }
    // Without a safe area, the whole screen is taken as safe; a height of 0 is what marks it as
    // not given.
    static DeviceFacts Screen(int width, int height, ScreenRect safe = {}) {
        DeviceFacts facts;
        facts.platform = RuntimePlatform::Android;
        facts.screenWidth = width;
        facts.screenHeight = height;
        facts.safeArea = safe.height > 0 ? safe
                                         : ScreenRect{0, 0, static_cast<float>(width),
                                                      static_cast<float>(height)};
        return facts;
    }
    // A helper as a new process would see it: nothing cached in memory.
    static DeviceHelper& Fresh() {
        DeviceHelper::DestroySelf();
        return DeviceHelper::Instance();
    }
};

// A run of decimal digits, then the random letters and digits.
bool IsGenerated(const std::string& id) {
    const size_t random = DeviceHelper::kGeneratedIdRandomLength;
    // Guarantees at least one digit in front, and keeps the subtraction below from wrapping around
    // on a short id.
    if (id.size() <= random)
        return false;
    std::string prefix = id.substr(0, id.size() - random);
    std::string rest = id.substr(id.size() - random);
    return prefix.find_first_not_of("0123456789") == std::string::npos &&
           std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isalnum(c); });
}

// A platform id is used only if it has at least 16 characters and is not the placeholder, which at
// 17 characters would pass on length alone. Otherwise an id is generated. Either way the result is
// stored, and from then on the stored id wins.
TEST_F(DeviceHelperTest, DeviceIdRules) {
    struct Case {
        const char* platformId;
        bool generated;
    };
    const Case cases[] = {
        {"0123456789abcdef", false},  // 16 characters: used as it is
        {"0123456789abcde", true},    // 15: too short
        {"00:00:00:00:00:00", true},  // the known placeholder
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformId);
        // A stored id takes precedence over the platform's, so the one from the previous case has
        // to go first.
        SettingsStore::Instance().DeleteAll();
        DeviceFacts facts = Screen(1080, 1920);
        facts.secureId = c.platformId;
        DeviceInfo::Set(facts);
        std::string id = Fresh().GetUDID();
        if (c.generated)
            EXPECT_TRUE(IsGenerated(id)) << id;
        else
            EXPECT_EQ(id, c.platformId);
        EXPECT_EQ(LocalStorage::GetString(LocalStorage::Key::DeviceID), id);

        // Stored on disk at once and kept even when the platform id changes later.
        SettingsStore::ReloadInstance();
        // Long enough to be accepted on its own, so getting the old id back shows that the stored
        // one was preferred.
        facts.secureId = "ffffffffffffffffffff";
        DeviceInfo::Set(facts);
        EXPECT_EQ(Fresh().GetUDID(), id);
    }
}

// The clock is set to one instant, so the time prefix cannot be relied on to tell the two ids
// apart; their last 22 characters must differ by themselves.
TEST_F(DeviceHelperTest, GeneratedIdsAreUnpredictable) {
    Engine::Instance().SetUtcNowMs(1767225600000);  // 2026-01-01T00:00:00Z
    std::string a = DeviceHelper::GenerateDeviceId();
    std::string b = DeviceHelper::GenerateDeviceId();
    EXPECT_TRUE(IsGenerated(a)) << a;
    EXPECT_NE(a.substr(a.size() - 22), b.substr(b.size() - 22));
    // The prefix counts 100 ns ticks of local time: within a day of the UTC instant.
    int64_t ticks = std::stoll(a.substr(0, a.size() - 22));
    // Ticks count from the year 1 and the first number is their value at the Unix epoch; a
    // millisecond is 10,000 ticks. The allowed gap of 864,000,000,000 ticks is 24 hours, enough
    // for the offset of a time zone.
    int64_t utcTicks = 621355968000000000LL + 1767225600000LL * 10000;
    EXPECT_LE(std::llabs(ticks - utcTicks), 864000000000LL);
}

// The width is 640 units unless that leaves the height under 1136; then the height is 1136 and the
// width follows. For 1536x2048, 640 wide would be 853 high, so the size becomes 1536 * 1136 / 2048
// = 852 by 1136. For 2000x1000 the width would be 2272 and is capped at 852.
TEST_F(DeviceHelperTest, ScreenInDesignUnits) {
    struct Case {
        int width, height;
        Vector2 size;
        bool pad;
    };
    const Case cases[] = {
        {1080, 2340, {640, 1386}, false},  // 1386.67 capped
        {1536, 2048, {852, 1136}, true},   // 1.33
        {1080, 1920, {640, 1137.7778f}, false},
        {2000, 1000, {852, 1136}, true},  // landscape: capped both ways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        DeviceInfo::Set(Screen(c.width, c.height));
        DeviceHelper& helper = Fresh();
        Vector2 size = helper.getScreenSize();
        EXPECT_NEAR(size.x, c.size.x, 0.01);
        EXPECT_NEAR(size.y, c.size.y, 0.01);
        EXPECT_EQ(helper.IsPad(), c.pad);
        // Design units per pixel across the width: 640 / 1080 is about 0.593 for the first case.
        EXPECT_NEAR(helper.getScreenScale(), size.x / c.width, 1e-6);
        EXPECT_FLOAT_EQ(helper.getUIScreenSize().x, 640);
        // The UI size keeps its width of 640 and has no cap on its height: 1386.67 for 1080x2340,
        // and 320 for the landscape screen.
        EXPECT_NEAR(helper.getUIScreenSize().y, c.height / (c.width / 640.0), 0.01);
    }
}

TEST_F(DeviceHelperTest, SafeAreaInsets) {
    DeviceInfo::Set(Screen(1080, 1920));
    EXPECT_EQ(Fresh().getSafeAreaOffset(1), (Vector2{0, 0}));
    EXPECT_EQ(DeviceHelper::Instance().getSafeAreaOffset(0), (Vector2{0, 0}));

    // A notch of 100 px at the top and a bar of 50 px at the bottom.
    DeviceInfo::Set(Screen(1080, 2272, {0, 50, 1080, 2122}));
    DeviceHelper& helper = Fresh();
    // Argument 1 asks for the top, a downward and so negative offset: -100 / 2. Argument 0 asks
    // for the bottom: 50 / 2 = 25.
    EXPECT_FLOAT_EQ(helper.getSafeAreaOffset(1).y, -50);  // k = 2
    EXPECT_FLOAT_EQ(helper.getSafeAreaOffset(0).y, 25);
}

TEST_F(DeviceHelperTest, PlatformAndModel) {
    DeviceFacts facts = Screen(1536, 2048);
    facts.platform = RuntimePlatform::IPhonePlayer;
    // The spaces around the model name must not hide the iPad.
    facts.deviceModel = "  iPad8,1 ";
    DeviceInfo::Set(facts);
    DeviceHelper& helper = Fresh();
    EXPECT_EQ(helper.getPlatformType(), 0);
    EXPECT_TRUE(helper.IsIpad());
    EXPECT_EQ(helper.GetIDFA(), "editor_idfa");
    EXPECT_EQ(helper.GetIDFV(), "editor_idfV");
    facts.platform = RuntimePlatform::Android;
    facts.deviceModel = "Pixel 7";
    DeviceInfo::Set(facts);
    // The same helper gives the new answers, so platform and model are read on demand and not
    // cached. The screen is still 1536x2048, which shows that IsIpad() goes by the model and not
    // by the shape.
    EXPECT_EQ(helper.getPlatformType(), 1);
    EXPECT_FALSE(helper.IsIpad());
}

TEST_F(DeviceHelperTest, AdvertisingIdArrivesOnALaterFrame) {
    DeviceFacts facts = Screen(1080, 1920);
    facts.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    facts.advertisingTrackingEnabled = true;
    DeviceInfo::Set(facts);
    std::string got;
    bool tracking = false;
    EXPECT_TRUE(Fresh().GetGAID([&](const std::string& id, bool t, const std::string& error) {
        got = id;
        tracking = t;
        EXPECT_TRUE(error.empty());
    }));
    // The request was accepted, but the callback must not run inside it; callers can rely on it
    // coming with a later frame.
    EXPECT_TRUE(got.empty());
    Step(0.016);
    EXPECT_EQ(got, facts.advertisingId);
    EXPECT_TRUE(tracking);
}

// The event is raised even when the restart scene cannot be loaded, which is logged as one error.
// Once the scene is registered, touches are blocked as soon as the restart is asked for, before
// the scene has arrived.
TEST_F(DeviceHelperTest, RestartRaisesTheEventAndLoadsTheRestartScene) {
    int raised = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::RestartApp, [&](IEventParam*) { ++raised; });
    DeviceHelper::Instance().RestartApplication();  // no restart scene registered yet
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Log::ErrorCount(), 1);

    SceneLoader::Register("GameScene", [](Scene&) {});
    SceneLoader::Register("RestartScene", [](Scene&) { Node::Create("RestartSceneController"); });
    SceneLoader::LoadScene("GameScene");
    Step(0.016);
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(ui.canTouchPanel());
    DeviceHelper::Instance().RestartApplication();
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(ui.canTouchPanel());
    Advance(0.1, 0.016);
    // The restart scene is added beside the running one, at index 1, and does not replace it.
    ASSERT_EQ(SceneLoader::sceneCount(), 2);
    EXPECT_EQ(SceneLoader::GetSceneAt(1)->name(), "RestartScene");
    EXPECT_TRUE(DeviceHelper::HasInstance());  // a restart leaves the helper in place
}

}  // namespace
}  // namespace tolvaro
