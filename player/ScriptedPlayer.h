#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/LoginSceneController.h"
#include "cards/CardPackItem.h"
#include "cards/CardPanelController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "core/SceneType.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ScopedConnection.h"
#include "events/CollectActivityRewardController.h"
#include "island/AttackIslandManager.h"
#include "island/PlayerIslandManager.h"
#include "island/QKIslandMessageController.h"
#include "model/IslandData.h"
#include "player/Await.h"
#include "player/CardTrader.h"
#include "player/IslandMessageTranscript.h"
#include "player/Part.h"
#include "player/PartList.h"
#include "player/PartOutcome.h"
#include "player/ScriptedChests.h"
#include "player/ScriptedEquipTrip.h"
#include "player/ScriptedEventGames.h"
#include "player/ScriptedEvents.h"
#include "player/ScriptedLackOfSpins.h"
#include "player/ScriptedOffers.h"
#include "player/ScriptedPetRoom.h"
#include "player/ScriptedShop.h"
#include "player/ScriptedTierPack.h"
#include "player/ScriptedVideos.h"
#include "player/Watchers.h"
#include "rewards/RewardClaimPopup.h"
#include "ui/UIPopupBase.h"

namespace tolvaro::player {

// Plays the part of the player in a headless run: taps the guest button when the login
// buttons show, visits the pet room and comes back to the island behind the curtain, spins
// until an attack and a raid came up and plays them (the attack after switching to a revenge
// target), looks at the album with the raid's card chest booked, then builds with the coins
// won until the island is complete and the next one shown. The flow is a routine (Play); the
// parts it plays are routines of their own or step machines it asks until they are over.
class ScriptedPlayer {
  public:
    ScriptedPlayer();
    // Adds the watchers that answer what pops up at any time, in the order they look; the
    // session's flow is a routine of its own (ScriptedPlayerFlow.cpp), started with the player.
    void Watch(Watchers& watchers);
    // The flow has ended, played through or given up.
    bool Done() const { return _flow.Ended(); }
    // How each part of the session ended, its own jobs and those of the parts it holds: a part
    // that gave up or was never reached says so. All finished once the session played through
    // to the next island.
    std::vector<PartOutcome> Outcomes() const;
    // The completion sequence has put the player on the next island.
    void NextIslandShown() {
        _nextIsland = true;
        _islandLooked = false;
    }

  private:
    // The routine parts the flow plays, its own and those of their own files (RegisteredParts),
    // each registered as its entry; the flow plays each by its index.
    Parts _parts;
    size_t Own(const char* name, Routine (ScriptedPlayer::*play)(Part&));
    const size_t _dailyRewards =
        Own("ScriptedPlayer: the daily bonus and wheel", &ScriptedPlayer::PlayDailyRewards);
    const size_t _panels =
        Own("ScriptedPlayer: the island and slot panels", &ScriptedPlayer::PlayPanels);
    const size_t _spins = Own("ScriptedPlayer: the spins", &ScriptedPlayer::PlaySpins);
    const size_t _social =
        Own("ScriptedPlayer: the friends, gifts and leaderboard", &ScriptedPlayer::PlaySocial);
    const size_t _visit =
        Own("ScriptedPlayer: the friend's island visit", &ScriptedPlayer::PlayFriendVisit);
    const size_t _news = Own("ScriptedPlayer: the island news", &ScriptedPlayer::PlayIslandNews);
    const size_t _album = Own("ScriptedPlayer: the album", &ScriptedPlayer::PlayAlbum);
    // The registered parts' indices run on from here, one after the other.
    const size_t _registered = AddRegistered();
    size_t AddRegistered();
    const size_t _buildOut =
        Own("ScriptedPlayer: the island completed", &ScriptedPlayer::PlayBuildOut);
    const size_t _completion =
        Own("ScriptedPlayer: the island's completion", &ScriptedPlayer::PlayIslandCompletion);
    const size_t _islandMap =
        Own("ScriptedPlayer: the island map from the side menu", &ScriptedPlayer::PlayIslandMap);
    const size_t _equipTrip = _parts.Add({"ScriptedEquipTrip", PlayEquipTrip});

