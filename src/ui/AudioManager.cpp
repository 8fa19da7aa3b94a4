/*
 * Loads clips by name and passes them to the sound manager, provided the matching switch is on.
 * Sounds are started and left alone, while the id of the current music is kept so that the next
 * named track can stop it. The two switches are read from the settings store on construction and
 * written back when the player flips them. They are checked at the start of each play call, so
 * flipping one must come before playing.
 */
#include "ui/AudioManager.h"

#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "ui/AudioNames.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AudioManager";
using Key = LocalStorage::Key;
sdk::SoundManager& Sound() {
    return sdk::SoundManager::Instance();
}
}  // namespace

// Both switches count as on until the player has stored a choice.
AudioManager::AudioManager()
    : _isSoundOn(LocalStorage::GetBool(Key::sound, true)),
      _isMusicOn(LocalStorage::GetBool(Key::music, true)) {}

AudioClipPtr AudioManager::LoadClip(const std::string& name) const {
    return ResManager::Instance().LoadAudioClip(kAudioBundle, name);
}

void AudioManager::init() {
    Log::Debug(kTag, std::string("_isSoundOn == ") + (_isSoundOn ? "True" : "False"));
    Log::Debug(kTag, std::string("_isMusicOn == ") + (_isMusicOn ? "True" : "False"));
    playMusic(std::string(AudioNames::BgmIsland), {.loop = true, .persist = true});
}

int AudioManager::playSound(const std::string& name) {
    if (!_isSoundOn)
        return 0;
    // Recorded before the clip is loaded, so a name without a clip is listed too.
    played.push_back(name);
    AudioClipPtr clip = LoadClip(name);
    return clip ? Sound().PlayUISound(clip) : 0;
}

int AudioManager::playSound(const AudioClipPtr& clip) {
    if (!_isSoundOn || !clip)
        return 0;
    return Sound().PlayUISound(clip);
}

// Unlike playSound(), this uses the sound manager's PlaySound(), which can loop, and adds nothing
// to `played`.
int AudioManager::playEffectSound(const std::string& name, bool loop) {
    if (!_isSoundOn)
        return 0;
    AudioClipPtr clip = LoadClip(name);
    return clip ? Sound().PlaySound(clip, loop) : 0;
}

int AudioManager::playButtonSound() {
    return playSound(std::string(AudioNames::Button));
}

int AudioManager::playMusic(const std::string& name, Music music) {
    if (!_isMusicOn)
        return 0;
    // Ends the previous named track first, so that two do not overlap. -1 means no music was
    // started, and 0 is an id of nothing playing, so only a positive id is stopped.
    if (!_musicName.empty() && _musicId != -1) {
        if (_musicId > 0)
            Sound().StopAudio(_musicId);
        _musicId = -1;
        _musicName.clear();
    }
    // Kept even if the clip is not found: musicName() then gives the name asked for, while the
    // call returns 0.
    _musicName = name;
    AudioClipPtr clip = LoadClip(name);
    if (!clip)
        return 0;
    _musicId = Sound().PlayMusic(clip, 1.0f, music.loop, music.persist);
    return _musicId;
}

// Records only the id; musicName() keeps its earlier value.
int AudioManager::playMusic(const AudioClipPtr& clip, Music music) {
    if (!_isMusicOn || !clip)
        return 0;
    _musicId = Sound().PlayMusic(clip, 1.0f, music.loop, music.persist);
    return _musicId;
}

void AudioManager::stopAudio(int audioId) {
    // Ids of 0 or below come from calls that played nothing, and an id the sound manager no longer
    // knows is ignored.
    if (audioId <= 0 || !Sound().GetAudio(audioId))
        return;
    Sound().StopAudio(audioId);
}

const sdk::SoundManager::Audio* AudioManager::getAudio(int audioId) const {
    return Sound().GetAudio(audioId);
}

void AudioManager::pauseMusic() {
    Sound().PauseAllMusic();
}
void AudioManager::resumeMusic() {
    Sound().ResumeAllMusic();
}

void AudioManager::stopAll() {
    // Both are reset so that the next playMusic() does not try to stop an id that has already
    // ended.
    _musicId = -1;
    _musicName.clear();
    Sound().StopAll();
}

void AudioManager::switchMusic() {
    // Flipped before playMusic(), which returns at once while the switch is off. Turning music on
    // starts the island track, whatever played before.
    _isMusicOn = !_isMusicOn;
    LocalStorage::SetBool(Key::music, _isMusicOn);
    if (_isMusicOn)
        playMusic(std::string(AudioNames::BgmIsland), {.loop = true, .persist = true});
    else
        Sound().StopAllMusic();
    LogManager::logSettingSwitch("music", _isMusicOn ? "on" : "off");
}

void AudioManager::switchSound() {
    // Affects later calls only; sounds already playing are not stopped here.
    _isSoundOn = !_isSoundOn;
    LocalStorage::SetBool(Key::sound, _isSoundOn);
    LogManager::logSettingSwitch("sound", _isSoundOn ? "on" : "off");
}

// Writes nothing to the store and stops nothing that is playing; it only keeps new sounds and
// music from starting.
void AudioManager::disableAudio() {
    _isSoundOn = false;
    _isMusicOn = false;
}

void AudioManager::Release() {
    if (!HasInstance())
        return;
    // Playback is stopped while the instance still exists, and only then is it dropped.
    Instance().stopAll();
    Singleton<AudioManager>::Release();
}

}  // namespace tolvaro
