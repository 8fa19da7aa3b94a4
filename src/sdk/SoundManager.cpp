/*
 * Keeps a table of audios by id. The three Play calls log themselves and go through Start, which
 * adds a record; the stop, pause and resume calls flip flags in those records and remove none.
 * GetAudio and Playing read the playing flag, so a stopped audio drops out of both.
 */
#include "sdk/SoundManager.h"

namespace tolvaro::sdk {
namespace {
constexpr const char* kService = "SoundManager";
}

SoundManager& SoundManager::Instance() {
    static SoundManager instance;
    return instance;
}

int SoundManager::Start(Kind kind, const AudioClipPtr& clip, bool loop, bool persist,
                        float volume) {
    // A null clip was logged with an empty name but gets no record; its id 0 matches nothing in
    // StopAudio or GetAudio.
    if (!clip)
        return 0;
    const int id = _nextId++;
    _audios[id] = Audio{id, kind, clip->name, loop, persist, volume, true, false};
    return id;
}

int SoundManager::PlayUISound(const AudioClipPtr& clip) {
    _calls.Record(kService, "PlayUISound", {{"clip", clip ? clip->name : ""}});
    return Start(Kind::UISound, clip, false, false, 1);
}

int SoundManager::PlaySound(const AudioClipPtr& clip, bool loop) {
    _calls.Record(kService, "PlaySound", {{"clip", clip ? clip->name : ""}, {"loop", loop}});
    return Start(Kind::Sound, clip, loop, false, 1);
}

int SoundManager::PlayMusic(const AudioClipPtr& clip, float volume, bool loop, bool persist) {
    _calls.Record(kService, "PlayMusic",
                  {{"clip", clip ? clip->name : ""}, {"loop", loop}, {"persist", persist}});
    return Start(Kind::Music, clip, loop, persist, volume);
}

void SoundManager::StopAudio(int id) {
    _calls.Record(kService, "StopAudio", {{"id", id}});
    if (auto it = _audios.find(id); it != _audios.end())
        it->second.playing = false;
}

// The pointer refers into the map: adding other audios leaves it valid, Reset does not.
const SoundManager::Audio* SoundManager::GetAudio(int id) const {
    auto it = _audios.find(id);
    return it != _audios.end() && it->second.playing ? &it->second : nullptr;
}

void SoundManager::PauseAllMusic() {
    _calls.Record(kService, "PauseAllMusic");
    // Paused music keeps its playing flag, so Playing still lists it.
    for (auto& [id, audio] : _audios)
        if (audio.kind == Kind::Music)
            audio.paused = true;
}

void SoundManager::ResumeAllMusic() {
    _calls.Record(kService, "ResumeAllMusic");
    for (auto& [id, audio] : _audios)
        if (audio.kind == Kind::Music)
            audio.paused = false;
}

void SoundManager::StopAllMusic() {
    _calls.Record(kService, "StopAllMusic");
    for (auto& [id, audio] : _audios)
        if (audio.kind == Kind::Music)
            audio.playing = false;
}

void SoundManager::StopAll() {
    _calls.Record(kService, "StopAll");
    for (auto& [id, audio] : _audios)
        audio.playing = false;
}

std::vector<int> SoundManager::Playing(Kind kind) const {
    std::vector<int> ids;
    for (const auto& [id, audio] : _audios)
        if (audio.kind == kind && audio.playing)
            ids.push_back(id);
    return ids;
}

void SoundManager::Reset() {
    _audios.clear();
    // Ids start over, so an id kept from before the reset can name a different audio afterwards.
    _nextId = 1;
    _calls.Clear();
}

}  // namespace tolvaro::sdk