    static constexpr int kSpins = 4;
    static constexpr const char* kHud = "UIRoot/PanelRoot/TopUIController000/";
    static constexpr const char* kBar = "UIRoot/PanelRoot/TopUIController000/Bar/";
    static constexpr int kMaxSpins = 10;
    static constexpr int kMaxBuilds = 6;
    static constexpr double kReadCardSeconds = 2.5;
    static constexpr double kPopupLookSeconds = 0.8;
    ScriptedPetRoom _pets;
    bool _checksStarted = false;
    bool _checksEnded = false;
    ScriptedTierPack _tierPack;
    int _rewardsCollected = 0;
    tolvaro::Handle<tolvaro::RewardClaimPopup> _popupSeen;
    double _popupSince = 0;
    double _lastBoxTap = 0;
    bool _loginBonusTapped = false;
    tolvaro::Handle<tolvaro::UIPopupBase> _socialSeen;
    double _socialSince = 0;
    bool _socialTapped = false;

    // The after-login checks hold the player while they run; their end is logged once.
    bool LoginChecksHold();
    // While the after-login checks run, the player collects each reward popup they open, once
    // it has been on screen for a moment; true while one of their screens shows.
    bool CollectRewards();
    // The bind reward and the rewards of friends who joined, which the login checks open with
    // their own popups: each collected once, after a look; true while one is open.
    bool CollectSocialReward();
    // Taps a granted box popup whenever it waits for a tap; true while one shows.
    bool OpenGrantedBoxes();
    // The completed island: once the finish popup has loaded the next island the player taps
    // next; the map then sails to the new island and closes by itself; a random building of the
    // new island's reward is spun on its wheel (ScriptedIslandCompletion.cpp).
    Routine PlayIslandCompletion(Part& part);
    // The island map's entries and the one it is centred on, once it is centred.
    static void LogIslandMap();

    // The daily bonus the after-login checks open: collected, and its milestone box opened and
    // closed; true while it is open.
    bool CollectLoginDailyBonus();
    static tolvaro::RewardClaimPopup* OpenRewardPopup();

    void NoteScene();

    // In the attack scene: tap the target button of the first building that can be hit. In the
    // raid scene: tap the raid spots one after the other. A watcher: true while an attack, raid
    // or visit scene shows.
    bool PlayTarget();

    // The result card: the player reads it once its coins have counted up and taps OK, which
    // leads back to the slot; true while a card shows.
    bool TakeResult();

    // A tap lands in the next frame; the finger gives it (and a missed one) a moment.
    void WaitForTheTap();

    // Before attacking, the player taps the panel's revenge button and picks the first player
    // who hit them; true once the attack screen shows that player's island.
    bool TakeRevenge(tolvaro::AttackIslandManager& attack);

    // The friend's island the leaderboard's place asked for: the visit shows it from its bundle
    // with the visit panel, and the panel's close leads back to the player scene
    // (ScriptedFriendVisit.cpp).
    Routine PlayFriendVisit(Part& part);

    // On the new island the player opens the island map from the side menu, drags the list
    // down by one island (it snaps to the island above) and closes it; the new island's checks
    // play around it, its offers answered meanwhile (ScriptedIslandMap.cpp).
    Routine PlayIslandMap(Part& part);
    bool _answerOffers = false;

    static std::string BuildingLevels(const tolvaro::IslandData& data);

    // Builds the cheapest building the coins pay, one after the other, until the island is
    // complete (ScriptedBuildOut.cpp).
    Routine PlayBuildOut(Part& part);

    // Back on the slot of the next island: the island, its building levels and the slot's
    // set-up for it.
    void ReportNextIsland();

    // The island news, opened by the login's checks or from the side menu: the player reads
    // its rows and closes it after a moment; true while it is open.
    bool ReadNews();

    // Back from the visit, once the pushed messages' banners have played: the island news
    // from the side menu, the pushed messages on top.
    // (ScriptedIslandNews.cpp)
    static constexpr double kNewsWaitSeconds = 20;
    Routine PlayIslandNews(Part& part);
    IslandMessageTranscript _messages;
    tolvaro::Handle<tolvaro::QKIslandMessageController> _newsSeen;
    double _newsSince = 0;

