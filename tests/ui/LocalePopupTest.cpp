/*
 * Opens the language popup on a chosen device language and checks its rows, its taps and what they
 * leave behind. Start sets the device language and initialises the locale manager, which has to
 * happen before the popup is created because the rows depend on the current language. A listener
 * counts restart requests, so a test can tell a real change of language from a tap that merely
 * closes the popup.
 */
#include "ui/QKLocalePopupController.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "engine/SystemLanguage.h"
#include "engine/ui/Input.h"
#include "support/EngineTest.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Ends in a slash, so row paths such as "German/BtnSelected" are appended directly.
constexpr const char* kPopup = "UIRoot/PopupRoot/QKLocalePopupController000/";

class LocalePopupTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        // The base fixture comes up first; the stored settings are then emptied here and again in
        // TearDown, so that no test starts with what another one saved.
        EngineTest::SetUp();
        SettingsStore::Instance().DeleteAll();
        restarts = EventManager::Instance().AddListener(EventManager::Keys::RestartApp,
                                                        [this](IEventParam*) { ++restarted; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is disconnected before anything else is torn
        // down.
        restarts.Disconnect();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        SystemLanguage::Reset();
        SettingsStore::Instance().DeleteAll();
        EngineTest::TearDown();
    }
    static void Start(int deviceLanguage) {
        // Has to precede Init(), which picks the language from it: 15 makes German the current one
        // in the tests below.
        SystemLanguage::Set(deviceLanguage);
        LocaleManager::Instance().Init();
    }
    static Node* At(const std::string& path) { return SceneLoader::FindNode(kPopup + path); }

    ScopedConnection restarts;
    int restarted = 0;
};

TEST_F(LocalePopupTest, ButtonsShowTheLanguagesAndTheCurrentOne) {
    Start(15);
    ASSERT_NE(QKLocalePopupController::createAndPopup(), nullptr);
    struct Row {
        const char* node;
        const char* name;
        bool selected;
    };
    // Names are expected in each row's own language whatever the current one is; only German is
    // selected, matching device language 15.
    const Row rows[] = {{"English", "English", false},      {"German", "Deutsch", true},
                        {"Portuguese", "Português", false}, {"French", "Français", false},
                        {"Spanish", "Español", false},      {"Indonesia", "Indonesia", false},
                        {"Chinese", "中文", false},         {"Polish", "Polskie", false},
                        {"Italian", "Italiano", false}};
    for (const Row& r : rows) {
        const std::string row = r.node;
        SCOPED_TRACE(row);
        // Exactly one of the two buttons is active in a row, yet both labels must carry the name.
        EXPECT_EQ(At(row + "/Btn")->activeSelf(), !r.selected);
        EXPECT_EQ(At(row + "/BtnSelected")->activeSelf(), r.selected);
        EXPECT_EQ(At(row + "/Btn/Label")->GetComponent<Text>()->text, r.name);
        EXPECT_EQ(At(row + "/BtnSelected/Label")->GetComponent<Text>()->text, r.name);
        // The colour is checked on the label under Btn, which for the selected row is the hidden
        // button.
        const Color expected =
            r.selected ? QKLocaleBtnController::SelectedTextColor : Color{1, 1, 1, 1};
        EXPECT_EQ(At(row + "/Btn/Label")->GetComponent<Text>()->color, expected);
    }
}

TEST_F(LocalePopupTest, ChoosingTheCurrentLanguageOnlyCloses) {
    Start(15);
    QKLocalePopupController::createAndPopup();
    Advance(0.1);
    EXPECT_TRUE(Input::Tap(std::string(kPopup) + "German/BtnSelected")) << Input::LastMiss();
    Advance(0.5);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKLocalePopupController>());
    EXPECT_EQ(restarted, 0);
    // Tapping the current language must not store it as a choice either.
    EXPECT_FALSE(LocalStorage::HasKey("key_language"));
}

TEST_F(LocalePopupTest, SimplifiedChineseDeviceChoosesTraditionalAndRestarts) {
    Start(40);
    QKLocalePopupController::createAndPopup();
    EXPECT_FALSE(At("Chinese/BtnSelected")->activeSelf()) << "the button carries 41, not 40";
    EXPECT_TRUE(Input::Tap(std::string(kPopup) + "Chinese/Btn")) << Input::LastMiss();
    // The default of -1 tells a missing key from a stored 41. No frames are advanced after the
    // tap, so saving, switching and the restart event all have to happen within it.
    EXPECT_EQ(LocalStorage::GetInt("key_language", -1), 41);
    EXPECT_EQ(LocaleManager::Instance().CurrentLanguage(), 41);
    EXPECT_EQ(restarted, 1);
}

}  // namespace
}  // namespace tolvaro
