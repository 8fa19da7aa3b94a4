/*
 * Finds a new banner by comparing the one on screen with the one held from the last tick, so each
 * is logged and counted once however long it stays.
 */
#include "player/IslandMessageTranscript.h"

#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool IslandMessageTranscript::Tick() {
    using namespace tolvaro;
    auto* banner = UIManager::HasInstance()
                       ? UIManager::Instance().FindUI<QKIslandMessageRealTimeController>()
                       : nullptr;
    if (banner == _banner.Get())
        return banner != nullptr;
    // Held before the text is checked, so a banner without text is neither counted nor checked
    // again on later ticks.
    _banner = banner;
    if (!banner || !banner->infoText)
        return true;
    ++_shown;
    Log::Info(kTag, "an island message banner slides in: \"" + Plain(banner->infoText->text) +
                        "\"; " + Purse());
    return true;
}

std::string IslandMessageTranscript::Plain(std::string text) {
    // Each erase shortens the text, so the search ends; "<noparse>Ann</noparse>" becomes "Ann".
    for (const char* tag : {"<color=#FFFFFF00>", "</color>", "<noparse>", "</noparse>"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, std::string_view(tag).size());
    return text;
}

}  // namespace tolvaro::player