    // The daily rewards, through the HUD's side menu: the daily bonus is claimed, then the
    // daily wheel spun once for free, its coins collected, and the player goes back
    // (ScriptedDailyRewards.cpp).
    Routine PlayDailyRewards(Part& part);
    static constexpr const char* kMenu = "UIRoot/PopupRoot/QKMenuController000/";
    static constexpr const char* kBonus = "UIRoot/PopupRoot/QKDailyBonusController000/";
    static constexpr const char* kWheel = "UIRoot/SceneRoot/QKDailyWheelController000/";

    // Taps a node the player waits for; false until it took the tap.
    static bool TapWhenReady(const std::string& path);

    // Friends and gifts through the side menu: the friends screen with its requests, the gifts
    // screen (its quick button collects the spins gift and sends spins to every friend still due
    // one), the leaderboard panel (the friends board, then the country tab), then a tap on the
    // best friend's place visits that island (ScriptedSocial.cpp).
    Routine PlaySocial(Part& part);

    // Taps the island's bottom button, then the slot's, each once the panels have come to rest,
    // until the slot panel shows again (ScriptedPanels.cpp).
    Routine PlayPanels(Part& part);

    // A completed set's reward popup: the player collects it once; true while it shows.
    bool CollectSetReward();

    // The collect event's section reward: tapped once the popup takes taps; once it is gone, the
    // purse, the bar and whether input is free again are logged. True while it shows.
    bool CollectSectionReward();

    // The album from the bottom bar: the sets with their progress and new cards, the first set
    // opened, a spare card sent from it and the set closed again, spare cards traded for a
    // chest, then back to the slot (ScriptedAlbum.cpp).
    Routine PlayAlbum(Part& part);

    static tolvaro::CardPackItem* FirstTile(tolvaro::CardPanelController& album);

    static void LogAlbum(tolvaro::CardPanelController& album);

    // One spin at a time: press when the slot is ready, log the outcome once it is ready again,
    // until an attack and a raid came up (ScriptedSpins.cpp).
    Routine PlaySpins(Part& part);

    tolvaro::Handle<tolvaro::PlayerIslandManager> _island;
    ScriptedShop _shop;
    ScriptedVideos _videos;
    ScriptedEventGames _eventGames;
    ScriptedOffers _offers;
    ScriptedLackOfSpins _lackOfSpins;
    ScriptedEvents _events;
    tolvaro::Handle<tolvaro::QKCardPackCompletePopupController> _collected;
    CardTrader _trader;
    ScriptedChests _chests;
    bool _cardSent = false;
    bool _cardsTraded = false;
    tolvaro::Handle<tolvaro::CollectActivityRewardController> _sectionReward;
    bool _sectionRewardOpen = false;
    bool _attacked = false;
    bool _raided = false;
    bool _tapWait = false;  // a tap on an island object on its way
    bool _revengeAsked = false;
    bool _revengeShown = false;
    std::optional<std::string> _revengeTarget;
    bool _nextIsland = false;
    double _cardSince = -1;
    tolvaro::SceneType _scene = tolvaro::SceneType::None;
    bool _setRewardCollected = false;
    bool _sectionRewardCollected = false;
    bool _finished = false;

    // The session's flow, step by step: the login, the pet room, the daily rewards, the panels
    // and spins, the social side and the visit, the news, the album, the shop, the videos and
    // the large events, the registered parts, building out the island, the next island and
    // the merge board.
    Routine Play();
    // Waits until `stage` (a step machine of the flow, asked once a frame while the login's
    // checks do not hold the player) says it is over; false when it never was.
    template <class F>
    Awaiting Stage(F& stage, double seconds, const char* what);
    Part _flow{"ScriptedPlayer"};
    bool _held = false;  // the login's checks hold the player

    // The island panel's manager, looked for once a scene, and again when a new island took
    // the place of the one found: the lookup walks the whole tree.
    tolvaro::PlayerIslandManager* Island();
    bool _islandLooked = false;
    bool _islandFound = false;
    // The login scene's controller, found when a scene loads, until the guest button took
    // the tap.
    tolvaro::Handle<tolvaro::LoginSceneController> _login;
    bool _guestTapped = false;
    ScopedConnection _sceneLoaded;

    // The parts' routines, stopped with the player.
    RoutineOwner _routines;
};

}  // namespace tolvaro::player
