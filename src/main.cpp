#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "cards/CardEntrance.h"
#include "cards/GoldenTradeIntroduceController.h"
#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/CardPackItem.h"
#include "cards/CardItemGain.h"
#include "cards/CardPanelController.h"
#include "cards/QKCardChooseController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardGroupController.h"
#include "cards/QKCardItemPopupController.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/QKCardSendController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "cards/QKCardPopupController.h"
#include "core/ClientVersion.h"
#include "core/EventManager.h"
#include "core/ServiceOwner.h"
#include "core/app/ClientScenes.h"
#include "core/app/ClientServices.h"
#include "core/app/GameManager.h"
#include "core/app/LoginSceneController.h"
#include "core/app/SceneManager.h"
#include "data/ConfigManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/CollectActivity.h"
#include "events/CollectActivityRewardController.h"
#include "events/CouponActivity.h"
#include "events/HSlotActivityController.h"
#include "events/IslandMasterActivity.h"
#include "events/LuckyBubbleController.h"
#include "island/AttackIslandManager.h"
#include "island/AttackPanelController.h"
#include "island/BuildingController.h"
#include "island/IslandHelper.h"
#include "island/IslandMessageManager.h"
#include "island/IslandMessageText.h"
#include "island/IslandTargetButton.h"
#include "island/IslandWheelController.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerScene.h"
#include "island/QKAttackChangeController.h"
#include "island/QKAttackRaidResultController.h"
#include "island/QKIslandFinishController.h"
#include "island/QKIslandMessageController.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "island/RaidController.h"
#include "island/RaidIslandManager.h"
#include "island/TargetSceneBase.h"
#include "island/VisitIslandManager.h"
#include "island/VisitPanelController.h"
#include "island/map/QKMapController.h"
#include "island/map/QKMapScrollView.h"
#include "merge/EquipChestManager.h"
#include "merge/MergeManager.h"
#include "merge/QKEquipGetPopupController.h"
#include "merge/QKMergeMainController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "net/HttpConstants.h"
#include "net/NetManager.h"
#include "pets/PetCellItemController.h"
#include "pets/PetEntranceButton.h"
#include "pets/PetManager.h"
#include "pets/PetUIController.h"
#include "pets/QKStorePetController.h"
#include "profile/HProfileManager.h"
#include "profile/checks/CheckManager.h"
#include "profile/popups/QKBoxGetRewardController.h"
#include "profile/popups/QKCompensateController.h"
#include "profile/popups/QKDailyBonusController.h"
#include "profile/popups/QKDailyWheelController.h"
#include "profile/popups/QKGiftBoxGetRewardController.h"
#include "profile/popups/QKMenuController.h"
#include "profile/popups/QKQKDailyBonusGiftBoxPopController.h"
#include "profile/popups/QKSystemRewardController.h"
#include "profile/popups/QKWelcomeBackController.h"
#include "sdk/AdMediation.h"
#include "sdk/PurchaseService.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKBindFBController.h"
#include "social/QKBindRewardController.h"
#include "social/QKFriendController.h"
#include "social/QKGiftsController.h"
#include "social/QKInviteController.h"
#include "social/QKNewJoinController.h"
#include "social/RankPanelController.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/PackCellBase.h"
#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "store/QKReplenishController.h"
#include "store/QKStoreCellController.h"
#include "store/QKStoreRewardController.h"
#include "store/QKTriggerPackMainController.h"
#include "store/ShopPanelController.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "store/ads/QKAdRewardController.h"
#include "store/ads/QKMoreSpinController.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace {

constexpr const char* kTag = "Main";
constexpr const char* kGuestButton = "LoginUI/LoginNode/BtnGuest";

struct Options {
    double exitAfterSeconds = 0;  // 0: run until stopped
    std::optional<std::string> gateHost;
    std::optional<int> gatePort;
    std::optional<std::string> devserverState;
};

std::optional<int> ParsePort(const char* text) {
    char* end = nullptr;
    long port = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || port <= 0 || port > 65535)
        return std::nullopt;
    return static_cast<int>(port);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--exit-after-seconds" && hasValue) {
            char* end = nullptr;
            options.exitAfterSeconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || options.exitAfterSeconds < 0)
                return false;
        } else if (arg == "--gate-host" && hasValue) {
            options.gateHost = argv[++i];
        } else if (arg == "--gate-port" && hasValue) {
            options.gatePort = ParsePort(argv[++i]);
            if (!options.gatePort)
                return false;
        } else if (arg == "--devserver-state" && hasValue) {
            options.devserverState = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// A port from a local server's state file (STATE_DIR/devserver.json): "gatePort",
// "contentPort".
std::optional<int> PortFromState(const std::string& stateDir, const char* key) {
    std::ifstream in(stateDir + "/devserver.json");
    if (!in) {
        tolvaro::Log::Error(kTag, "no state file in " + stateDir);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    boost::system::error_code ec;
    boost::json::value state = boost::json::parse(text, ec);
    const boost::json::object* object = ec ? nullptr : state.if_object();
    const boost::json::value* port = object ? object->if_contains(key) : nullptr;
    if (!port || !port->is_int64() || port->as_int64() <= 0 || port->as_int64() > 65535) {
        tolvaro::Log::Error(kTag, "the state file in " + stateDir + " has no usable " + key);
        return std::nullopt;
    }
    return static_cast<int>(port->as_int64());
}

bool InPlayerScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return false;
    IScene* current = SceneManager::Instance().GetCurrScene();
    return current && current->Type() == SceneType::Player;
}

// The player's purse, for the transcript.
std::string Purse() {
    using namespace tolvaro;
    if (!HProfileManager::HasInstance())
        return "no profile";
    auto& p = HProfileManager::Instance();
    return "coins " + std::to_string(p.Coins()) + ", spins " + std::to_string(p.Spins()) +
           ", shields " + std::to_string(p.Shields()) + ", stars " + std::to_string(p.Stars());
}

tolvaro::TopUIController* Hud() {
    using namespace tolvaro;
    return UIManager::HasInstance()
               ? dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get())
               : nullptr;
}

tolvaro::IScene* ShownScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance() || SceneManager::Instance().loadingInfo().NextScene)
        return nullptr;
    return SceneManager::Instance().GetCurrScene();
}

// The live events as the player sees them: the events fetched and joined after login, every
// few seconds the HUD's event icons with their countdowns, and the events that end.
class EventTranscript {
  public:
    EventTranscript() {
        using namespace tolvaro;
        auto& bus = EventManager::Instance();
        _joined = bus.AddListener(EventManager::Keys::JoinActivity, [](IEventParam* p) {
            auto* joined = dynamic_cast<joinActivityParam*>(p);
            if (!joined)
                return;
            std::string ids;
            for (int32_t id : joined->activityIdList)
                ids += " " + std::to_string(id);
            Log::Info(kTag, "live events joined:" + ids);
        });
        _ended = bus.AddListener(EventManager::Keys::ActivityEnd, [](IEventParam* p) {
            if (auto* ended = dynamic_cast<ActivityIdParam*>(p))
                Log::Info(kTag, "live event " + std::to_string(ended->activityId) + " ended");
        });
    }

    void Tick() {
        using namespace tolvaro;
        if (Time::time() < _nextReport || !UIManager::HasInstance())
            return;
        auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        if (!hud || hud->activityIconDic.empty() || !ActivityManager::HasInstance())
            return;
        _nextReport = Time::time() + 5;
        std::string line;
        for (const auto& [id, icon] : hud->activityIconDic) {
            const ActivityBase* event = ActivityManager::Instance().getActivity(id);
            if (!icon || !event)
                continue;
            line += "; " + event->getActivityName() + " (" + std::to_string(id) + ") ";
            if (!icon->activeInHierarchy())
                line += "hidden";
            else if (const Text* label = Shown(*icon))
                line += icon->name() + " " + label->text;
            else
                line += icon->name();
        }
        for (const auto& [key, icon] : hud->rechargeIconDic) {
            if (!icon)
                continue;
            line += "; offer " + key + " ";
            if (!icon->activeInHierarchy())
                line += "hidden";
            else if (const Text* label = Shown(*icon))
                line += icon->name() + " " + label->text;
            else
                line += icon->name();
        }
        Log::Info(kTag, "HUD event icons" + line);
    }

  private:
    // The first text of the icon: its countdown, or the loading bar's percentage.
    static const tolvaro::Text* Shown(const tolvaro::Node& icon) {
        if (const auto* text = icon.GetComponentInChildren<tolvaro::Text>())
            return text;
        return nullptr;
    }

    double _nextReport = 0;
    tolvaro::ScopedConnection _joined, _ended;
};

// The island messages as the player meets them: each banner that slides in, with the purse
// once its message has been applied.
class IslandMessageTranscript {
  public:
    void Tick() {
        using namespace tolvaro;
        auto* banner = UIManager::HasInstance()
                           ? UIManager::Instance().FindUI<QKIslandMessageRealTimeController>()
                           : nullptr;
        if (banner == _banner.Get())
            return;
        _banner = banner;
        if (!banner || !banner->infoText)
            return;
        ++_shown;
        Log::Info(kTag, "an island message banner slides in: \"" + Plain(banner->infoText->text) +
                            "\"; " + Purse());
    }
    int Shown() const { return _shown; }

    // Rich text as the player reads it: the markup gone, the escaped names as typed.
    static std::string Plain(std::string text) {
        for (const char* tag : {"<color=#FFFFFF00>", "</color>", "<noparse>", "</noparse>"})
            for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
                text.erase(at, std::string_view(tag).size());
        return text;
    }

  private:
    tolvaro::Handle<tolvaro::QKIslandMessageRealTimeController> _banner;
    int _shown = 0;
};

// The card exchange as the player meets it in the album: a spare card sent to a friend from its
// detail popup, then the chest list, where a cooling chest's wait is bought off with coins and
// spare cards are traded for another chest, whose goods and card chest are presented before the
// album and the chest list open again. Card chests are opened and collected wherever they show.
class CardTrader {
  public:
    // A card chest popup: opened once it is ready, collected once dealt; a group invitation
    // is declined. Runs every frame.
    void OpenCardChests() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return;
        UIManager& ui = UIManager::Instance();
        if (auto* group = ui.FindUI<QKCardGroupController>(); group && group != _group.Get()) {
            _group = group;
            Log::Info(kTag, "the player-group invitation shows; the player closes it");
            group->Close();
        }
        auto* chest = ui.FindUI<QKCardGetPopupController>();
        if (!chest || (chest->stage != 1 && chest->stage != 3))
            return;
        Node* bg = chest->bg ? &chest->bg->node() : nullptr;
        if (chest->stage == 1) {
            Log::Info(kTag, "a card chest with " + std::to_string(chest->cardDatas.size()) +
                                " cards from " + chest->fromWhere + " is ready; the player taps it");
        } else {
            std::string cards;
            for (const auto& card : chest->dealt)
                if (const CardItemGain* c = card.Get())
                    cards += " " + std::to_string(c->getCardId()) + (c->IsNew() ? " (new)" : "");
            const CardChestGrid grid = chest->Grid();
            Log::Info(kTag, "the chest dealt" + cards + " in " + std::to_string(grid.row) +
                                " rows of " + std::to_string(grid.column) +
                                "; the player taps to collect them");
        }
        if (!bg || !Input::Tap(*bg))
            chest->OnClick();
    }

    // From the set popup: card 103's detail popup, the friend picker, the card picker, the send
    // and its confirmation; true once done.
    bool SendCard(tolvaro::QKCardPopupController& set) {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        switch (_send) {
            case 0:
                for (const auto& item : set.items)
                    if (CardItem* card = item.Get(); card && card->getCardId() == kSentCard) {
                        Log::Info(kTag, "the player taps card " + std::to_string(kSentCard) +
                                            " (x" + std::to_string(card->getOwnCount()) +
                                            ") for its detail");
                        _send = Input::Tap(card->node()) ? 1 : kDone;
                        return false;
                    }
                _send = kDone;
                return true;
            case 1:
                if (ui.FindUI<QKCardItemPopupController>()) {
                    Log::Info(kTag, "the detail popup offers to send it; the player taps Send");
                    _send = TapIn(ui.FindUI<QKCardItemPopupController>(), "SendNode/SendButton") ? 2 : kDone;
                }
                return _send == kDone;
            case 2: {
                auto* picker = ui.FindUI<QKCardSendController>();
                if (auto* tip = ui.FindUI<QKCardMoveTipsController>(); tip && !picker) {
                    Log::Error(kTag, "the card cannot be sent: " + tip->content);
                    _send = kDone;
                    return true;
                }
                if (!picker || !picker->Loaded())
                    return false;
                ScrollList* list = picker->tableView.Get();
                Node* row = list ? list->CellForRow(0) : nullptr;
                if (picker->showList.empty() || !row) {
                    Log::Error(kTag, "the friend picker lists no friend");
                    picker->Close();
                    _send = kDone;
                    return true;
                }
                Log::Info(kTag, "the friend picker lists " +
                                    std::to_string(picker->showList.size()) + " friends; " +
                                    std::to_string(GiftsManager::Instance().CardSentCount()) +
                                    " cards sent today; the player picks " +
                                    picker->showList.front().name + " and taps Next");
                Input::Tap(*row);
                _send = TapIn(ui.FindUI<QKCardSendController>(), "SendButton") ? 3 : kDone;
                return _send == kDone;
            }
            case 3:
                if (auto* chooser = ui.FindUI<QKCardChooseController>()) {
                    Log::Info(kTag, "the card picker has " + std::to_string(chooser->ChosenCount()) +
                                        " card chosen of " +
                                        std::to_string(chooser->spareCards.size()) +
                                        " spare ones, " + chooser->label->text +
                                        "; the player taps Send");
                    _send = TapIn(ui.FindUI<QKCardChooseController>(), "SendButton") ? 4 : kDone;
                }
                return _send == kDone;
            case 4:
                if (ui.FindUI<QKCardSendSuccessController>()) {
                    Log::Info(kTag, "the cards are on their way: card " +
                                        std::to_string(kSentCard) + " now x" +
                                        std::to_string(HProfileManager::Instance().GetCardCount(
                                            kSentCard)) +
                                        ", " +
                                        std::to_string(GiftsManager::Instance().CardSentCount()) +
                                        " sent today; the player closes the confirmation");
                    TapIn(ui.FindUI<QKCardSendSuccessController>(), "CloseButton");
                    _send = kDone;
                }
                return _send == kDone;
            default:
                return true;
        }
    }

    // From the album panel: the chest list, a skip and a trade; true once both lists closed
    // again.
    bool Trade(tolvaro::CardPanelController& album) {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        auto* list = ui.FindUI<QKCardForChestBuyController>();
        switch (_trade) {
            case 0: {
                Node* chest = album.cardForChestNode.Get();
                if (!chest || !chest->activeInHierarchy() || !ui.canTouchPanel())
                    return !chest;
                Log::Info(kTag, "the player taps the album's chest button (red dot " +
                                    std::to_string(CardManager::Instance().getCardChestRedDot()) +
                                    ")");
                _trade = Input::Tap(*chest) ? 1 : kDone;
                return _trade == kDone;
            }
            case 1:
                if (!list || list->cellList.size() < 3)
                    return false;
                Log::Info(kTag, "the chest list: " + list->starLabel->text + Cells(*list) + "; " +
                                    Purse() + "; the player buys off chest 3's wait");
                _trade = TapIn(ui.FindUI<QKCardForChestBuyController>(), "Cells/Chest2/BuyButton") ? 2
                                                                                           : kDone;
                return _trade == kDone;
            case 2:
                if (!list || list->RequestUnderWay())
                    return false;
                Log::Info(kTag, "skipped" + Cells(*list) + "; " + Purse() +
                                    "; the player taps chest 2 to trade");
                _trade = TapIn(ui.FindUI<QKCardForChestBuyController>(), "Cells/Chest1/BuyButton") ? 3
                                                                                           : kDone;
                return _trade == kDone;
            case 3:
                if (auto* screen = ui.FindUI<QKCardForChestController>(); screen && screen->cardDataHelper) {
                    std::string chosen;
                    for (const auto& [card, copies] : screen->cardDataHelper->toCardMap())
                        chosen += " " + std::to_string(card) + "x" + std::to_string(copies);
                    Log::Info(kTag, "the recycle screen: " +
                                        std::to_string(screen->cardDataHelper->getCardKind()) +
                                        " spare cards, automatically chosen" + chosen + ", " +
                                        screen->progressLabel->text + " stars; the player taps Trade");
                    _trade = TapIn(ui.FindUI<QKCardForChestController>(), "TradeButton") ? 4 : kDone;
                }
                return _trade == kDone;
            case 4:
                if (!list || ui.ExistsUI<QKCardForChestController>() ||
                    !ui.ExistsUI<QKCardPackPopupController>() || ui.ExistsUI<QKCardGetPopupController>())
                    return false;
                Log::Info(kTag, "traded: card 104 now x" +
                                    std::to_string(HProfileManager::Instance().GetCardCount(104)) +
                                    ", spare stars " +
                                    std::to_string(CardManager::Instance().getSpareCardStar()) +
                                    "; " + Purse() + "; the album and the chest list are back" +
                                    Cells(*list) + "; the player closes both");
                list->Close();
                if (auto* popup = ui.FindUI<QKCardPackPopupController>())
                    popup->Close();
                _trade = kDone;
                return true;
            default:
                return true;
        }
    }

  private:
    static constexpr int kDone = 100;
    static constexpr int32_t kSentCard = 103;

    template <class Popup>
    static bool TapIn(Popup* popup, const std::string& path) {
        tolvaro::Node* node = popup ? popup->node().Find(path) : nullptr;
        if (node && tolvaro::Input::Tap(*node))
            return true;
        tolvaro::Log::Error(kTag, "the tap on " + path + " missed: " + tolvaro::Input::LastMiss());
        return false;
    }
    static std::string Cells(tolvaro::QKCardForChestBuyController& list) {
        std::string text;
        for (size_t i = 0; i < list.cellList.size(); ++i)
            if (const auto* cell = list.cellList[i].Get(); cell && cell->node().activeSelf())
                text += "; chest " + std::to_string(i + 1) + " " + cell->status +
                        (cell->status == "buy" ? " for " + cell->coinLabel->text + " coins" : "");
        return text;
    }

    int _send = 0;
    int _trade = 0;
    tolvaro::Handle<tolvaro::QKCardGroupController> _group;
};

