#include "player/UnfinishedVoyage.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

bool& Given() {
    static bool given = false;
    return given;
}

}  // namespace

bool UnfinishedVoyage::GivenUp() {
    return Given();
}

bool UnfinishedVoyage::Tick() {
    if (!UIManager::HasInstance())
        return true;
    auto* popup = UIManager::Instance().FindUI<VoyageTreasureArchiveController>();
    if (!popup)
        return false;
    if (_seen.Get() != popup) {
        _seen = Handle<VoyageTreasureArchiveController>(popup);
        _since = Time::time();
        _tapped = false;
        Log::Info(kTag, "the login asks about the voyage left unfinished in this data folder");
    }
    Node* giveUp = popup->node().Find("GiveUpButton");
    if (_tapped || !giveUp || !Tappable(*giveUp) || Time::time() - _since < kLookSeconds)
        return true;
    _tapped = true;
    Log::Info(kTag, "the player gives the unfinished voyage up");
    if (Input::Tap(*giveUp))
        Given() = true;
    else
        Log::Warning(kTag, "the tap on the voyage's give-up button missed: " + Input::LastMiss());
    return true;
}

}  // namespace tolvaro::player
