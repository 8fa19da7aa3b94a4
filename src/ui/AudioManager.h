#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Assets.h"
#include "sdk/SoundManager.h"

namespace tolvaro {

// The one way the game plays sounds and music, by clip name from the "audios" bundle, keeping
// the player's sound and music switches ("sound", "music") in the settings store. Calls that
// play return the sound manager's id, or 0 when nothing played. Main thread only.
class AudioManager : public Singleton<AudioManager> {
  public:
    static constexpr const char* kAudioBundle = "audios";

    void init();
    int playSound(const std::string& name);
    int playSound(const AudioClipPtr& clip);
    int playEffectSound(const std::string& name, bool loop = false);
    int playButtonSound();
    // How music plays: once or over and over, and whether it goes on through a change of scene
    // (the sound manager's persist) or ends with it.
    struct Music {
        bool loop = false;
        bool persist = false;
    };
    int playMusic(const std::string& name, Music music);
    int playMusic(const AudioClipPtr& clip, Music music);
    void stopAudio(int audioId);
    const sdk::SoundManager::Audio* getAudio(int audioId) const;
    void pauseMusic();
    void resumeMusic();
    void stopAll();
    void switchMusic();
    void switchSound();
    bool getMusicSwitch() const { return _isMusicOn; }
    bool getSoundSwitch() const { return _isSoundOn; }
    // Both switches off for this run only; the stored ones stay.
    void disableAudio();

    // Names of the interface sounds asked for while sound was on, found or not, in order.
    std::vector<std::string> played;

    const std::string& musicName() const { return _musicName; }
    int musicId() const { return _musicId; }

    // Stops everything and drops the service.
    static void Release();

  private:
    friend class Singleton<AudioManager>;
    AudioManager();
    AudioClipPtr LoadClip(const std::string& name) const;

    bool _isSoundOn = true;
    bool _isMusicOn = true;
    std::string _musicName;
    int _musicId = -1;
};

}  // namespace tolvaro