// The offers the login checks open, as the scripted player meets them: the first-purchase
// offer looked at and closed, the first special offer bought through the platform's store
// stand-in (the server's grant presented by the store's reward popup and collected once, after
// which the offer's popup closes and the next one opens), the other special offer and the
// achievement pack looked at and closed. True while an offer holds the player.
class ScriptedOffers {
  public:
    static constexpr const char* kOrder = "session-offer-1";
    static constexpr double kLookSeconds = 0.8;

    bool Play() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        if (auto* reward = ui.FindUI<QKStoreRewardController>()) {
            if (!_offerBought || reward->onceFlag || !Looked(reward))
                return true;
            std::string goods;
            for (const Item& item : reward->storeItems)
                goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
            Log::Info(kTag, "the server granted the offer " + reward->productId + ":" + goods +
                                "; the player collects it");
            Tap(*reward, "CollectButton");
            return true;
        }
        if (auto* first = ui.FindUI<QKFirstChargeController>()) {
            if (!Looked(first))
                return true;
            Log::Info(kTag, "the first-purchase offer shows " + Text(first->priceLabel) +
                                " (crossed out " + Text(first->originLabel) + ", " +
                                Text(first->discountLabel) + ", " + Text(first->expireLabel) +
                                "); the player closes it");
            Tap(*first, "Content/CloseButton");
            return true;
        }
        if (auto* pack = ui.FindUI<QKPackMainController>()) {
            if (pack->isFakeClosed() || !Looked(pack))
                return true;
            const ActivityBase* offer = ActivityManager::Instance().getActivity(pack->activityId);
            const std::string name = offer ? offer->getActivityName() : std::string("?");
            const bool buy = !_offerBought;
            Log::Info(kTag, "the special offer " + name + " shows " + Text(pack->priceLabel) +
                                " (crossed out " + Text(pack->originLabel) + ", " +
                                Text(pack->availableLabel) + ", " + Text(pack->timeLabel) +
                                "); the player " + (buy ? "buys it; " + Purse() : "closes it"));
            if (buy) {
                _offerBought = true;
                sdk::PurchaseService::Instance().QueuePurchase(
                    sdk::PurchaseService::Purchased(kOrder));
                Tap(*pack, "Content/BuyButton");
            } else {
                Tap(*pack, "Content/CloseButton");
            }
            return true;
        }
        if (auto* achievement = ui.FindUI<QKAchievementPackController>()) {
            if (!Looked(achievement))
                return true;
            Log::Info(kTag, "the achievement pack of island " + Text(achievement->islandLabel) +
                                " shows " + Text(achievement->multiplierLabel) + " for " +
                                Text(achievement->priceLabel) + " (" +
                                Text(achievement->expireLabel) + "); the player closes it");
            Tap(*achievement, "Content/CloseButton");
            return true;
        }
        return false;
    }

  private:
    bool Looked(tolvaro::UIBase* popup) {
        if (_seen.Get() != popup) {
            _seen = popup;
            _since = tolvaro::Time::time();
            return false;
        }
        if (_tapped.Get() == popup || tolvaro::Time::time() - _since < kLookSeconds)
            return false;
        return true;
    }
    void Tap(tolvaro::UIBase& popup, const std::string& path) {
        _tapped = tolvaro::Handle<tolvaro::UIBase>(&popup);
        tolvaro::Node* node = popup.node().Find(path);
        if (!node || !tolvaro::Input::Tap(*node))
            tolvaro::Log::Error(kTag, "the tap on " + path + " missed: " +
                                          tolvaro::Input::LastMiss());
    }
    static std::string Text(const tolvaro::Handle<tolvaro::Text>& label) {
        return label ? label->text : std::string();
    }

    tolvaro::Handle<tolvaro::UIBase> _seen;
    tolvaro::Handle<tolvaro::UIBase> _tapped;
    double _since = 0;
    bool _offerBought = false;
};

// The out-of-spins checks, as a spin without spins opens them: the discount spin product, the
// trigger pack (its window starts, its bundle is fetched from the content server and its icon
// joins the HUD's offer column), the social-network binding, the invitation and the more-spins
// video offer, each looked at and closed. True while they hold the player.
class ScriptedLackOfSpins {
  public:
    static constexpr double kLookSeconds = 0.5;

    bool Play() {
        using namespace tolvaro;
        if (_done || !CheckManager::HasInstance() || !UIManager::HasInstance())
            return false;
        CheckManager& checks = CheckManager::Instance();
        if (!_started) {
            _started = true;
            Log::Info(kTag, "the session opens the out-of-spins checks, as a spin without spins "
                            "would");
            checks.showLackSpinTips();
            return true;
        }
        if (!checks.Running(CheckManager::Queue::LackSpin)) {
            _done = true;
            Log::Info(kTag, "the out-of-spins checks are done");
            return false;
        }
        UIManager& ui = UIManager::Instance();
        UIPopupBase* popup = nullptr;
        std::string shows;
        if (auto* replenish = ui.FindUI<QKReplenishController>()) {
            popup = replenish;
            shows = "the discount spins for " + Text(replenish->priceLabel);
        } else if (auto* trigger = ui.FindUI<QKTriggerPackMainController>()) {
            popup = trigger;
            shows = "the trigger pack for " + Text(trigger->priceLabel) + " (crossed out " +
                    Text(trigger->originLabel) + ", " + Text(trigger->timeLabel) + ")";
        } else if (auto* bind = ui.FindUI<QKBindFBController>()) {
            popup = bind;
            shows = "the social-network binding";
        } else if (auto* invite = ui.FindUI<QKInviteController>()) {
            popup = invite;
            shows = "the invitation";
        } else if (auto* video = ui.FindUI<QKMoreSpinController>()) {
            popup = video;  // watched later, when the session meets the rewarded videos
            shows = "the more-spins video offer";
        }
        if (!popup)
            return true;
        if (_seen.Get() != popup) {
            _seen = popup;
            _since = Time::time();
            return true;
        }
        if (Time::time() - _since < kLookSeconds)
            return true;
        Log::Info(kTag, "the out-of-spins checks show " + shows + "; the player closes it");
        _seen.Reset();
        popup->Close();
        return true;
    }

  private:
    static std::string Text(const tolvaro::Handle<tolvaro::Text>& label) {
        return label ? label->text : std::string();
    }

    tolvaro::Handle<tolvaro::UIPopupBase> _seen;
    double _since = 0;
    bool _started = false;
    bool _done = false;
};

// The store as the scripted player meets it: the shop panel from the HUD's shop button, a card
// chest bought with coins (the album books its cards), then coins bought with money through
// the platform's store stand-in, granted by the server's push and collected from the reward
// popup, and back to the slot.
class ScriptedShop {
  public:
    static constexpr const char* kBar = "UIRoot/PanelRoot/TopUIController000/Bar/";
    static constexpr const char* kReward = "UIRoot/PopupRoot/QKStoreRewardController000/";
    static constexpr const char* kOrder = "session-order-1";

    // True once the visit is over (or could not be made).
    bool Visit(tolvaro::PlayerScene& scene) {
        using namespace tolvaro;
        TopUIController* hud = Hud();
        if (_trip == kDone)
            return true;
        if (!hud || hud->bottomAnimFlag() || !StoreManager::HasInstance() ||
            !StoreManager::Instance().isInit())
            return false;
        auto* reward = UIManager::Instance().FindUI<QKStoreRewardController>();
        // The panel takes taps only while no popup is over it; the reward popup is one.
        if (!reward && !UIManager::Instance().canTouchPanel())
            return false;
        auto* shop =
            dynamic_cast<ShopPanelController*>(scene.Panel(static_cast<int>(PanelEnum::Shop)));
        StoreManager& store = StoreManager::Instance();
        if (_trip == 0) {
            Log::Info(kTag,
                      "the store of island " + std::to_string(store.islandId()) + " holds " +
                          std::to_string(store.getProducts(ItemType::Spins).size()) + " spin, " +
                          std::to_string(store.getProducts(ItemType::Coin).size()) +
                          " coin products and " + std::to_string(store.getChestProducts().size()) +
                          " card chests; the player taps ShopButton on the bottom bar");
            return Step(Input::Tap(std::string(kBar) + "ShopButton"), 1);
        }
        if (!shop)
            return Give("no shop panel");
        if (_trip == 1 && scene.ShownPanel() == PanelEnum::Shop) {
            Log::Info(kTag, "the shop panel shows " +
                                std::to_string(shop->sections().CellCount(ItemType::Spins)) +
                                " spin, " +
                                std::to_string(shop->sections().CellCount(ItemType::Card)) +
                                " chest and " +
                                std::to_string(shop->sections().CellCount(ItemType::Coin)) +
                                " coin cells; the player buys the first card chest; " + Purse());
            _coins = HProfileManager::Instance().Coins();
            return Step(TapCell(*shop, ItemType::Card, "card"), 2);
        }
        if (_trip == 2 && !shop->purchases().buyCardChestNetFlag() &&
            HProfileManager::Instance().Coins() != _coins) {
            Log::Info(kTag,
                      "the chest cost " +
                          std::to_string(_coins - HProfileManager::Instance().Coins()) +
                          " coins and its cards went to the album; the player buys the first coin "
                          "product; " +
                          Purse());
            sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
            _coins = HProfileManager::Instance().Coins();
            return Step(TapCell(*shop, ItemType::Coin, "store_coins_0"), 3);
        }
        if (_trip == 3 && reward && !reward->onceFlag) {
            std::string goods;
            for (const Item& item : reward->storeItems)
                goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
            Log::Info(kTag, "the server granted " + reward->productId + ":" + goods +
                                " (nothing credited yet: " + Purse() + "); the player collects it");
            return Step(Input::Tap(std::string(kReward) + "CollectButton"), 4);
        }
        if (_trip == 4 && !reward && HProfileManager::Instance().Coins() != _coins) {
            Log::Info(kTag, "the purchase is credited once: " + Purse() +
                                "; the player taps SlotButton on the bottom bar");
            return Step(Input::Tap(std::string(kBar) + "SlotButton"), 5);
        }
        if (_trip == 5 && scene.ShownPanel() == PanelEnum::Slot) {
            _trip = kDone;
            return true;
        }
        return false;
    }

  private:
    static constexpr int kDone = 100;

    // Taps the buy button of the first cell in a row of the panel's section.
    static bool TapCell(tolvaro::ShopPanelController& shop, tolvaro::ItemType kind,
                        const char* row) {
        tolvaro::Node* block = shop.sections().Block(kind);
        tolvaro::Node* cells = block ? block->Find(row) : nullptr;
        tolvaro::Node* button =
            cells && cells->childCount() > 0 ? cells->GetChild(0)->Find("BuyButton") : nullptr;
        return button && tolvaro::Input::Tap(*button);
    }
    bool Step(bool tapped, int next) {
        if (!tapped)
            return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
        _trip = next;
        return false;
    }
    bool Give(const std::string& why) {
        tolvaro::Log::Error(kTag, "the store visit stops: " + why);
        _trip = kDone;
        return true;
    }

    int _trip = 0;
    int64_t _coins = 0;
};

// The player arranges equipment on the merge board once the island is shown: three drags that
// each make a group (three guns, four shovels, three guns of level 2), each merge sent to the
// server at once and confirmed by its reply before the next goes out, in sequence order.
class ScriptedMerges {
  public:
    void Tick() {
        using namespace tolvaro;
        if (_done || !InPlayerScene() || !MergeManager::HasInstance())
            return;
        MergeManager& merge = MergeManager::Instance();
        if (!_dragged) {
            _dragged = true;
            const std::pair<WeaponTile, WeaponTile> drags[] = {
                {{0, 2}, {0, 1}}, {{0, 6}, {0, 5}}, {{1, 2}, {1, 1}}};
            for (const auto& [from, to] : drags) {
                const auto group = merge.getAccessNeighbor(from, to);
                const auto placed = merge.mergeWeapon(group);
                if (placed.empty()) {
                    Log::Error(kTag, "the merge board refused the drag onto cell " +
                                         std::to_string(to.index));
                    _done = true;
                    return;
                }
                const auto& piece = merge.getMapData().At(placed.front());
                Log::Info(kTag, "the player merges " + std::to_string(group.size()) +
                                    " pieces onto cell " + std::to_string(to.index) + ": " +
                                    MergeManager::getWeaponIconName(piece->itemId) +
                                    " cooling down; merge seq " +
                                    std::to_string(merge.MergeSeqId()) + " queued");
            }
            _waiting = merge.cacheMergeRequestList().size();
            return;
        }
        const size_t left = merge.cacheMergeRequestList().size();
        for (; _waiting > left; --_waiting)
            Log::Info(kTag, "the server confirmed merge seq " +
                                std::to_string(merge.MergeSeqId() - static_cast<int>(_waiting) + 1) +
                                (left ? "; the next one goes out" : "; the board is in step"));
        if (left == 0) {
            _done = true;
            Log::Info(kTag, "the merge board's first rows: " + FirstRows(merge));
        }
    }
    bool Done() const { return _done; }

