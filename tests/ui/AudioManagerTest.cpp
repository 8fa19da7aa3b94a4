#include "ui/AudioManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "support/EngineTest.h"
#include "support/HeldAnalytics.h"
#include "support/PackagedAudio.h"
#include "support/TempDataDir.h"
#include "ui/AudioNames.h"

namespace tolvaro {
namespace {

using Sound = sdk::SoundManager;
using Key = LocalStorage::Key;

class AudioManagerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LocalStorage::DeleteAll();
        AudioManager::Release();
        LogManager::Release();
        Sound::Instance().Reset();
    }
    void TearDown() override {
        AudioManager::Release();
        ResManager::Release();
        Sound::Instance().Reset();
        EngineTest::TearDown();
    }
    AudioManager& audio() { return AudioManager::Instance(); }
    static const Sound::Audio* Playing(int id) { return Sound::Instance().GetAudio(id); }
    // The sounds the tests play, each a clip of the packaged sound bundle ("bgm_lost" and
    // "popup" are missing from it).
    testing::TempDataDir data;
    testing::PackagedAudio packaged{
        data.Path(), {"bgm_island", "bgm_action", "button", "slot_spin_0", "slot_stop_0"}};
};

TEST_F(AudioManagerTest, InitStartsTheHomeMusicLoopingAndPersistent) {
    audio().init();
    ASSERT_GT(audio().musicId(), 0);
    const Sound::Audio* music = Playing(audio().musicId());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "bgm_island");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->persist);
    EXPECT_EQ(music->kind, Sound::Kind::Music);
}

TEST_F(AudioManagerTest, NewMusicByNameStopsTheOldTrackAndTheSameNameRestarts) {
    int island = audio().playMusic("bgm_island", {.loop = true, .persist = true});
    int action = audio().playMusic("bgm_action", {.loop = true});
    EXPECT_EQ(Playing(island), nullptr);
    ASSERT_NE(Playing(action), nullptr);
    EXPECT_EQ(audio().musicName(), "bgm_action");
    int again = audio().playMusic("bgm_action", {.loop = true});
    EXPECT_NE(again, action);
    EXPECT_EQ(Playing(action), nullptr);

    EXPECT_EQ(audio().playMusic("bgm_lost", {.loop = true, .persist = true}), 0);
    EXPECT_EQ(audio().musicName(), "bgm_lost");  // recorded even without a clip
    EXPECT_EQ(audio().musicId(), -1);
    EXPECT_EQ(Playing(again), nullptr);
}

TEST_F(AudioManagerTest, MusicSwitchOffStopsAndRefusesThenOnRestartsHomeMusic) {
    int action = audio().playMusic("bgm_action", {.loop = true});
    audio().switchMusic();
    EXPECT_FALSE(LocalStorage::GetBool(Key::music, true));
    EXPECT_EQ(Playing(action), nullptr);  // switching off stops the music
    int other = audio().playMusic("bgm_island", {.loop = true, .persist = true});
    EXPECT_EQ(other, 0);
    audio().switchMusic();
    ASSERT_NE(Playing(audio().musicId()), nullptr);
    EXPECT_EQ(Playing(audio().musicId())->clip, "bgm_island");
    EXPECT_EQ(testing::LastHeldAnalytics().event_name, "setting_switch_click");
    EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Text("switch_name"), "music");
    EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Text("switch_state"), "on");
}

TEST_F(AudioManagerTest, SoundSwitchRefusesNewSoundsButLetsLoopsPlayOn) {
    int reel = audio().playEffectSound("slot_spin_0", true);
    ASSERT_NE(Playing(reel), nullptr);
    EXPECT_TRUE(Playing(reel)->loop);
    audio().switchSound();
    EXPECT_NE(Playing(reel), nullptr);
    EXPECT_EQ(audio().playSound(std::string(AudioNames::Button)), 0);
    EXPECT_EQ(audio().playEffectSound("slot_stop_0"), 0);
    AudioManager::Release();
    EXPECT_FALSE(audio().getSoundSwitch());  // stored
    EXPECT_EQ(Playing(reel), nullptr);       // the release stopped everything
}

TEST_F(AudioManagerTest, DisableAudioIsForThisRunOnly) {
    audio().disableAudio();
    EXPECT_EQ(audio().playButtonSound(), 0);
    EXPECT_EQ(audio().playMusic("bgm_island", {.loop = true, .persist = true}), 0);
    AudioManager::Release();
    EXPECT_TRUE(audio().getSoundSwitch());
    EXPECT_TRUE(audio().getMusicSwitch());
    EXPECT_GT(audio().playButtonSound(), 0);
}

TEST_F(AudioManagerTest, StopAudioIgnoresIdsThatAreNotPlaying) {
    int click = audio().playSound(std::string(AudioNames::Button));
    audio().stopAudio(0);
    audio().stopAudio(-3);
    audio().stopAudio(click + 100);
    EXPECT_NE(Playing(click), nullptr);
    EXPECT_TRUE(Sound::Instance().Calls().CallsOf("SoundManager", "StopAudio").empty());
    audio().stopAudio(click);
    EXPECT_EQ(Playing(click), nullptr);
    EXPECT_EQ(audio().playSound(std::string(AudioNames::Popup)), 0);
}

TEST(AudioNamesTest, NamesAreDistinctAndTheBubblePrefixEndsWithAnUnderscore) {
    std::set<std::string_view> names(AudioNames::All.begin(), AudioNames::All.end());
    EXPECT_EQ(names.size(), AudioNames::All.size());
    EXPECT_TRUE(AudioNames::BubbleBoomBase.ends_with("_"));
    EXPECT_EQ(AudioNames::AttackRaidResultShow, "action_result_appear");
}

}  // namespace
}  // namespace tolvaro
