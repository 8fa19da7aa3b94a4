/*
 * Keeps the card ids that the event's config lists as tradable and answers lookups against them.
 * The static queries go through the activity registry and find nothing while it does not exist.
 * The introduction opens through a callback set from outside, so this code needs no knowledge of
 * the screens that draw it.
 */
#include "events/GoldenCardTradeActivity.h"

#include <algorithm>
#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GoldenCardTradeActivity";

// Built on first use, so it can be set even during the static initialisation of another source
// file.
GoldenCardTradeActivity::IntroduceOpener& Opener() {
    static GoldenCardTradeActivity::IntroduceOpener opener;
    return opener;
}

}  // namespace

void GoldenCardTradeActivity::SetIntroduceOpener(IntroduceOpener opener) {
    Opener() = std::move(opener);
}

GoldenCardTradeActivity* GoldenCardTradeActivity::getOpenGoldenTrade() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<GoldenCardTradeActivity*>(
        ActivityManager::Instance().getActivityByType(ActivityType::GOLDEN_TRADE));
}

bool GoldenCardTradeActivity::canTradeGoldenCard(int32_t cardId) {
    const GoldenCardTradeActivity* event = getOpenGoldenTrade();
    return event && event->canTradeCard(cardId);
}

void GoldenCardTradeActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    // Cleared before the list is looked for, so a repeated call replaces the ids instead of adding
    // to them, and a config without the list leaves no card tradable.
    _tradableGoldenCards.clear();
    const json::array* list = json::Reader(config, kTag).Array("tradableGoldenCards");
    if (!list)
        return;
    for (const json::value& v : *list) {
        if (std::optional<int32_t> id = json::ReadInt32(v))
            _tradableGoldenCards.push_back(*id);
        else
            Log::Error(kTag, "onInit(): skipped a card id that is no integer");
    }
}

bool GoldenCardTradeActivity::canTradeCard(int32_t cardId) const {
    return std::find(_tradableGoldenCards.begin(), _tradableGoldenCards.end(), cardId) !=
           _tradableGoldenCards.end();
}

void GoldenCardTradeActivity::onEntranceClicked() {
    if (!checkAppVersion() || _introducePrefabPath.empty())
        return;
    if (const IntroduceOpener& open = Opener())
        open(_introducePrefabPath, _activityId);
    else
        Log::Error(kTag, "onEntranceClicked(): no card screens to show the introduction");
}

}  // namespace tolvaro