  private:
    static std::string FirstRows(const tolvaro::MergeManager& merge) {
        std::string rows;
        for (int32_t r = 0; r < 2; ++r) {
            for (int32_t c = 0; c < tolvaro::MergeManager::MAP_WIDTH; ++c) {
                const auto& piece = merge.getMapData().At(tolvaro::WeaponTile(r, c));
                rows += piece ? std::to_string(piece->itemId) : ".";
                rows += ' ';
            }
            rows += r ? "" : "/ ";
        }
        return rows;
    }

    bool _dragged = false;
    bool _done = false;
    size_t _waiting = 0;
};

// The rewarded videos as the player meets them back on the slot screen: the spin-video button
// shows once a video is ready; the player watches one (the network tells its reward twice),
// collects the reward popup once; then the lack-of-spins checks run as when the spins run out
// (started here, the fixtures' spins never run out) and end with the more-spins offer, whose
// video the player watches and whose reward is collected too.
class ScriptedVideos {
  public:
    static constexpr const char* kSpinButton =
        "UIRoot/PanelRoot/TopUIController000/SlotGroup/RightBottomGroup/VideoSpin";
    static constexpr const char* kReward = "UIRoot/PopupRoot/QKAdRewardController000/";
    static constexpr const char* kOffer = "UIRoot/PopupRoot/QKMoreSpinController000/";

    // True once the videos are over (or could not be watched).
    bool Visit(tolvaro::PlayerScene& scene) {
        using namespace tolvaro;
        if (_trip == kDone)
            return true;
        if (!AdManager::HasInstance() || !AdManager::Instance().isInit() ||
            scene.ShownPanel() != PanelEnum::Slot)
            return Wait();
        AdManager& ads = AdManager::Instance();
        UIManager& ui = UIManager::Instance();
        auto* reward = ui.FindUI<QKAdRewardController>();
        auto* offer = ui.FindUI<QKMoreSpinController>();
        const AdSlot* slot = ads.getRewardAdSlot(RewardAdType::SLOT_SCENE);
        if (!slot)
            return Give("the server configured no spin video");
        if (_trip == 0) {
            Node* button = SceneLoader::FindNode(kSpinButton);
            if (!button || !button->activeInHierarchy() || !UIManager::Instance().canTouchPanel())
                return Wait();
            Node* badge = button->Find("Badge/Label");
            Text* label = badge ? badge->GetComponent<Text>() : nullptr;
            Log::Info(kTag, "the spin-video button shows (badge \"" +
                                (label ? label->text : std::string()) + "\", " +
                                std::to_string(slot->getWatchCount()) + "/" +
                                std::to_string(slot->getLimitCount()) +
                                " videos today); the player taps it and watches the video, whose "
                                "network tells the reward twice");
            sdk::AdMediation::Instance().QueueShow(
                {sdk::AdMediation::Callback::Displayed, sdk::AdMediation::Callback::RewardReceived,
                 sdk::AdMediation::Callback::RewardReceived, sdk::AdMediation::Callback::Hidden});
            _spins = HProfileManager::Instance().Spins();
            return Step(Input::Tap(kSpinButton), 1);
        }
        if ((_trip == 1 || _trip == 4) && reward && !reward->onceFlag) {
            if (ui.InstanceCount<QKAdRewardController>() != 1)
                Log::Error(kTag, "more than one reward popup for one video");
            Log::Info(kTag, "the reward popup shows " +
                                (reward->spinLabel ? reward->spinLabel->text : std::string()) +
                                " spins for video " + std::to_string(slot->getWatchCount()) +
                                " of the day (counted once); the player collects it");
            _spins = HProfileManager::Instance().Spins();
            return Step(Input::Tap(std::string(kReward) + "CollectButton"), _trip + 1);
        }
        if (_trip == 2 && !reward && HProfileManager::Instance().Spins() != _spins) {
            Log::Info(kTag, "the server paid " +
                                std::to_string(HProfileManager::Instance().Spins() - _spins) +
                                " spins once; " + Purse() +
                                "; the lack-of-spins checks run as when the spins run out");
            _trip = 3;
            CheckManager::Instance().showLackSpinTips();
            return false;
        }
        if (_trip == 3) {
            if (!offer)
                return CloseOtherOffers();
            Log::Info(kTag, "the lack-of-spins checks end with the more-spins offer (\"" +
                                (offer->contentLabel ? offer->contentLabel->text : std::string()) +
                                "\"); the player taps watch");
            sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
            return Step(Input::Tap(std::string(kOffer) + "WatchButton"), 4);
        }
        if (_trip == 5 && !reward && !offer && HProfileManager::Instance().Spins() != _spins &&
            !CheckManager::Instance().Running(CheckManager::Queue::LackSpin)) {
            Log::Info(kTag, "the offer's video paid " +
                                std::to_string(HProfileManager::Instance().Spins() - _spins) +
                                " spins once and the checks are over; " +
                                std::to_string(slot->getWatchCount()) + " videos today; " +
                                Purse());
            _trip = kDone;
            return true;
        }
        return Wait();
    }

  private:
    static constexpr int kDone = 100;
    static constexpr double kMaxSeconds = 30;

    // The checks' earlier offers (the discount spins, the social binding, the invitation) are
    // closed as they come.
    bool CloseOtherOffers() {
        using namespace tolvaro;
        for (const char* name :
             {"QKReplenishController", "QKBindFBController", "QKInviteController"}) {
            const std::string close = std::string("UIRoot/PopupRoot/") + name + "000/CloseButton";
            if (Node* button = SceneLoader::FindNode(close); button && button->activeInHierarchy()) {
                Log::Info(kTag, std::string("the checks show ") + name + "; the player closes it");
                if (!Input::Tap(close))
                    return Give("the close button missed: " + Input::LastMiss());
                return false;
            }
        }
        // The trigger pack's template has no plain close button of its own name.
        if (auto* trigger = UIManager::Instance().FindUI<QKTriggerPackMainController>()) {
            Log::Info(kTag, "the checks show the trigger pack; the player closes it");
            trigger->Close();
            return false;
        }
        return Wait();
    }
    bool Wait() {
        if (_since < 0)
            _since = tolvaro::Time::time();
        if (tolvaro::Time::time() - _since > kMaxSeconds)
            return Give("nothing happened for " + std::to_string(kMaxSeconds) + " s at step " +
                        std::to_string(_trip));
        return false;
    }
    bool Step(bool tapped, int next) {
        if (!tapped)
            return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
        _trip = next;
        _since = -1;
        return false;
    }
    bool Give(const std::string& why) {
        tolvaro::Log::Error(kTag, "the videos stop: " + why);
        _trip = kDone;
        return true;
    }

    int _trip = 0;
    int32_t _spins = 0;
    double _since = -1;
};

// The multi-tier pack as the login queue opens it: the player buys the first tier through the
// platform's store stand-in (the server pushes the grant, which the popup presents once and the
// tier finishes), claims the free tier that opened, watches the next tier open and closes the
// popup, which lets the queue go on. True while the popup holds the player.
class ScriptedTierPack {
  public:
    bool Play() {
        using namespace tolvaro;
        if (!UIManager::HasInstance() || _step == kDone)
            return false;
        auto* popup = UIManager::Instance().FindUI<MultiTiersPackIntroduceController>();
        MultiTiersPackActivity* pack = popup ? popup->getActivity() : nullptr;
        if (!popup || !pack) {
            if (_step > 0)
                return Give("the pack popup went before its tiers were taken");
            return false;
        }
        if (!popup->node().activeSelf()) {
            if (!_aside)
                Log::Info(kTag, "the pack popup steps aside while the goods are presented; " +
                                    Purse());
            _aside = true;
            return true;
        }
        _aside = false;
        if (popup->animFlag || popup->claimFlag || StoreManager::Instance().purchaseInProgress())
            return true;
        const int32_t tier = pack->getTierIndex();
        PackCellBase* cell = popup->cellAt(tier);
        if (_step == 0) {
            std::string tiers;
            for (size_t i = 0; i < popup->cellCount(); ++i) {
                PackCellBase* c = popup->cellAt(static_cast<int32_t>(i));
                tiers += (i ? ", " : "") + std::string(c && c->buttonLabel ? c->buttonLabel->text : "?");
            }
            Log::Info(kTag, "the login queue opens the multi-tier pack " + pack->getActivityName() +
                                " with " + std::to_string(popup->cellCount()) + " tiers (" + tiers +
                                "), tier " + std::to_string(tier + 1) + " current; the player buys it; " +
                                Purse());
            if (!cell || !cell->product())
                return Give("no current tier");
            sdk::PurchaseService::Instance().SetListedProduct(
                {cell->product()->id, "EUR 5.49", cell->product()->productKey, 5.49});
            sdk::PurchaseService::Instance().QueuePurchase(
                sdk::PurchaseService::Purchased("session-tier-1"));
            _coins = HProfileManager::Instance().Coins();
            return Tap(cell, 1);
        }
        if (_step == 1 && tier == 1) {
            Log::Info(kTag, "the server granted tier 1, presented once (+" +
                                std::to_string(HProfileManager::Instance().Coins() - _coins) +
                                " coins); tier 1 is done and tier 2 animated in; the player claims "
                                "it for free; " + Purse());
            _coins = HProfileManager::Instance().Coins();
            return Tap(cell, 2);
        }
        if (_step == 2 && tier == 2) {
            Log::Info(kTag, "the free tier is claimed and presented once (+" +
                                std::to_string(HProfileManager::Instance().Coins() - _coins) +
                                " coins); tier 3 animated in with " +
                                (cell && cell->buyCountLabel ? cell->buyCountLabel->text : "?") +
                                " left; the player closes the pack");
            popup->onClose();
            _step = kDone;
            return true;
        }
        return true;
    }

  private:
    static constexpr int kDone = 100;

    bool Tap(tolvaro::PackCellBase* cell, int next) {
        tolvaro::Node* button = cell ? cell->buttonNode.Get() : nullptr;
        if (!button || !tolvaro::Input::Tap(*button))
            return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
        _step = next;
        return true;
    }
    bool Give(const std::string& why) {
        tolvaro::Log::Error(kTag, "the pack visit stops: " + why);
        if (auto* popup = tolvaro::UIManager::Instance()
                              .FindUI<tolvaro::MultiTiersPackIntroduceController>())
            popup->onClose();
        _step = kDone;
        return false;
    }

    int _step = 0;
    bool _aside = false;
    int64_t _coins = 0;
};

// The pets as the scripted player meets them: the pet in battle stands on the slot's pet
// button, whose tap opens the pet room. There the player taps the egg the login brought, which
// the server hatches, collects the pet, feeds it the free food and then all of its experience
// food, which takes it up two levels; with no experience food left the room offers the pet
// store's discounted experience packs, of which the player buys the first through the
// platform's store stand-in (granted by the server's push, collected from the reward popup,
// which closes the pet store). The stored pets are then checked against the server's rules
// worked from the login's pets and level table, and the screen must hold no lock.
class ScriptedPetRoom {
  public:
    static constexpr const char* kOrder = "session-pet-order-1";

    // Taps the slot's pet button; false when it could not be tapped.
    bool TapEntrance() {
        using namespace tolvaro;
        SlotManager* slot = SlotManager::Current();
        Node* button = slot ? slot->petBtn() : nullptr;
        auto* entrance = button ? button->GetComponent<PetEntranceButton>() : nullptr;
        if (!entrance) {
            Log::Error(kTag, "the slot shows no pet button");
            return false;
        }
        Log::Info(kTag, "the slot's pet button shows " +
                            (entrance->shownPetId() > 0
                                 ? "pet " + std::to_string(entrance->shownPetId()) +
                                       (entrance->hungry() ? ", hungry" : ", fed")
                                 : std::string("the egg")) +
                            "; the player taps it");
        if (Input::TapCollider(*button))
            return true;
        Log::Error(kTag, "the pet button did not take the tap: " + Input::LastMiss());
        return false;
    }

    // True once the visit of the pet room is over (or could not be made).
    bool Visit() {
        using namespace tolvaro;
        if (_trip == kDone)
            return true;
        if (!UIManager::HasInstance())
            return false;
        auto* screen = UIManager::Instance().FindUI<PetUIController>();
        auto* store = UIManager::Instance().FindUI<QKStorePetController>();
        auto* reward = UIManager::Instance().FindUI<QKStoreRewardController>();
        // A popup takes taps once its opening has played.
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        if (!screen || (mask && mask->isForbidTouch()))
            return false;
        const bool idle = !screen->isAnimating() && !screen->netBusy();
        if (_trip == 0 && idle) {
            _login = Pets().getPetInfo(1);
            _loginExpFood = Pets().getPetExp();
            Log::Info(kTag, "the pet room opens on pet " + std::to_string(screen->shownPetId()) +
                                (screen->hatchPetId() > 0 ? ", an egg to hatch" : "") +
                                "; the player taps it");
            PetCellItemController* egg = screen->cell(screen->hatchPetId());
            if (!egg || !Input::Tap(egg->node()))
                return Give("the egg did not take the tap: " + Input::LastMiss());
            _trip = 1;
            return false;
        }
        if (_trip == 1 && idle && screen->hatchPetId() > 0 && !screen->collectButton->node().activeInHierarchy())
            return Give("the server did not hatch the egg");
        if (_trip == 1 && screen->collectButton && screen->collectButton->node().activeInHierarchy() &&
            screen->collectButton->node().transform().scale.x >= 1) {
            Log::Info(kTag, "pet 1 hatched (in battle: pet " +
                                std::to_string(Pets().getPetInBattle()) +
                                "); the player collects it");
            if (!Input::Tap(screen->collectButton->node()))
                return Give("the collect button did not take the tap: " + Input::LastMiss());
            _trip = 2;
            return false;
        }
        if (_trip == 2 && idle && screen->hatchPetId() == 0) {
            Log::Info(kTag, "the player feeds pet 1 the free food");
            if (!Input::Tap(screen->freeButton->node()))
                return Give("the free food did not take the tap: " + Input::LastMiss());
            _trip = 3;
            return false;
        }
        if (_trip == 3 && idle) {
            const PetInfo pet = Pets().getPetInfo(1);
            Log::Info(kTag, "pet 1 ate: level " + std::to_string(pet.level) + ", " +
                                screen->expText->text + " experience, " +
                                (screen->petActive() ? "active" : "hungry") +
                                "; the player feeds it all " + std::to_string(Pets().getPetExp()) +
                                " experience food");
            _starsBefore = HProfileManager::Instance().Stars();
            if (!Input::Tap(screen->expButton->node()))
                return Give("the experience button did not take the tap: " + Input::LastMiss());
            _trip = 4;
            return false;
        }
        if (_trip == 4 && idle && store) {
            const PetInfo pet = Pets().getPetInfo(1);
            Log::Info(kTag, "pet 1 levelled up " + std::to_string(screen->levelUpsShown()) +
                                " time(s) on screen to level " + std::to_string(pet.level) + " (" +
                                screen->expText->text + "), " +
                                std::to_string(HProfileManager::Instance().Stars() - _starsBefore) +
                                " stars gained; out of experience food, the pet store shows " +
                                std::to_string(store->cells().size()) +
                                " packs; the player buys the first");
            Node* content = store->content.Get();
            Node* first = content && content->childCount() > 0 ? content->GetChild(0) : nullptr;
            Node* buy = first ? first->Find("BuyButton") : nullptr;
            sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
            if (!buy || !Input::Tap(*buy))
                return Give("the buy button did not take the tap: " + Input::LastMiss());
            _trip = 5;
            _since = Time::realtimeSinceStartup();
            return false;
        }
        if (_trip == 4 && idle && !store) {
            if (_since == 0)
                _since = Time::realtimeSinceStartup();
            else if (Time::realtimeSinceStartup() - _since > kGrantSeconds)
                return Give("no pet store after the experience food ran out");
        }
        if (_trip == 5 && !reward && !StoreManager::Instance().purchaseInProgress() &&
            Time::realtimeSinceStartup() - _since > kGrantSeconds)
            return Give("the purchase ended without a grant");
        if (_trip == 5 && reward && !reward->onceFlag) {
            std::string goods;
            for (const Item& item : reward->storeItems)
                goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
            Log::Info(kTag, "the server granted " + reward->productId + ":" + goods +
                                "; the player collects it");
            Node* collect = reward->node().Find("CollectButton");
            if (!collect || !Input::Tap(*collect))
                return Give("the collect button did not take the tap: " + Input::LastMiss());
            _trip = 6;
            return false;
        }
        if (_trip == 6 && !store && !reward && idle) {
            Log::Info(kTag, "the purchase closed the pet store; the player has " +
                                std::to_string(Pets().getPetExp()) + " pet experience");
            CheckAgainstServer(*screen);
            _trip = kDone;
            return true;
        }
        return false;
    }

