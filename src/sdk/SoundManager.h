#pragma once

#include <map>
#include <string>

#include "engine/Assets.h"
#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's sound manager: pooled interface sounds, normal (possibly
// looping) sounds and music tracks, each known by an integer id from 1 up. Nothing is heard;
// every call is recorded and the audios it started are kept with their state.
class SoundManager {
  public:
    enum class Kind { UISound, Sound, Music };
    struct Audio {
        int id = 0;
        Kind kind = Kind::Sound;
        std::string clip;
        bool loop = false;
        bool persist = false;
        float volume = 1;
        bool playing = true;
        bool paused = false;
    };

    static SoundManager& Instance();

    int PlayUISound(const AudioClipPtr& clip);
    int PlaySound(const AudioClipPtr& clip, bool loop);
    int PlayMusic(const AudioClipPtr& clip, float volume, bool loop, bool persist);
    // Fades the audio out and stops it; unknown ids are ignored.
    void StopAudio(int id);
    // The audio while it plays or is paused; null once stopped or for an unknown id.
    const Audio* GetAudio(int id) const;
    void PauseAllMusic();
    void ResumeAllMusic();
    void StopAllMusic();
    void StopAll();

    // Every audio started since the last Reset, by id, stopped ones included.
    const std::map<int, Audio>& Audios() const { return _audios; }
    // The ids of what plays now, of one kind.
    std::vector<int> Playing(Kind kind) const;
    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    int Start(Kind kind, const AudioClipPtr& clip, bool loop, bool persist, float volume);
    std::map<int, Audio> _audios;
    int _nextId = 1;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
