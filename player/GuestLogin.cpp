/*
 * Plays the login as a chain of waits and taps, each of which ends the routine when it fails. The
 * consent dialog is optional, so one wait accepts either the dialog or the island, and a last wait
 * for the island closes both paths.
 */
#include "player/GuestLogin.h"

#include "app/LoginSceneController.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "sdk/AlertDialog.h"

namespace tolvaro::player {

namespace {

constexpr const char* kGuestButton = "LoginUI/LoginNode/BtnGuest";
constexpr double kLoginSeconds = 60;
// A fresh install downloads the manifest, the tables and the island before the island shows.
constexpr double kDownloadSeconds = 120;

}  // namespace

Routine PlayGuestLogin(Part& part) {
    // Looks the controller up on each ask, as the login scene may not be loaded when the wait
    // begins.
    auto loginShown = [&] {
        auto* login = SceneLoader::FindComponent<LoginSceneController>();
        return login && login->LoginNodeShown() && Tappable(kGuestButton);
    };
    if (!co_await Until(part, loginShown, kLoginSeconds, "the login buttons"))
        co_return;
    Log::Info(kTag, "the player taps the guest button");
    if (!Tap(part, kGuestButton))
        co_return;

    auto onIsland = [&] {
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        return InPlayerScene() && scene && scene->getPlayerIslandManager() && TouchAllowed();
    };
    auto consentAsked = [&] { return sdk::AlertDialog::Instance().Showing().has_value(); };
    // Waiting for the dialog alone would time out for an account that is never asked.
    auto consentOrIsland = [&] { return consentAsked() || onIsland(); };
    if (!co_await Until(part, consentOrIsland, kDownloadSeconds,
                        "the privacy policy or the island"))
        co_return;
    if (consentAsked()) {
        Log::Info(kTag, "the player agrees to the privacy policy");
        if (!sdk::AlertDialog::Instance().Press(sdk::AlertDialog::BUTTON_POSITIVE)) {
            part.GiveUp("the privacy policy dialog has no agree button");
            co_return;
        }
    }
    // Without a dialog this already held above; after consent the download gets a full 120 s of
    // its own.
    if (!co_await Until(part, onIsland, kDownloadSeconds, "the island after the login"))
        co_return;
    Log::Info(kTag, "the player scene shows the island; " + Purse());
}

}  // namespace tolvaro::player