  private:
    static constexpr int kDone = 100;
    static tolvaro::PetManager& Pets() { return tolvaro::PetManager::Instance(); }
    bool Give(const std::string& why) {
        using namespace tolvaro;
        Log::Error(kTag, "the pet room visit stops: " + why);
        if (auto* store = UIManager::Instance().FindUI<QKStorePetController>())
            store->Close();
        _trip = kDone;
        return true;
    }
    // What the server's rules make of the login's egg: hatched, then the free food's and all
    // the experience food's experience walked through the level table.
    void CheckAgainstServer(const tolvaro::PetUIController& screen) const {
        using namespace tolvaro;
        PetInfo expected = _login;
        const ServerTablePetData* first = PetManager::levelData(1, expected.level, false);
        int64_t exp = int64_t{expected.curExp} + (first ? first->expFreeFood : 0) + _loginExpFood;
        for (;;) {
            const ServerTablePetData* row = PetManager::levelData(1, expected.level, false);
            const ServerTablePetData* next = PetManager::levelData(1, expected.level + 1, false);
            if (!row || !next || row->exp <= 0 || exp < row->exp)
                break;
            exp -= row->exp;
            ++expected.level;
        }
        const PetInfo stored = Pets().getPetInfo(1);
        const bool same = PetManager::isHatched(stored) && stored.level == expected.level &&
                          stored.curExp == exp && Pets().getPetInBattle() == 1;
        const bool free = !screen.isAnimating() && !screen.netBusy() &&
                          !UIManager::Instance().interactMask->isForbidTouch();
        const std::string line = "pets stored: pet 1 level " + std::to_string(stored.level) +
                                 ", " + std::to_string(stored.curExp) +
                                 " experience, in battle " +
                                 std::to_string(Pets().getPetInBattle()) + "; the server's rules from the login: level " +
                                 std::to_string(expected.level) + ", " + std::to_string(exp) +
                                 " experience; " + (same ? "they match" : "they differ") +
                                 "; input " + (free ? "is free" : "is held");
        if (same && free)
            Log::Info(kTag, line);
        else
            Log::Error(kTag, line);
    }
    static constexpr double kGrantSeconds = 5.0;
    int _trip = 0;
    double _since = 0;
    tolvaro::PetInfo _login;
    int32_t _loginExpFood = 0;
    int32_t _starsBefore = 0;
};

// Equipment chests, whenever one shows: the player taps it open once it stands, and collects
// its pieces once they are out; each chest is logged with its contents and the queue behind it.
class ScriptedChests {
  public:
    void Tick() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return;
        auto* popup = UIManager::Instance().FindUI<QKEquipGetPopupController>(true);
        if (!popup || popup->_stage == 4)
            return;
        if (popup != _seen.Get()) {
            _seen = Handle<QKEquipGetPopupController>(popup);
            ++_shown;
            std::string contents;
            if (popup->_chestData.items)
                for (const Item& item : *popup->_chestData.items)
                    contents += " " + MergeManager::getWeaponIconName(item.itemId) + " x" +
                                std::to_string(item.itemCount);
            Log::Info(kTag, "equipment chest " + std::to_string(_shown) + " (" +
                                ItemTypeName(popup->_chestData.itemType) + ") flies in:" +
                                contents + "; chests waiting " +
                                std::to_string(EquipChestManager::Instance().QueuedChests()));
        }
        if (Time::time() < _nextTap)
            return;
        if (popup->_stage != _stage) {
            _stage = popup->_stage;
            _stageSince = Time::time();
        }
        if (popup->_stage != 1 && popup->_stage != 3) {
            // Flying in and dealing the pieces take a few seconds; longer means it is stuck.
            if (!_stageLogged && Time::time() - _stageSince > kStageSeconds) {
                _stageLogged = true;
                Log::Error(kTag, "chest " + std::to_string(_shown) + " waits at stage " +
                                     std::to_string(popup->_stage));
            }
            return;
        }
        _nextTap = Time::time() + 0.4;
        const bool collect = popup->_stage == 3;
        Image* bg = popup->bg.Get();
        if (!bg || !Input::Tap(bg->node())) {
            Log::Warning(kTag, "chest " + std::to_string(_shown) + " took no tap (" +
                                   Input::LastMiss() + "); the player taps again");
            popup->OnClick();
        }
        if (collect)
            Log::Info(kTag, "the player collects " + std::to_string(popup->_items.size()) +
                                " pieces of chest " + std::to_string(_shown) +
                                "; they fly to the equipment button");
        else
            Log::Info(kTag, "the player taps chest " + std::to_string(_shown) + " open");
    }
    int Shown() const { return _shown; }

  private:
    tolvaro::Handle<tolvaro::QKEquipGetPopupController> _seen;
    int _shown = 0;
    static constexpr double kStageSeconds = 8;
    double _nextTap = 0;
    int _stage = -1;
    double _stageSince = 0;
    bool _stageLogged = false;
};

// On the next island the player opens the merge board from the HUD's equipment button: the
// pieces whose cool-down has ended are confirmed in one request, the player drags a piece onto
// two identical ones and they merge (one "equipMerge"), taps the new cooling piece, speeds it
// up with the merge video (the server takes its slot's time off) or, when none is ready or time
// is left, with gems, wears the better gun it becomes and closes the board.
class ScriptedEquipTrip {
  public:
    void Tick() {
        using namespace tolvaro;
        if (_step == kDone || !UIManager::HasInstance() || Time::time() < _wait)
            return;
        UIManager& ui = UIManager::Instance();
        auto* board = ui.FindUI<QKMergeMainController>();
        switch (_step) {
            case kOpen: {
                auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
                Node* button = hud ? hud->equipEntrance.Get() : nullptr;
                // The new island's checks tell once that a held spin button spins on its own.
                if (ui.FindUI<QKUnlockAutoSpinPopup>() && ui.interactMask.Get() &&
                    !ui.interactMask->isForbidTouch() && !_autoSpinClosed) {
                    const std::string ok = "UIRoot/PopupRoot/QKUnlockAutoSpinPopup000/OkButton";
                    Log::Info(kTag, "the new island's checks tell that a held spin button spins "
                                    "on its own; the player taps OK");
                    _autoSpinClosed = Input::Tap(ok);
                    if (!_autoSpinClosed) {
                        Log::Warning(kTag, "the OK button took no tap: " + Input::LastMiss());
                        _wait = Time::time() + 0.5;
                    }
                    return;
                }
                // Offers the slot's checks bring on the way are closed as they come.
                if (Node* root = SceneLoader::FindNode("UIRoot/PopupRoot");
                    root && !ui.canTouchPanel() && ui.interactMask.Get() &&
                    !ui.interactMask->isForbidTouch()) {
                    for (int i = 0; i < root->childCount(); ++i) {
                        Node* popup = root->GetChild(i);
                        Node* close = nullptr;
                        for (const char* path : {"CloseButton", "Content/CloseButton"})
                            if (!close && popup->activeSelf())
                                close = popup->Find(path);
                        if (close && close->activeInHierarchy()) {
                            Log::Info(kTag, "the slot shows " + popup->name() +
                                                "; the player closes it");
                            if (!Input::Tap(*close))
                                Log::Warning(kTag, "its close button took no tap: " +
                                                       Input::LastMiss());
                            _wait = Time::time() + 0.6;
                            return;
                        }
                    }
                }
                if (!button || !ui.canTouchPanel()) {
                    if (_openSince == 0)
                        _openSince = Time::time();
                    if (!_openLogged && Time::time() - _openSince > 10) {
                        _openLogged = true;
                        std::string popups;
                        if (Node* root = SceneLoader::FindNode("UIRoot/PopupRoot"))
                            for (int i = 0; i < root->childCount(); ++i)
                                if (root->GetChild(i)->activeSelf())
                                    popups += " " + root->GetChild(i)->name();
                        Log::Error(kTag, std::string("the equipment button waits: ") +
                                             (button ? "" : "no button; ") +
                                             std::to_string(ui.popUpCount()) + " popups open:" +
                                             popups);
                    }
                    return;
                }
                // The equipment button stands on the slot's side of the HUD.
                if (hud->bottomIndex() != static_cast<int>(PanelEnum::Slot)) {
                    Log::Info(kTag, "the player goes to the slot for the equipment button");
                    if (!Input::Tap("UIRoot/PanelRoot/TopUIController000/Bar/SlotButton"))
                        Log::Warning(kTag, "the slot button took no tap: " + Input::LastMiss());
                    _wait = Time::time() + 1.0;
                    return;
                }
                Log::Info(kTag, std::string("the player taps the HUD's equipment button (red dot ") +
                                    (MergeManager::Instance().hasNewTip() ? "on" : "off") + ")");
                if (!Input::Tap(*button)) {
                    std::string hidden;
                    for (Node* n = button; n; n = n->parent())
                        if (!n->activeSelf())
                            hidden += " " + n->name();
                    Log::Error(kTag, "the equipment button did not take the tap: " +
                                         Input::LastMiss() + " (hidden:" + hidden +
                                         "; function " +
                                         (TableManager::isFunctionOpen("equip") ? "open" : "closed") +
                                         ", chest tutorial " +
                                         (GuideUtil::IsGuideFinished(GuideStep::EquipEntry) ? "over" : "due") +
                                         ", panel " + std::to_string(hud->bottomIndex()) + ")");
                    _step = kDone;
                    return;
                }
                _step = kLook;
                _wait = Time::time() + 1.5;
                return;
            }
            case kLook:
                if (!board) {
                    Log::Error(kTag, "the merge board did not open");
                    _step = kDone;
                    return;
                }
                Log::Info(kTag, "the merge board shows " + std::to_string(board->weaponDic.size()) +
                                    " pieces on " + std::to_string(MergeManager::Instance().MAP_HEIGHT()) +
                                    " rows; the pieces that came due went out in one confirmation (merge seq " +
                                    std::to_string(MergeManager::Instance().MergeSeqId()) +
                                    "); header: " + board->levelLabel->text + ", " +
                                    board->bonusLabel->text);
                _step = kDrag;
                return;
            case kDrag:
                Drag(*board);
                return;
            case kTapCooling: {
                WeaponItemController* view = board->ViewAt(_mergedCell);
                if (view && view->cdStatus != 3 && _videoWatched) {
                    Log::Info(kTag, "the server took its slot's time off and finished " +
                                        MergeManager::getWeaponIconName(view->equipInfo.itemId) +
                                        "; " + Purse());
                    _step = kWear;
                    return;
                }
                if (!view || view->cdStatus != 3) {
                    Log::Error(kTag, "the merged piece does not offer a speed-up");
                    _step = kClose;
                    return;
                }
                Log::Info(kTag, "the player taps the cooling " +
                                    MergeManager::getWeaponIconName(view->equipInfo.itemId) +
                                    " (" + view->countdownLabel->text + " left)");
                Input::Tap(view->node());
                _step = kSpeedUp;
                _wait = Time::time() + 0.8;
                return;
            }
            case kSpeedUp: {
                auto* popup = ui.FindUI<QKMergeSpeedUpController>();
                if (!popup) {
                    Log::Error(kTag, "the speed-up popup did not open");
                    _step = kClose;
                    return;
                }
                Node* video = popup->videoButton.Get();
                if (!_videoWatched && video && video->activeSelf()) {
                    Node* label = video->Find("Label");
                    Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text +
                                        " left for " + popup->priceLabel->text +
                                        " gems or a video (\"" +
                                        (label ? label->GetComponent<Text>()->text : "") +
                                        "\"); the player watches the video");
                    sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
                    _videoWatched = true;
                    if (!Input::Tap(*video)) {
                        Log::Error(kTag, "the video button did not take the tap: " +
                                             Input::LastMiss());
                        _step = kClose;
                        return;
                    }
                    _step = kTapCooling;
                    _wait = Time::time() + 2.5;
                    return;
                }
                Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text + " left for " +
                                    popup->priceLabel->text + " gems; the player pays with gems; " +
                                    Purse());
                Input::Tap(*popup->gemButton.Get());
                _step = kWear;
                _wait = Time::time() + 1.0;
                return;
            }
            case kWear: {
                auto* wear = ui.FindUI<QKMergeUseEquipController>();
                if (!wear) {
                    if (Time::time() > _wearDeadline && _wearDeadline > 0) {
                        Log::Error(kTag, "no better piece was offered for wearing");
                        _step = kClose;
                    } else if (_wearDeadline == 0) {
                        _wearDeadline = Time::time() + 5;
                    }
                    return;
                }
                if (!wear->clickFlag)
                    return;
                Log::Info(kTag, "the sped-up piece is finished; the wear popup offers " +
                                    MergeManager::getWeaponIconName(wear->_itemId) + " (" +
                                    wear->levelLabel->text + ", " + wear->bonusLabel->text +
                                    "); the player taps to wear it");
                Input::Tap(*wear->node().Find("Bg"));
                _step = kClose;
                _wait = Time::time() + 3.0;
                return;
            }
            case kClose:
                if (ui.FindUI<QKMergeUseEquipController>())
                    return;
                Log::Info(kTag, "the player wears " +
                                    MergeManager::getWeaponIconName(HProfileManager::Instance().AttackWeapon()) +
                                    " and " +
                                    MergeManager::getWeaponIconName(HProfileManager::Instance().RaidWeapon()) +
                                    "; the header reads " + (board ? board->levelLabel->text : "") +
                                    "; the player closes the board; " + Purse());
                if (board)
                    board->onClose();
                _step = kDone;
                return;
            default:
                return;
        }
    }
    bool Done() const { return _step == kDone; }

  private:
    enum Step { kOpen, kLook, kDrag, kTapCooling, kSpeedUp, kWear, kClose, kDone };

    // Drags a finished piece onto a cell where it makes a group of three or more.
    void Drag(tolvaro::QKMergeMainController& board) {
        using namespace tolvaro;
        MergeManager& merge = MergeManager::Instance();
        for (const auto& [from, fromView] : board.weaponDic) {
            for (const auto& [to, toView] : board.weaponDic) {
                if (from == to || !fromView || fromView->Cooling())
                    continue;
                const auto group = merge.getAccessNeighbor(WeaponTile::FromIndex(from),
                                                           WeaponTile::FromIndex(to));
                if (group.size() != 3)
                    continue;
                const int32_t itemId = fromView->equipInfo.itemId;
                const int32_t before = merge.MergeSeqId();
                const Vector3 a = WorldPosition(fromView->node());
                const Vector3 b = WorldPosition(*board.gridItemLDic.at(to).Get());
                Log::Info(kTag, "the player drags " + MergeManager::getWeaponIconName(itemId) +
                                    " from cell " + std::to_string(from) + " onto cell " +
                                    std::to_string(to) + ", where three of them touch");
                if (!Input::DragAt({a.x, a.y}, {b.x, b.y})) {
                    Log::Error(kTag, "the drag did not land: " + Input::LastMiss());
                    _step = kClose;
                    return;
                }
                _mergedCell = to;
                const auto& piece = merge.getMapData().At(WeaponTile::FromIndex(to));
                Log::Info(kTag, "they merge into " +
                                    (piece ? MergeManager::getWeaponIconName(piece->itemId)
                                           : std::string("nothing")) +
                                    " on cell " + std::to_string(to) + "; " +
                                    std::to_string(merge.MergeSeqId() - before) +
                                    " \"equipMerge\" queued as seq " +
                                    std::to_string(merge.MergeSeqId()));
                _step = kTapCooling;
                _wait = tolvaro::Time::time() + 1.5;
                return;
            }
        }
        Log::Error(kTag, "no three identical pieces to merge on the board");
        _step = kClose;
    }
    int _step = kOpen;
    double _wait = 0;
    double _wearDeadline = 0;
    bool _videoWatched = false;
    double _openSince = 0;
    bool _autoSpinClosed = false;
    bool _openLogged = false;
    int32_t _mergedCell = -1;
};

