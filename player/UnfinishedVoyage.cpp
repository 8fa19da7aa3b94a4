/*
 * Answers the login's voyage popup by tapping one of its two buttons, chosen by whether the
 * voyage's record shows progress. Tick chooses once per popup, waits out the look time and taps.
 * The answer sits in a function-local static, so GivenUp and PlayedOn need no instance and still
 * hold after the watcher is gone.
 */
#include "player/UnfinishedVoyage.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro::player {

namespace {

enum class Answer { None, GivenUp, PlayedOn };

Answer& Given() {
    static Answer given = Answer::None;
    return given;
}

// A stage played, a bank, a clown standing or a cup tapped (the tap is kept in the data folder):
// a session before played this run.
bool Begun(const VoyageTreasureActivity& voyage) {
    // Without a record the voyage counts as not begun. So does one at stage 0 with no rewards,
    // lastItemIndex -1 and cache stage 0.
    const std::optional<ActivityData>& record = voyage.getActivityData();
    return record && (record->stage > 0 || !voyage.getRewardItems().empty() ||
                      record->lastItemIndex != -1 || voyage.getCacheOpenStage() > 0);
}

}  // namespace

bool UnfinishedVoyage::GivenUp() {
    return Given() == Answer::GivenUp;
}

bool UnfinishedVoyage::PlayedOn() {
    return Given() == Answer::PlayedOn;
}

bool UnfinishedVoyage::Tick() {
    // True keeps the watcher awake until the UI manager exists; false would let it sleep until the
    // next change.
    if (!UIManager::HasInstance())
        return true;
    auto* popup = UIManager::Instance().FindUI<VoyageTreasureArchiveController>();
    if (!popup)
        return false;
    // Another popup object starts the look time and the choice afresh; for the same one the choice
    // stays fixed.
    if (_seen.Get() != popup) {
        _seen = Handle<VoyageTreasureArchiveController>(popup);
        _since = Time::time();
        _tapped = false;
        const VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
        // With no voyage to ask, the choice falls to giving up.
        _playOn = voyage && !Begun(*voyage);
        Log::Info(kTag, _playOn ? "the login asks about the voyage, joined and not begun yet"
                                : "the login asks about the voyage left unfinished in this data "
                                  "folder");
    }
    Node* button = popup->node().Find(_playOn ? "PlayOnButton" : "GiveUpButton");
    // The look first: a tap's reach costs a walk of the scene.
    if (_tapped || !button || Time::time() - _since < kLookSeconds || !Tappable(*button))
        return true;
    // Set before the tap, so a popup gets one attempt: a miss is logged and leaves the answer as
    // it was.
    _tapped = true;
    Log::Info(kTag, _playOn ? "the player plays the voyage on from the login"
                            : "the player gives the unfinished voyage up");
    if (Input::Tap(*button))
        Given() = _playOn ? Answer::PlayedOn : Answer::GivenUp;
    else
        Log::Warning(kTag, "the tap on the voyage's popup missed: " + Input::LastMiss());
    return true;
}

}  // namespace tolvaro::player