// The small live events as the scripted player meets them: the lucky bubble that rises after a
// spin (tapped twice, claimed once), the coupon's introduction among the login checks (claimed,
// which leads to the gifts inbox, closed again), the golden trade's introduction from its HUD
// icon (its two cards read, then closed) and the island master's reward after the island is
// completed (collected).
class ScriptedEvents {
  public:
    // Runs every frame: the bubble and the new island's popups (the auto-spin tip, the island
    // master's reward), wherever they show.
    void Tick() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return;
        TapBubble();
        TakeAutoSpinTip();
        CollectIslandMaster();
    }

    // True once the new island's checks have run, the island master's reward among them.
    bool NewIslandChecksDone() const {
        using namespace tolvaro;
        return _masterCollected && CheckManager::HasInstance() &&
               !CheckManager::Instance().Running(CheckManager::Queue::NewIsland);
    }

    // The coupon's popups of the login checks; true while one is open.
    bool DuringLoginChecks() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        if (auto* intro = ui.FindUI<CouponIntroduceController>()) {
            if (_couponSeen.Get() == intro || !Looked(intro))
                return true;
            _couponSeen = intro;
            _couponClaimed = true;
            Log::Info(kTag, "the coupon's introduction shows " + Label(*intro, "PercentLabel") +
                                " (\"" + Label(*intro, "ContentLabel") +
                                "\"); the player taps claim");
            if (!Input::Tap(intro->node().Find("Button") ? *intro->node().Find("Button")
                                                         : intro->node()))
                Log::Error(kTag, "the claim button missed: " + Input::LastMiss());
            return true;
        }
        if (auto* inbox = ui.FindUI<QKGiftsController>(); inbox && _couponClaimed) {
            if (_inboxSeen.Get() == inbox || !inbox->isOpen || !Looked(inbox))
                return true;
            _inboxSeen = inbox;
            ScrollList* list = inbox->spinsTableView.Get();
            Node* row = list ? list->CellForRow(0) : nullptr;
            auto* cell = row ? row->GetComponent<QKGiftsCellController>() : nullptr;
            Node* apply = row ? row->Find("Coupon/Apply") : nullptr;
            if (!cell || !apply || !apply->activeInHierarchy()) {
                Log::Error(kTag, "the gifts inbox shows no coupon; the player closes it");
                inbox->Close();
                return true;
            }
            Log::Info(kTag, "the gifts inbox opens with the coupon first: \"" +
                                cell->couponLabel->text + "\", " + cell->couponExpire->text +
                                "; the player taps " + cell->couponButtonLabel->text);
            if (!Input::Tap(*apply)) {
                Log::Error(kTag, "the apply button missed: " + Input::LastMiss());
                inbox->Close();
            }
            return true;
        }
        if (auto* store = ui.FindUI<StoreController>(); store && _couponClaimed) {
            if (_storeSeen.Get() == store || !Looked(store))
                return true;
            _storeSeen = store;
            std::string cells;
            for (const auto& [id, handle] : store->sections().storeDic())
                if (const auto* cell = dynamic_cast<const QKStoreCellController*>(handle.Get());
                    cell && cell->couponPercent != 0)
                    cells += " " + id.substr(id.rfind('.') + 1) + " +" +
                             std::to_string(cell->couponPercent) + "%";
            Log::Info(kTag, "the store opens with the coupon applied:" +
                                (cells.empty() ? std::string(" no cell shows it") : cells) +
                                "; the player closes it");
            store->onClose();
            return true;
        }
        return false;
    }

    // From the player scene: the golden trade's icon, its introduction read and closed; true
    // once done (or when there is no icon to tap).
    bool GoldenTrade() {
        using namespace tolvaro;
        if (_golden == kDone)
            return true;
        UIManager& ui = UIManager::Instance();
        auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
        auto* popup = ui.FindUI<GoldenTradeIntroduceController>();
        if (_golden == 0) {
            if (!hud || !ui.canTouchPanel())
                return false;
            auto it = hud->activityIconDic.find(kGoldenTrade);
            Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
            if (!icon || !icon->activeInHierarchy()) {
                Log::Error(kTag, "the golden trade has no icon on the HUD");
                _golden = kDone;
                return true;
            }
            Log::Info(kTag, "the player taps the golden trade's icon");
            _golden = Input::Tap(*icon) ? 1 : kDone;
            if (_golden == kDone)
                Log::Error(kTag, "the icon missed: " + Input::LastMiss());
            return _golden == kDone;
        }
        if (_golden == 1 && popup && Looked(popup)) {
            std::string buttons;
            for (size_t i = 0; i < GoldenTradeIntroduceController::kSlots; ++i) {
                Node* button = popup->node().Find("Button" + std::to_string(i));
                const auto* b = button ? button->GetComponent<Button>() : nullptr;
                if (!b || !button->activeSelf())
                    continue;
                buttons += "; card " + std::to_string(popup->cardAt(i)) + " \"" +
                           Label(*popup, "Button" + std::to_string(i) + "/Label") + "\" " +
                           (b->interactable ? "enabled" : "disabled");
            }
            Log::Info(kTag, "the golden trade shows " + Label(*popup, "CardTitleLabel") + buttons +
                                "; the player closes it");
            Node* close = popup->node().Find("CloseButton");
            if (!close || !Input::Tap(*close)) {
                Log::Error(kTag, "the close button missed: " + Input::LastMiss());
                popup->Close();
            }
            _golden = 2;
            return false;
        }
        if (_golden == 2 && !popup) {
            _golden = kDone;
            return true;
        }
        return false;
    }

  private:
    static constexpr int kDone = 100;
    static constexpr int32_t kGoldenTrade = 9010;
    static constexpr double kLookSeconds = 0.8;

    // The first text of `path` under the popup.
    static std::string Label(const tolvaro::Component& popup, const std::string& path) {
        const tolvaro::Node* n = popup.node().Find(path);
        const auto* t = n ? n->GetComponent<tolvaro::Text>() : nullptr;
        return t ? t->text : std::string();
    }
    // True once the popup has been on screen for a moment.
    bool Looked(const tolvaro::Component* popup) {
        if (_looking.Get() != popup) {
            _looking = const_cast<tolvaro::Component*>(popup);
            _lookSince = tolvaro::Time::time();
            return false;
        }
        return tolvaro::Time::time() - _lookSince >= kLookSeconds;
    }

    void TapBubble() {
        using namespace tolvaro;
        auto* layer = UIManager::Instance().FindUI<LuckyBubbleController>();
        Node* bubbles = layer ? layer->bubbleLayer.Get() : nullptr;
        if (_bubbleCoins && HProfileManager::HasInstance() &&
            HProfileManager::Instance().Coins() != *_bubbleCoins && layer &&
            layer->claimsInFlight() == 0) {
            Log::Info(kTag, "the bubble's gift is credited: " + Purse());
            _bubbleCoins.reset();
        }
        const InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        if (!bubbles || !bubbles->activeInHierarchy() || (mask && mask->isForbidTouch()))
            return;
        const float bottom = -UIManager::UIScreenSize().y / 2 + 80;
        for (size_t i = 0; i < bubbles->childCount(); ++i) {
            auto* bubble = bubbles->GetChild(i)->GetComponent<LuckyBubbleItem>();
            if (!bubble || bubble->clickFlag || !bubble->bubbleBtn ||
                bubble->node().transform().position.y < bottom)
                continue;
            Log::Info(kTag, "a lucky bubble holding " + bubble->countLabel->text +
                                " rises; the player taps it twice");
            _bubbleCoins = HProfileManager::Instance().Coins();
            const bool first = Input::Tap(*bubble->bubbleBtn);
            const bool second = Input::Tap(*bubble->bubbleBtn);
            if (!first)
                Log::Error(kTag, "the bubble missed the tap: " + Input::LastMiss());
            Log::Info(kTag, std::string("the bubble bursts") + (second ? " twice" : " once") +
                                " and " + std::to_string(layer->claimsInFlight()) +
                                " claim is on its way");
        }
    }

    void TakeAutoSpinTip() {
        using namespace tolvaro;
        auto* tip = UIManager::Instance().FindUI<QKUnlockAutoSpinPopup>();
        if (!tip || _tipSeen.Get() == tip || !Looked(tip))
            return;
        _tipSeen = tip;
        Log::Info(kTag, "the new island unlocks auto spin; the player taps OK");
        Node* ok = tip->node().Find("OkButton");
        if (!ok || !Input::Tap(*ok)) {
            Log::Error(kTag, "the OK button missed: " + Input::LastMiss());
            tip->Close();
        }
    }

    void CollectIslandMaster() {
        using namespace tolvaro;
        auto* popup = UIManager::Instance().FindUI<IslandMasterCompleteController>();
        if (!popup && _masterTapped && !_masterCollected) {
            _masterCollected = true;
            Log::Info(kTag, "the island master's reward is credited: " + Purse());
        }
        if (!popup || _masterSeen.Get() == popup || !Looked(popup))
            return;
        _masterSeen = popup;
        _masterTapped = true;
        std::string items;
        if (popup->islandMasterReward && popup->islandMasterReward->items)
            for (const Item& item : *popup->islandMasterReward->items)
                items += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
        Log::Info(kTag, "the island master pays for the completed island:" + items + " (" +
                            Purse() + "); the player collects it");
        Node* button = popup->node().Find("Button");
        if (!button || !Input::Tap(*button)) {
            Log::Error(kTag, "the collect button missed: " + Input::LastMiss());
            popup->onClick();
        }
    }

    int _golden = 0;
    bool _couponClaimed = false;
    bool _masterTapped = false;
    bool _masterCollected = false;
    tolvaro::Handle<tolvaro::QKUnlockAutoSpinPopup> _tipSeen;
    std::optional<int64_t> _bubbleCoins;
    tolvaro::Handle<tolvaro::Component> _looking;
    double _lookSince = 0;
    tolvaro::Handle<tolvaro::CouponIntroduceController> _couponSeen;
    tolvaro::Handle<tolvaro::QKGiftsController> _inboxSeen;
    tolvaro::Handle<tolvaro::StoreController> _storeSeen;
    tolvaro::Handle<tolvaro::IslandMasterCompleteController> _masterSeen;
};

// Plays the part of the player in a headless run: taps the guest button when the login
// buttons show, visits the pet room and comes back to the island behind the curtain, spins
// until an attack and a raid came up and plays them (the attack after switching to a revenge
// target), looks at the album with the raid's card chest booked, then builds with the coins
// won until the island is complete and the next one shown.
class ScriptedPlayer {
  public:
    void Tick() {
        using namespace tolvaro;
        NoteScene();
        _messages.Tick();
        _events.Tick();
        PlayTarget();
        CollectSetReward();
        CollectSectionReward();
        _trader.OpenCardChests();
        _chests.Tick();
        auto* login = SceneLoader::FindComponent<LoginSceneController>();
        if (!_tapped && login && login->LoginNodeShown()) {
            Log::Info(kTag, "the player taps the guest button");
            _tapped = Input::Tap(kGuestButton);
            if (!_tapped)
                Log::Error(kTag, "the guest button did not take the tap: " + Input::LastMiss());
        }
        if (CollectRewards())
            return;
        OpenGrantedBoxes();
        PlayIslandCompletion();
        if (_step == 0 && _checksEnded && InPlayerScene() && _lackOfSpins.Play())
            return;
        if (_step == 0 && InPlayerScene() && !SceneManager::Instance().loadingInfo().NextScene) {
            _step = 1;
            Log::Info(kTag, "the player scene is shown; the player opens the pet room");
            if (!_pets.TapEntrance())
                Timer::Post(1.0, [] { GameManager::Instance().SwitchToPet(); });
        } else if (_step == 1 && SceneManager::HasInstance() &&
                   SceneManager::Instance().GetCurrScene() &&
                   SceneManager::Instance().GetCurrScene()->Type() == SceneType::Pet &&
                   _pets.Visit()) {
            _step = 2;
            Log::Info(kTag, "the player goes back to the island");
            Timer::Post(1.0, [] { SceneManager::Instance().SwitchBack(); });
        } else if (_step == 2 && InPlayerScene()) {
            _step = 3;
            Log::Info(kTag, "back in the player scene; the player looks at the island panel");
        } else if (_step == 3 && ShownScene()) {
            if (!DailyDone())
                PlayDaily();
            else if (InPlayerScene() && VisitPanels())
                Spin();
        } else if (_step == 4 && _social != kSocialDone && UIManager::HasInstance()) {
            Social();
        } else if (_step == 4) {
            Visit();
        } else if (_step == 5 && InPlayerScene() && ShownScene()) {
            auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
            if (!NewsDone())
                PlayNews();
            else if (scene && VisitAlbum() && _events.GoldenTrade() && _shop.Visit(*scene) &&
                     _videos.Visit(*scene))
                Build();
        }
    }
    bool Done() const { return _step == 6; }
    // The completion sequence has put the player on the next island.
    void NextIslandShown() { _nextIsland = true; }

  private:
    static constexpr int kSpins = 4;
    static constexpr const char* kHud = "UIRoot/PanelRoot/TopUIController000/";
    static constexpr const char* kBar = "UIRoot/PanelRoot/TopUIController000/Bar/";
    static constexpr int kMaxSpins = 10;
    static constexpr int kMaxBuilds = 6;
    static constexpr double kReadCardSeconds = 2.5;
    static constexpr int kSocialDone = 100;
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

    // While the after-login checks run, the player collects each reward popup they open, once
    // it has been on screen for a moment; true while the checks hold the player.
    bool CollectRewards() {
        using namespace tolvaro;
        if (!CheckManager::HasInstance() || !UIManager::HasInstance())
            return false;
        const bool running = CheckManager::Instance().Running(CheckManager::Queue::Login);
        if (running)
            _checksStarted = true;
        if (!running) {
            if (_checksStarted && !_checksEnded) {
                _checksEnded = true;
                Log::Info(kTag, "the after-login checks are done after " +
                                    std::to_string(_rewardsCollected) + " reward popups; " + Purse());
            }
            return false;
        }
        if (CollectLoginDailyBonus() || CollectSocialReward() || ReadNews() || _offers.Play() ||
            _tierPack.Play() || _events.DuringLoginChecks())
            return true;
        RewardClaimPopup* popup = OpenRewardPopup();
        if (!popup || popup->claimInFlight() || popup->onceFlag) {
            _popupSeen.Reset();
            return true;
        }
        if (_popupSeen.Get() != popup) {
            _popupSeen = popup;
            _popupSince = Time::time();
            Log::Info(kTag, std::string("the ") + std::string(popup->node().name()) +
                                " popup shows reward " + std::to_string(popup->reward->id) +
                                (popup->content && !popup->content->text.empty()
                                     ? " (\"" + popup->content->text + "\")"
                                     : std::string()));
            return true;
        }
        if (Time::time() - _popupSince < kPopupLookSeconds)
            return true;
        const std::string button =
            "UIRoot/PopupRoot/" + std::string(popup->node().name()) + "/CollectButton";
        Log::Info(kTag, "the player taps collect on reward " + std::to_string(popup->reward->id));
        if (!Input::Tap(button))
            Log::Error(kTag, "the collect button did not take the tap: " + Input::LastMiss());
        ++_rewardsCollected;
        return true;
    }
    // The bind reward and the rewards of friends who joined, which the login checks open with
    // their own popups: each collected once, after a look; true while one is open.
    bool CollectSocialReward() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        UIPopupBase* popup = nullptr;
        std::string shows;
        if (auto* bind = ui.FindUI<QKBindRewardController>(); bind && bind->bindReward) {
            popup = bind;
            shows = "the bind reward " + std::to_string(bind->bindReward->id);
        } else if (auto* joined = ui.FindUI<QKNewJoinController>(); joined && joined->inviteReward) {
            popup = joined;
            shows = "the friend-joined reward " + std::to_string(joined->inviteReward->id);
            if (joined->contentLabel && joined->spinLabel)
                shows += " (\"" + joined->contentLabel->text + "\", " + joined->spinLabel->text + ")";
        }
        if (!popup)
            return false;
        if (_socialSeen.Get() != popup) {
            _socialSeen = popup;
            _socialSince = Time::time();
            _socialTapped = false;
            Log::Info(kTag, std::string("the ") + std::string(popup->node().name()) +
                                " popup shows " + shows);
            return true;
        }
        if (_socialTapped || Time::time() - _socialSince < kPopupLookSeconds)
            return true;
        _socialTapped = true;
        Log::Info(kTag, "the player taps collect on " + shows);
        if (!Input::Tap("UIRoot/PopupRoot/" + std::string(popup->node().name()) +
                        "/CollectButton"))
            Log::Error(kTag, "the collect button did not take the tap: " + Input::LastMiss());
        ++_rewardsCollected;
        return true;
    }
    // Taps a granted box popup whenever it waits for a tap.
    void OpenGrantedBoxes() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return;
        UIManager& ui = UIManager::Instance();
        std::string tap;
        if (auto* gift = ui.FindUI<QKGiftBoxGetRewardController>(); gift && gift->clickStatus == 3)
            tap = gift->node().name() + "/CollectButton";
        if (auto* box = ui.FindUI<QKBoxGetRewardController>();
            box && (box->_stage == 1 || box->_stage == 3))
            tap = box->node().name();
        if (tap.empty() || Time::time() - _lastBoxTap < kPopupLookSeconds)
            return;
        _lastBoxTap = Time::time();
        Log::Info(kTag, "the player taps " + tap);
        if (!Input::Tap("UIRoot/PopupRoot/" + tap))
            Log::Error(kTag, "the box popup did not take the tap: " + Input::LastMiss());
    }
    // The completed island: once the finish popup has loaded the next island the player taps
    // next; the map then sails to the new island and closes by itself; a random building of the
    // new island's reward is spun on its wheel.
    void PlayIslandCompletion() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return;
        UIManager& ui = UIManager::Instance();
        auto* map = ui.FindUI<QKMapController>();
        QKMapScrollView* view = map ? map->scrollView() : nullptr;
        if (view && view->centeringIdx >= 0 && _mapSeen.Get() != map) {
            _mapSeen = map;
            std::string cells;
            for (int index : view->CellIndexes())
                cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
            Log::Info(kTag, "the island map shows " + std::to_string(map->islandExtras.size()) +
                                " entries in cells " + cells + ", centred on entry " +
                                std::to_string(view->centeringIdx + 1));
        }
        if (auto* finish = ui.FindUI<QKIslandFinishController>();
            finish && finish->ButtonsShown() && _finishSeen.Get() != finish) {
            _finishSeen = finish;
            Log::Info(kTag, "the finish popup has loaded island " +
                                std::to_string(finish->islandId()) + "; the player taps next");
            if (!Input::Tap("UIRoot/PopupRoot/" + finish->node().name() +
                            "/subCanvas/buttonNode/NextButton"))
                Log::Error(kTag, "the next button did not take the tap: " + Input::LastMiss());
        }
        auto* wheel = ui.FindUI<IslandWheelController>();
        if (wheel && _wheelSeen.Get() != wheel && TouchAllowed() &&
            TapWhenReady("UIRoot/PopupRoot/" + wheel->node().name() +
                         "/rootNode/buttonNode/SpinButton")) {
            _wheelSeen = wheel;
            Log::Info(kTag, "the random-building wheel shows; the player taps spin");
        }
    }
    tolvaro::Handle<tolvaro::QKMapController> _mapSeen;
    tolvaro::Handle<tolvaro::QKIslandFinishController> _finishSeen;
    tolvaro::Handle<tolvaro::IslandWheelController> _wheelSeen;

    // The daily bonus the after-login checks open: collected, and its milestone box opened and
    // closed; true while it is open.
    bool CollectLoginDailyBonus() {
        using namespace tolvaro;
        auto* bonus = UIManager::Instance().FindUI<QKDailyBonusController>();
        if (!bonus)
            return false;
        if (auto* box = UIManager::Instance().FindUI<QKQKDailyBonusGiftBoxPopController>()) {
            const bool ready = box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen ||
                               box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitClose;
            if (ready && TapWhenReady(std::string("UIRoot/PopupRoot/") + box->node().name() +
                                      "/CollectButton"))
                Log::Info(kTag, "the player taps the daily bonus's milestone box");
        } else if (bonus->clickFlag && !_loginBonusTapped &&
                   TapWhenReady(std::string(kBonus) + "CollectButton")) {
            _loginBonusTapped = true;
            Log::Info(kTag, "the after-login daily bonus shows day " +
                                std::to_string(bonus->dayCount) + "; the player collects it");
        }
        return true;
    }
    static tolvaro::RewardClaimPopup* OpenRewardPopup() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        if (auto* p = ui.FindUI<QKSystemRewardController>())
            return p;
        if (auto* p = ui.FindUI<QKCompensateController>())
            return p;
        return ui.FindUI<QKWelcomeBackController>();
    }

    void NoteScene() {
        using namespace tolvaro;
        IScene* scene = ShownScene();
        if (!scene || scene->Type() == _scene)
            return;
        _scene = scene->Type();
        Log::Info(kTag, std::string("scene: ") + SceneTypeName(_scene) + "; " + Purse());
    }

    // In the attack scene: tap the target button of the first building that can be hit. In the
    // raid scene: tap the raid spots one after the other.
    void PlayTarget() {
        using namespace tolvaro;
        auto* scene = dynamic_cast<TargetSceneBase*>(ShownScene());
        if (!scene || !scene->Manager() || !scene->Manager()->Inited())
            return;
        if (TakeResult())
            return;
        if (!TouchAllowed() || _tapWait)
            return;
        if (auto* attack = dynamic_cast<AttackIslandManager*>(scene->Manager())) {
            if (attack->RequestState() != TargetIslandManagerBase::State::None ||
                !attack->ButtonsShown() || attack->Switching() || !attack->targetInfo() ||
                !attack->targetInfo()->target)
                return;
            if (!TakeRevenge(*attack))
                return;
            for (int32_t t = 0; t < 5; ++t) {
                IslandTargetButton* button = attack->AttackButton(t);
                if (!attack->AttackButtons()[static_cast<size_t>(t)] || !button)
                    continue;
                Log::Info(kTag, "the player taps the " + BuildingTypeName(t) + " of " +
                                    attack->targetInfo()->target->name);
                if (Input::TapCollider(button->node()))
                    _attacked = true;
                else
                    Log::Error(kTag, "the tap missed: " + Input::LastMiss());
                WaitForTheTap();
                return;
            }
        } else if (auto* raid = dynamic_cast<RaidIslandManager*>(scene->Manager())) {
            if (!raid->raidRewardResponded() || raid->isRaiding() || raid->ResultShown() ||
                raid->raidedCnt() >= raid->rewardCount())
                return;
            for (const auto& spot : raid->Spots()) {
                RaidController* controller = spot.controller.Get();
                if (spot.Raided || spot.Processing || !controller)
                    continue;
                Log::Info(kTag, "the player taps raid spot " + std::to_string(spot.Index) +
                                    " (dig " + std::to_string(raid->raidedCnt() + 1) + ")");
                if (Input::TapCollider(controller->node()))
                    _raided = true;
                else
                    Log::Error(kTag, "the tap missed: " + Input::LastMiss());
                WaitForTheTap();
                return;
            }
        }
    }

    // The result card: the player reads it once its coins have counted up and taps OK, which
    // leads back to the slot; true while a card shows.
    bool TakeResult() {
        using namespace tolvaro;
        auto* card = UIManager::HasInstance()
                         ? UIManager::Instance().FindUI<QKAttackRaidResultController>()
                         : nullptr;
        if (!card) {
            _cardSince = -1;
            return false;
        }
        if (_cardSince < 0)
            _cardSince = Time::time();
        if (card->Closing() || Time::time() - _cardSince < kReadCardSeconds)
            return true;
        Log::Info(kTag, "the result card: \"" + card->FirstText() + "\" / \"" + card->SecondText() +
                            "\"" + (card->ShareShown() ? ", share" : "") +
                            (card->BetBadgeShown() ? ", " + card->BetBadgeText() : "") +
                            "; the player taps OK");
        const std::string face = card->ShareShown() ? "ShareNode" : "NormalNode";
        if (Node* ok = card->node().Find(face + "/OkButton"); !ok || !Input::Tap(*ok)) {
            Log::Error(kTag, "the result card's OK did not take the tap: " + Input::LastMiss());
            card->OnResultOk();
        }
        return true;
    }


    // A tap lands in the next frame; the finger gives it (and a missed one) a moment.
    void WaitForTheTap() {
        _tapWait = true;
        tolvaro::Timer::Post(0.5, [this] { _tapWait = false; });
    }

    // A finger waits while the screen takes no touches (a scene switch, a loading island).
    static bool TouchAllowed() {
        using namespace tolvaro;
        if (!UIManager::HasInstance())
            return false;
        const InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return !mask || !mask->isForbidTouch();
    }

    // Before attacking, the player taps the panel's revenge button and picks the first player
    // who hit them; true once the attack screen shows that player's island.
    bool TakeRevenge(tolvaro::AttackIslandManager& attack) {
        using namespace tolvaro;
        if (_revengeTarget && attack.targetInfo()->target->_id == *_revengeTarget) {
            if (!_revengeShown) {
                _revengeShown = true;
                Log::Info(kTag,
                          "the attack screen shows " + attack.targetInfo()->target->name +
                              "'s island " + std::to_string(attack.GetIslandData().Id) +
                              ", buttons " +
                              IslandHelper::GetBuildingAttackStatusStr(&attack.GetIslandData()) +
                              "; the panel reads \"" +
                              (attack.attackPanel() ? attack.attackPanel()->NameText() : "") +
                              "\"");
            }
            return true;
        }
        if (!_revengeAsked) {
            _revengeAsked = true;
            Log::Info(kTag, "the player taps the revenge button");
            Node* button =
                attack.attackPanel() ? attack.attackPanel()->node().Find("Revenge") : nullptr;
            if (!button || !Input::Tap(*button))
                Log::Error(kTag, "the revenge button missed: " + Input::LastMiss());
            return false;
        }
        auto* popup = UIManager::HasInstance()
                          ? UIManager::Instance().FindUI<QKAttackChangeController>()
                          : nullptr;
        if (!popup || _revengeTarget)
            return false;
        for (const auto& row : popup->Items()) {
            if (!row || row->itemType != AttackChangeItemType::Revenge)
                continue;
            _revengeTarget = row->data._id;
            Log::Info(kTag, "the player takes revenge on " + row->data.name);
            if (Node* button = row->node().Find("Revenge"); !button || !Input::Tap(*button))
                Log::Error(kTag, "the revenge row missed: " + Input::LastMiss());
            return false;
        }
        return false;
    }

    // The friend's island the leaderboard's place asked for: the visit shows it from its bundle
    // with the visit panel, and the panel's close leads back to the player scene.
    void Visit() {
        using namespace tolvaro;
        IScene* shown = ShownScene();
        if (_visit == 1 && shown && shown->Type() == SceneType::Visit) {
            auto* visit = dynamic_cast<VisitIslandManager*>(
                static_cast<TargetSceneBase*>(shown)->Manager());
            VisitPanelController* panel = visit ? visit->visitPanel() : nullptr;
            if (!panel) {
                Log::Error(kTag, "the visit shows no island");
                _visit = 2;
                SceneManager::Instance().SwitchBack();
                return;
            }
            if (!_visitSince)
                _visitSince = Time::time();
            Node* close = panel->node().Find("CloseButton");
            if (Time::time() - *_visitSince < kReadCardSeconds || !close)
                return;
            _visit = 2;
            Log::Info(kTag, "the visit shows \"" + panel->nameText->text + "\" (island " +
                                std::to_string(visit->GetIslandData().Id) + ", buildings " +
                                IslandHelper::GetBuildingFixStatusStr(&visit->GetIslandData()) +
                                ", " + std::to_string(visit->SmokeCount()) + " smoking), coins " +
                                panel->coinText->text + "; the player closes it");
            if (!Input::Tap(*close)) {
                Log::Error(kTag, "the visit's close did not take the tap: " + Input::LastMiss());
                panel->Close();
            }
        } else if (_visit == 2 && shown && shown->Type() == SceneType::Player) {
            _visit = 3;
            _step = 5;
            Log::Info(kTag, "back from the visit");
        }
    }

    // On the new island the player opens the island map from the side menu, drags the list
    // down by one island (it snaps to the island above) and closes it; true once it is closed.
    bool MenuMapLooked() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        auto* map = ui.FindUI<QKMapController>();
        QKMapScrollView* view = map ? map->scrollView() : nullptr;
        switch (_menuMap) {
            case 0:
                if (TouchAllowed() && TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                    Log::Info(kTag, "the player opens the side menu for the island map");
                    _menuMap = 1;
                }
                return false;
            case 1:
                if (TapWhenReady(std::string(kMenu) + "Entries/MapButton")) {
                    Log::Info(kTag, "the player opens the island map");
                    _menuMap = 2;
                }
                return false;
            case 2: {
                if (!view || view->centeringIdx < 0 || !TouchAllowed())
                    return false;
                const Vector3 at = WorldPosition(view->node());
                const float pitch = view->cellHeight + view->cellSpacing;
                Log::Info(kTag, "the island map is centred on entry " +
                                    std::to_string(view->centeringIdx + 1) +
                                    "; the player drags it down by one island");
                if (!Input::DragAt({at.x, at.y}, {at.x, at.y - pitch}))
                    Log::Error(kTag, "the map took no drag: " + Input::LastMiss());
                _menuMap = 3;
                return false;
            }
            case 3: {
                if (!view || view->scrollingToCenter)
                    return false;
                std::string cells;
                for (int index : view->CellIndexes())
                    cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
                Log::Info(kTag, "the map snapped to entry " +
                                    std::to_string(view->centeringIdx + 1) + " (cells " + cells +
                                    "); the player closes it");
                if (!Input::Tap("UIRoot/PopupRoot/" + map->node().name() + "/CloseButton"))
                    Log::Error(kTag, "the close button took no tap: " + Input::LastMiss());
                _menuMap = 4;
                return false;
            }
            default:
                return map == nullptr;
        }
    }
    int _menuMap = 0;

    static std::string BuildingLevels(const tolvaro::IslandData& data) {
        std::string levels;
        for (const auto& b : data.Buildings)
            levels += std::to_string(b.Level);
        return levels;
    }

    // Builds the cheapest building the coins pay, one after the other, until the island is
    // complete and the player stands on the next one.
    void Build() {
        using namespace tolvaro;
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        PlayerIslandManager* island = scene ? scene->getPlayerIslandManager() : nullptr;
        if (!island) {
            Log::Error(kTag, "no island to build on");
            _step = 6;
            return;
        }
        if (_nextIsland && (!MenuMapLooked() || !_events.NewIslandChecksDone())) {
            // The new island's checks end with its achievement pack, which the player closes.
            _offers.Play();
            return;
        }
        if (_nextIsland && !_equipTrip.Done()) {
            _equipTrip.Tick();
            return;
        }
        if (_nextIsland) {
            _step = 6;
            Log::Info(kTag, "the player is on island " +
                                std::to_string(island->GetIslandData().Id) + " (" +
                                HProfileManager::Instance().profile->island->name +
                                ", building levels " + BuildingLevels(island->GetIslandData()) +
                                "), back on the slot; " + Purse());
            if (SlotManager* slot = SlotManager::Current())
                Log::Info(kTag, "the slot is set up for island " +
                                    std::to_string(HProfileManager::Instance().IslandId()) +
                                    " (set-up " + std::to_string(slot->showCount()) +
                                    "): bet button " +
                                    (slot->BetButtonShown() ? "shown" : "hidden") +
                                    ", opening at island " +
                                    std::to_string(ConfigManager::Instance().betOpenIsland()));
            return;
        }
        // A build's equipment chest is opened before the next building is tapped.
        if (island->IsBuildIng() || _islandCompleted ||
            EquipChestManager::Instance().IsProcessingGetEquip())
            return;
        // The price tags float over the island panel: the player goes there first.
        if (scene->ShownPanel() != PanelEnum::Island) {
            auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
            if (_toIsland || !hud || hud->bottomAnimFlag() ||
                !UIManager::Instance().canTouchPanel())
                return;
            _toIsland = true;
            Log::Info(kTag, "the player taps BuildButton to build on the island");
            if (!Input::Tap(std::string(kBar) + "BuildButton"))
                Log::Error(kTag, "the bottom bar did not take the tap: " + Input::LastMiss());
            return;
        }
        if (_builds > 0 && !_buildLogged) {
            _buildLogged = true;
            Log::Info(kTag, "build " + std::to_string(_builds) + " done; " + Purse());
            if (island->GetIslandData().Id != _buildIsland) {
                _islandCompleted = true;
                Log::Info(kTag, "island " + std::to_string(_buildIsland) + " is complete");
                return;
            }
        }
        if (_builds >= kMaxBuilds) {
            _step = 6;
            Log::Error(kTag, "the island was not completed after " + std::to_string(_builds) +
                                 " builds; " + Purse());
            return;
        }
        _buildIsland = island->GetIslandData().Id;
        int32_t best = -1;
        int64_t bestPrice = 0;
        for (int32_t t = 0; t < 5; ++t) {
            const int64_t price = island->GetCurrPrice(*island->GetIslandData().GetBuildingData(t));
            if (price > 0 && price <= HProfileManager::Instance().Coins() &&
                (best < 0 || price < bestPrice)) {
                best = t;
                bestPrice = price;
            }
        }
        if (best < 0) {
            Log::Info(kTag, "the coins pay no building; " + Purse());
            _step = 6;
            return;
        }
        ++_builds;
        _buildLogged = false;
        // The price tag over the building takes the tap.
        BuildingController* building = island->GetBuildingCtrl(best);
        IslandUpgradeItem* tag = building ? building->UpgradeItem() : nullptr;
        Log::Info(kTag, "the player taps the " + BuildingTypeName(best) + "'s price tag (" +
                            (tag ? tag->priceLabel->text : std::string("none")) + " coins)");
        if (!tag || !Input::Tap(tag->node())) {
            Log::Error(kTag, "the price tag did not take the tap: " + Input::LastMiss());
            island->OnFixOrShowShop(best);
        }
        if (!island->IsBuildIng())
            Log::Error(kTag, "the tap started no build");
    }

    // The island news, opened by the login's checks or from the side menu: the player reads
    // its rows and closes it after a moment; true while it is open.
    bool ReadNews() {
        using namespace tolvaro;
        auto* news = UIManager::Instance().FindUI<QKIslandMessageController>();
        if (!news) {
            _newsSeen.Reset();
            return false;
        }
        if (_newsSeen.Get() != news) {
            _newsSeen = news;
            _newsSince = Time::time();
            std::string rows;
            for (int i = 0; i < static_cast<int>(news->messages.size()); ++i)
                if (QKIslandMessageItem* row = news->Row(i))
                    rows += "; " + IslandMessageTranscript::Plain(row->nameText->text) + " " +
                            row->infoText->text + " (" + row->timeText->text + ")";
            Log::Info(kTag, "the island news lists " + std::to_string(news->messages.size()) +
                                " messages" + rows);
            return true;
        }
        if (Time::time() - _newsSince < kPopupLookSeconds || news->hideOnce)
            return true;
        Log::Info(kTag, "the player closes the island news");
        if (!Input::Tap("UIRoot/PopupRoot/" + news->node().name() + "/CloseButton")) {
            Log::Error(kTag, "the news's close did not take the tap: " + Input::LastMiss());
            news->Close();
        }
        return true;
    }

    // Back from the visit, once the pushed messages' banners have played: the island news
    // from the side menu, the pushed messages on top.
    enum NewsStep { kWaitBanners, kOpenMenuForNews, kTapNewsEntry, kReadNews, kNewsDone };
    static constexpr double kNewsWaitSeconds = 20;
    bool NewsDone() const { return _news == kNewsDone; }
    void PlayNews() {
        using namespace tolvaro;
        if (_newsStepSince == 0)
            _newsStepSince = Time::time();
        if (Time::time() - _newsStepSince > kNewsWaitSeconds) {
            Log::Error(kTag, "the island news got stuck at step " + std::to_string(_news) + ": " +
                                 Input::LastMiss());
            _news = kNewsDone;
            return;
        }
        auto next = [this](int step) {
            _news = step;
            _newsStepSince = Time::time();
        };
        switch (_news) {
            case kWaitBanners:
                if (_messages.Shown() >= 2 && IslandMessageManager::HasInstance() &&
                    IslandMessageManager::Instance().QueueLength() == 0 &&
                    !UIManager::Instance().ExistsUI<QKIslandMessageRealTimeController>()) {
                    Log::Info(kTag, "the island messages' banners have played; " + Purse());
                    next(kOpenMenuForNews);
                }
                break;
            case kOpenMenuForNews:
                if (TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                    Log::Info(kTag, "the player opens the side menu");
                    next(kTapNewsEntry);
                }
                break;
            case kTapNewsEntry:
                if (TapWhenReady(std::string(kMenu) + "Entries/IslandNewsButton")) {
                    Log::Info(kTag, "the player opens the island news");
                    next(kReadNews);
                }
                break;
            case kReadNews:
                if (ReadNews())
                    _newsRead = true;
                else if (_newsRead && !UIManager::Instance().ExistsUI<QKMenuController>())
                    next(kNewsDone);
                break;
            default:
                break;
        }
    }
    IslandMessageTranscript _messages;
    tolvaro::Handle<tolvaro::QKIslandMessageController> _newsSeen;
    double _newsSince = 0;
    int _news = kWaitBanners;
    double _newsStepSince = 0;
    bool _newsRead = false;

    // The daily rewards, through the HUD's side menu: the daily bonus is claimed, then the
    // daily wheel spun once for free, its coins collected, and the player goes back.
    enum DailyStep {
        kOpenMenuForBonus,
        kTapBonusEntry,
        kCollectBonus,
        kBonusPresented,
        kOpenMenuForWheel,
        kTapWheelEntry,
        kWheelShown,
        kWheelTurning,
        kWheelCollected,
        kWheelLeft,
        kDailyDone,
    };
    static constexpr double kDailyStepSeconds = 20;
    static constexpr const char* kMenu = "UIRoot/PopupRoot/QKMenuController000/";
    static constexpr const char* kBonus = "UIRoot/PopupRoot/QKDailyBonusController000/";
    static constexpr const char* kWheel = "UIRoot/SceneRoot/QKDailyWheelController000/";

    bool DailyDone() const { return _daily == kDailyDone; }
    void NextDaily(int step) {
        _daily = step;
        _dailySince = tolvaro::Time::time();
    }
    // Taps a node the player waits for; false until it took the tap.
    static bool TapWhenReady(const std::string& path) {
        tolvaro::Node* node = tolvaro::SceneLoader::FindNode(path);
        return node && node->activeInHierarchy() && tolvaro::Input::Tap(path);
    }
    void PlayDaily() {
        using namespace tolvaro;
        if (_dailySince == 0)
            _dailySince = Time::time();
        if (Time::time() - _dailySince > kDailyStepSeconds) {
            Log::Error(kTag, "the daily rewards got stuck at step " + std::to_string(_daily) +
                                 ": " + Input::LastMiss());
            NextDaily(kDailyDone);
            return;
        }
        auto* screen = UIManager::Instance().FindUI<QKDailyWheelController>();
        switch (_daily) {
            case kOpenMenuForBonus:
            case kOpenMenuForWheel:
                if (TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                    Log::Info(kTag, "the player opens the side menu");
                    NextDaily(_daily + 1);
                }
                break;
            case kTapBonusEntry:
                if (TapWhenReady(std::string(kMenu) + "Entries/DailyBonusButton")) {
                    Log::Info(kTag, "the player opens the daily bonus");
                    NextDaily(kCollectBonus);
                }
                break;
            case kCollectBonus:
                if (auto* bonus = UIManager::Instance().FindUI<QKDailyBonusController>();
                    bonus && bonus->clickFlag &&
                    TapWhenReady(std::string(kBonus) + "CollectButton")) {
                    Log::Info(kTag, "the daily bonus shows day " + std::to_string(bonus->dayCount) +
                                        "; the player collects it");
                    NextDaily(kBonusPresented);
                }
                break;
            case kBonusPresented:
                if (auto* box =
                        UIManager::Instance().FindUI<QKQKDailyBonusGiftBoxPopController>()) {
                    const bool opens =
                        box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitOpen;
                    if ((opens ||
                         box->clickStatus == QKQKDailyBonusGiftBoxPopController::WaitClose) &&
                        TapWhenReady(std::string("UIRoot/PopupRoot/") + box->node().name() +
                                     "/CollectButton"))
                        Log::Info(
                            kTag,
                            std::string("the player taps the milestone box: ") +
                                (opens ? "it opens, " + std::to_string(box->items.size()) + " items"
                                       : "it closes"));
                } else if (!UIManager::Instance().ExistsUI<QKDailyBonusController>()) {
                    Log::Info(kTag, "the daily bonus is claimed; " + Purse());
                    NextDaily(kOpenMenuForWheel);
                }
                break;
            case kTapWheelEntry:
                if (TapWhenReady(std::string(kMenu) + "Entries/DailyWheelButton")) {
                    Log::Info(kTag, "the player goes to the daily wheel");
                    NextDaily(kWheelShown);
                }
                break;
            case kWheelShown:
                if (screen && TapWhenReady(std::string(kWheel) + "FreeButton")) {
                    Log::Info(kTag, "the player spins the daily wheel for free");
                    NextDaily(kWheelTurning);
                }
                break;
            case kWheelTurning:
                if (screen && screen->ResultShown() &&
                    TapWhenReady(std::string(kWheel) + "CollectButton")) {
                    Log::Info(kTag, "the wheel stopped at " + std::to_string(screen->TotalAngle()) +
                                        " degrees for " + std::to_string(screen->RewardCoins()) +
                                        " coins; the player collects them");
                    NextDaily(kWheelCollected);
                }
                break;
            case kWheelCollected:
                if (screen && !screen->wheelAnimFlag && screen->canLeave &&
                    TapWhenReady(std::string(kWheel) + "BackButton")) {
                    Log::Info(kTag, std::string("the wheel now shows the ") +
                                        (screen->isGoldenTurntable ? "golden" : "common") +
                                        " wheel; the player goes back; " + Purse());
                    NextDaily(kWheelLeft);
                }
                break;
            case kWheelLeft:
                if (InPlayerScene())
                    NextDaily(kDailyDone);
                break;
            default:
                break;
        }
    }

    // Friends and gifts through the side menu: the friends screen with its requests, the gifts
    // screen (its quick button collects the spins gift and sends spins to every friend still due
    // one), the leaderboard panel (the friends board, then the country tab), then a tap on the
    // best friend's place visits that island.
    void Social() {
        using namespace tolvaro;
        UIManager& ui = UIManager::Instance();
        switch (_social) {
            case 0:
            case 3:
                if (TapWhenReady(std::string(kHud) + "Top/MenuButton")) {
                    Log::Info(kTag, "the player opens the side menu");
                    ++_social;
                }
                return;
            case 1:
                if (TapWhenReady(std::string(kMenu) + "Entries/FriendsButton")) {
                    Log::Info(kTag, "the player opens the friends screen");
                    ++_social;
                }
                return;
            case 4:
                if (TapWhenReady(std::string(kMenu) + "Entries/GiftsButton")) {
                    Log::Info(kTag, "the player opens the gifts screen");
                    ++_social;
                }
                return;
            case 2: {
                auto* screen = ui.FindUI<QKFriendController>();
                if (!screen || screen->friendsList.empty())
                    return;
                std::string text;
                for (const HPlayer& f : screen->friendsList)
                    text += " " + f.name + (f.socialType == FacebookManager::kSocialRequest
                                                ? " (asks to be friends)"
                                                : " (" + std::to_string(f.stars) + " stars)");
                Log::Info(kTag, "friends screen:" + text + "; red dot now " +
                                    std::to_string(FacebookManager::Instance().newFriendCount()));
                screen->onClose();
                _social = 3;
                return;
            }
            case 5: {
                auto* gifts = ui.FindUI<QKGiftsController>();
                if (!gifts || !gifts->isOpen)
                    return;
                Log::Info(kTag, "gifts screen: " +
                                    std::to_string(GiftsManager::Instance().GiftsCount()) +
                                    " gifts waiting; the player taps the quick button (" +
                                    (gifts->quickEnabled ? "green" : "grey") + ")");
                gifts->onQuickDone();
                _social = 6;
                return;
            }
            case 6: {
                auto* gifts = ui.FindUI<QKGiftsController>();
                if (gifts && gifts->netFlag)
                    return;
                Log::Info(kTag, "gifts collected and sent; " + Purse() + "; gifts waiting " +
                                    std::to_string(GiftsManager::Instance().GiftsCount()) +
                                    ", quick button " +
                                    (gifts && gifts->quickEnabled ? "green" : "grey"));
                if (gifts)
                    gifts->onClose();
                Log::Info(kTag, "the player taps RankButton on the bottom bar");
                if (!Input::Tap(std::string(kBar) + "RankButton")) {
                    Log::Error(kTag, "the bottom bar did not take the tap: " + Input::LastMiss());
                    _step = 5;  // on to building
                    return;
                }
                ++_social;
                return;
            }
            case 7:
            case 8: {
                auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
                auto* panel = scene ? dynamic_cast<RankPanelController*>(
                                          scene->Panel(static_cast<int>(PanelEnum::Rank)))
                                    : nullptr;
                const std::string kind = RankPanelController::Kinds()[_social == 7 ? 0 : 1];
                if (!panel || panel->isNetWorking || panel->PlaceCount(kind) == 0)
                    return;
                std::string text;
                for (size_t i = 0; i < panel->PlaceCount(kind); ++i) {
                    const RankInfo* place = panel->getRankInfo(kind, static_cast<int>(i));
                    text += " " + std::to_string(place->rank + 1) + "." +
                            (place->player ? place->player->name + " " +
                                                 std::to_string(place->player->stars)
                                           : std::string("(invite)"));
                }
                Log::Info(kTag, "leaderboard, " + kind + " tab:" + text);
                if (_social == 7) {
                    Log::Info(kTag, "the player taps the country tab");
                    panel->onTabCountry();
                } else {
                    // The best friend heads the friends board.
                    panel->refreshTabClick(RankPanelController::Kinds()[0]);
                }
                ++_social;
                return;
            }
            case 9: {
                auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
                auto* panel = scene ? dynamic_cast<RankPanelController*>(
                                          scene->Panel(static_cast<int>(PanelEnum::Rank)))
                                    : nullptr;
                ScrollList* list = panel ? panel->tableViews[0].Get() : nullptr;
                Node* first = list ? list->CellForRow(0) : nullptr;
                auto* cell = first ? first->GetComponent<QKLeaderboardCellController>() : nullptr;
                const RankInfo* place = panel ? panel->getRankInfo(RankPanelController::Kinds()[0], 0)
                                              : nullptr;
                if (!cell || !place || !place->player)
                    return;
                Log::Info(kTag, "the player taps " + place->player->name +
                                    "'s place to visit the island");
                cell->onClick();
                _social = kSocialDone;
                _visit = 1;
                return;
            }
            default:
                return;
        }
    }

    // Taps the island's bottom button, then the slot's, each once the panels have come to rest;
    // true once the slot panel shows again.
    bool VisitPanels() {
        using namespace tolvaro;
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        TopUIController* hud = Hud();
        if (_panelTrip == 3)
            return true;
        if (!scene || !hud || hud->bottomAnimFlag() || !UIManager::Instance().canTouchPanel())
            return false;
        const char* next = _panelTrip == 0 ? "BuildButton" : "SlotButton";
        if (_panelTrip > 0) {
            const PanelEnum wanted = _panelTrip == 1 ? PanelEnum::Island : PanelEnum::Slot;
            PanelInterface* panel = scene->Panel(static_cast<int>(wanted));
            auto* shown = dynamic_cast<Component*>(panel);
            if (scene->ShownPanel() != wanted || !shown)
                return false;
            Log::Info(kTag, std::string("the ") + PanelEnumName(wanted) + " panel has slid in (x " +
                                std::to_string(shown->node().transform().position.x) + ")");
            if (_panelTrip == 2) {
                _panelTrip = 3;
                Log::Info(kTag, "the player spins the slot");
                return true;
            }
        }
        Log::Info(kTag, std::string("the player taps ") + next + " on the bottom bar");
        if (!Input::Tap(std::string(kBar) + next)) {
            Log::Error(kTag,
                       std::string("the bottom bar did not take the tap: ") + Input::LastMiss());
            _panelTrip = 3;
            return true;
        }
        ++_panelTrip;
        return false;
    }

    // A completed set's reward popup: the player collects it once.
    void CollectSetReward() {
        using namespace tolvaro;
        auto* popup = UIManager::HasInstance()
                          ? UIManager::Instance().FindUI<QKCardPackCompletePopupController>()
                          : nullptr;
        if (!popup || popup->RequestUnderWay() || popup == _collected.Get())
            return;
        _collected = popup;
        const std::string spins =
            popup->rewardText ? popup->rewardText->text : std::string("no spin line");
        Log::Info(kTag, "set " + std::to_string(popup->_cardPackId) + " is complete: \"" + spins +
                            "\"; the player taps Collect; " + Purse());
        Node* collect = popup->node().Find("CollectButton");
        if (!collect || !Input::Tap(*collect))
            Log::Error(kTag, "the Collect button did not take the tap: " + Input::LastMiss());
    }

    // The collect event's section reward: tapped once the popup takes taps; once it is gone, the
    // purse, the bar and whether input is free again are logged.
    void CollectSectionReward() {
        using namespace tolvaro;
        auto* popup = UIManager::HasInstance()
                          ? UIManager::Instance().FindUI<CollectActivityRewardController>()
                          : nullptr;
        if (popup && popup->clickFlag && !popup->onceFlag && popup != _sectionReward.Get()) {
            _sectionReward = popup;
            _sectionRewardOpen = true;
            std::string items;
            for (const Item& item : popup->itemList)
                items += (items.empty() ? "" : ", ") + std::to_string(item.itemCount) + " of type " +
                         std::to_string(static_cast<int>(item.itemType));
            Log::Info(kTag, "the collect event's section reward shows " + items +
                                "; the player taps Collect; " + Purse());
            Node* collect = popup->node().Find("CollectButton");
            if (!collect || !Input::Tap(*collect))
                Log::Error(kTag, "the Collect button did not take the tap: " + Input::LastMiss());
            return;
        }
        if (popup || !_sectionRewardOpen)
            return;
        _sectionRewardOpen = false;
        SlotManager* slot = SlotManager::Current();
        HSlotActivityController* bar = slot ? slot->activityController() : nullptr;
        const auto& mask = UIManager::Instance().interactMask;
        Log::Info(kTag, "the section reward is collected; " + Purse() + "; the bar reads " +
                            (bar ? bar->activityProgressLabel->text : std::string("nothing")) +
                            "; input " +
                            (mask && mask->isForbidTouch() ? "still held" : "free"));
    }

    // The album from the bottom bar: the sets with their progress and new cards, the first set
    // opened and closed again, then back to the slot; true once the slot panel shows again.
    bool VisitAlbum() {
        using namespace tolvaro;
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        TopUIController* hud = Hud();
        if (_albumTrip == 5)
            return true;
        if (!scene || !hud || hud->bottomAnimFlag())
            return false;
        auto* album =
            dynamic_cast<CardPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Card)));
        auto* set = UIManager::Instance().FindUI<QKCardPopupController>();
        if (_albumTrip == 0 && UIManager::Instance().canTouchPanel()) {
            const CardEntrance* dot = CardEntrance::Find();
            Log::Info(kTag, "the album button shows " + std::to_string(dot ? dot->Shown() : 0) +
                                " new cards; the player taps CardButton on the bottom bar");
            _albumTrip = Input::Tap(std::string(kBar) + "CardButton") ? 1 : 5;
        } else if (_albumTrip == 1 && album && scene->ShownPanel() == PanelEnum::Card) {
            LogAlbum(*album);
            CardPackItem* first = FirstTile(*album);
            _albumTrip = first && Input::Tap(first->node()) ? 2 : 4;
        } else if (_albumTrip == 2 && set && set->_data && !_cardSent) {
            _cardSent = _trader.SendCard(*set);
        } else if (_albumTrip == 2 && set && set->_data) {
            std::string cards;
            for (const auto& item : set->items)
                if (const CardItem* card = item.Get())
                    cards += " " + std::to_string(card->getCardId()) + "x" +
                             std::to_string(card->getOwnCount()) +
                             (card->newObj && card->newObj->activeSelf() ? " (new)" : "");
            Log::Info(kTag, "the set popup shows " + set->_data->name + ":" + cards +
                                "; the player closes it");
            Node* close = set->node().Find("CloseButton");
            if (!close || !Input::Tap(*close))
                set->Close();
            _albumTrip = 3;
        } else if (_albumTrip == 3 && !set && album && !_cardsTraded) {
            _cardsTraded = _trader.Trade(*album);
        } else if (_albumTrip == 3 && !set) {
            Log::Info(kTag, "the set popup is gone; new cards left in set 1: " +
                                std::to_string(CardManager::Instance().getCardPackNew(1)));
            _albumTrip = 4;
        } else if (_albumTrip == 4 && UIManager::Instance().canTouchPanel()) {
            if (scene->ShownPanel() == PanelEnum::Slot) {
                Log::Info(kTag, "back on the slot panel; live textures " +
                                    std::to_string(Texture::LiveCount()) +
                                    " (the album's set pictures)");
                _albumTrip = 5;
                return true;
            }
            if (!_albumLeft) {
                _albumLeft = true;
                Log::Info(kTag, "the player taps SlotButton on the bottom bar");
                if (!Input::Tap(std::string(kBar) + "SlotButton"))
                    _albumTrip = 5;
            }
        }
        return _albumTrip == 5;
    }

    static tolvaro::CardPackItem* FirstTile(tolvaro::CardPanelController& album) {
        using namespace tolvaro;
        ScrollList* list = album.tableView.Get();
        Node* row = list ? list->CellForRow(0) : nullptr;
        auto* tiles = row ? row->GetComponent<QKCardPackItemList>() : nullptr;
        return tiles && !tiles->cardPackItems.empty() ? tiles->cardPackItems[0].Get() : nullptr;
    }

    static void LogAlbum(tolvaro::CardPanelController& album) {
        using namespace tolvaro;
        ScrollList* list = album.tableView.Get();
        std::string sets;
        for (int r = 0; list && r < list->count(); ++r) {
            Node* row = list->CellForRow(r);
            auto* tiles = row ? row->GetComponent<QKCardPackItemList>() : nullptr;
            for (size_t k = 0; tiles && k < tiles->cardPackItems.size(); ++k) {
                const CardPackItem* tile = tiles->cardPackItems[k].Get();
                if (!tile || !tile->node().activeSelf() || !tile->data())
                    continue;
                sets += "; " + tile->data()->name + " " +
                        (tile->unlocked() ? std::to_string(tile->OwnedCount()) + "/" +
                                                std::to_string(tile->TotalCount())
                                          : std::string("locked")) +
                        ", " + std::to_string(CardManager::Instance().getCardPackNew(
                                   tile->data()->id)) +
                        " new";
            }
        }
        Log::Info(kTag, "the album panel has slid in: " +
                            std::to_string(list ? list->count() : 0) + " rows" + sets +
                            "; the player opens the first set");
    }

    // One spin at a time: press when the slot is ready, log the outcome once it is ready again.
    void Spin() {
        using namespace tolvaro;
        SlotManager* slot = SlotManager::Current();
        HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
        if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled())
            return;
        if (_spinning) {
            _spinning = false;
            ++_spins;
            std::string result = "no result";
            if (const auto& r = layer->spinResult())
                result = "item type " + std::to_string(static_cast<int>(r->item.itemType)) + " x" +
                         std::to_string(r->item.itemCount) + " at bet " + std::to_string(r->bet) +
                         " (\"" + slot->ResultText() + "\")";
            HSlotActivityController* bar = slot->activityController();
            if (bar && bar->shown())
                result += "; the collect bar reads " + bar->activityProgressLabel->text;
            Log::Info(kTag, "spin " + std::to_string(_spins) + ": " + result + "; " + Purse());
        }
        if ((_spins >= kSpins && _attacked && _raided) || _spins >= kMaxSpins) {
            _step = 4;
            Log::Info(kTag, std::string("the player is done spinning") +
                                (_attacked ? ", attacked" : ", no attack came up") +
                                (_raided ? ", raided" : ", no raid came up"));
            return;
        }
        if (!layer->CanSpin()) {
            Log::Warning(kTag, "no spins left for the bet");
            _step = 4;
            return;
        }
        layer->Spin();
        _spinning = layer->getSlotState() == HSlotState::spinning;
    }

    bool _tapped = false;
    ScriptedShop _shop;
    ScriptedVideos _videos;
    ScriptedOffers _offers;
    ScriptedLackOfSpins _lackOfSpins;
    ScriptedEvents _events;
    int _step = 0;
    int _daily = kOpenMenuForBonus;
    double _dailySince = 0;
    int _panelTrip = 0;
    int _albumTrip = 0;
    tolvaro::Handle<tolvaro::QKCardPackCompletePopupController> _collected;
    bool _albumLeft = false;
    CardTrader _trader;
    ScriptedChests _chests;
    ScriptedEquipTrip _equipTrip;
    bool _cardSent = false;
    bool _cardsTraded = false;
    int _spins = 0;
    bool _spinning = false;
    tolvaro::Handle<tolvaro::CollectActivityRewardController> _sectionReward;
    bool _sectionRewardOpen = false;
    bool _attacked = false;
    bool _raided = false;
    bool _tapWait = false;  // a tap on an island object on its way
    int _builds = 0;
    bool _buildLogged = true;
    int32_t _buildIsland = 0;
    bool _islandCompleted = false;
    bool _revengeAsked = false;
    bool _revengeShown = false;
    std::optional<std::string> _revengeTarget;
    bool _nextIsland = false;
    int _social = 0;
    double _cardSince = -1;
    int _visit = 0;
    bool _toIsland = false;
    std::optional<double> _visitSince;
    tolvaro::SceneType _scene = tolvaro::SceneType::None;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvaro;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Log::Error(kTag,
                   "usage: tolvaro [--exit-after-seconds N] [--gate-host HOST] "
                   "[--gate-port PORT] [--devserver-state STATE_DIR]");
        return 2;
    }
    Log::Info(kTag, std::string("Tolvaro client starting, version ") + ClientVersionText());

    NetManager::Settings& net = NetManager::DefaultSettings();
    if (options.devserverState) {
        std::optional<int> port = PortFromState(*options.devserverState, "gatePort");
        std::optional<int> content = PortFromState(*options.devserverState, "contentPort");
        if (!port || !content)
            return 1;
        net.GATE_PORT = *port;
        // The local server publishes the content over plain HTTP on the loopback address.
        HttpConstants::SetContentOrigin("http://127.0.0.1:" + std::to_string(*content));
        Log::Info(kTag, "content " + HttpConstants::ResServerUrlBase());
    }
    if (options.gateHost)
        net.GATE_HOST = *options.gateHost;
    if (options.gatePort)
        net.GATE_PORT = *options.gatePort;
    Log::Info(kTag, "gate " + net.GATE_HOST + ":" + std::to_string(net.GATE_PORT));

    ClientServices::Install();
    ClientScenes::RegisterAll();
    // The platform's store sells the local server's coin products, offers and pet experience
    // packs in the player's currency.
    const std::pair<const char*, double> prices[] = {
        {"coins1", 1.09},     {"coins2", 5.49},    {"coins3", 10.99},   {"coins4", 21.99},
        {"firstcharge", 2.19}, {"supersale1", 5.49}, {"treasure1", 10.99}, {"achieve1", 10.99},
        {"spinrescue", 3.29}, {"boompetexp1", 2.19}, {"boompetexp2", 5.49}};
    for (const auto& [key, price] : prices) {
        char text[32];
        std::snprintf(text, sizeof text, "EUR %.2f", price);
        sdk::PurchaseService::Instance().SetListedProduct(
            {std::string("com.quillory.velmorastin.") + key, text, key, price});
    }
    // The ad networks fill every rewarded-video load.
    sdk::AdMediation::Instance().SetFillLoads(true);
    Engine& engine = Engine::Instance();
    ScriptedPlayer player;
    ScriptedMerges merges;
    EventTranscript events;
    ScopedConnection nextIsland =
        EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland,
                                             [&player](IEventParam*) { player.NextIslandShown(); });
    bool quitting = false;
    engine.AddHook(Engine::Phase::EndOfFrame, [&player, &merges, &events, &engine, &quitting] {
        player.Tick();
        merges.Tick();
        events.Tick();
        if (player.Done() && merges.Done() && !quitting) {
            quitting = true;
            Log::Info(kTag, "the scripted session is over; " + Purse());
            Timer::Post(1.0, [&engine] { engine.Quit(0); });
        }
    });
    SceneLoader::LoadScene(ClientScenes::kLoginScene);

    if (options.exitAfterSeconds > 0) {
        Timer::Post(options.exitAfterSeconds, [&engine, &player, &merges] {
            const bool ok = player.Done() && merges.Done();
            if (ok)
                Log::Info(kTag, "session over, exiting");
            else
                Log::Error(kTag,
                           "session over before the scripted play (player scene, pet room, spins, "
                           "attack, raid, a visit, merges, the next island) was done");
            engine.Quit(ok ? 0 : 1);
        });
    }
    int code = engine.Run();
    // Everything goes now, in the restart's order, while every service can still be reached.
    ServiceOwner::ReleaseAll();
    Log::Info(kTag, "Tolvaro client stopped");
    return code;
}
