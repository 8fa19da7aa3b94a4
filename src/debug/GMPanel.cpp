/*
 * Turns the panel's button clicks into debug commands for the game server or into actions on this
 * device. Init binds the template's buttons and widgets; Open then clears the result line,
 * subscribes to debug messages and gives the widgets their way back to the panel. Server commands
 * for the GM handler are built by common or comond, go out through Send and come back as a
 * QKS2CDebug to OnDebugResponse, which lets the matching widget react and writes the result line.
 * The network callbacks look the panel up again through UIManager instead of holding a pointer, so
 * an answer that finds no panel is dropped.
 */
#include "debug/GMPanel.h"

#include <charconv>

#include "core/DeviceHelper.h"
#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "data/DownloadManager.h"
#include "debug/BezierCurvePanel.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/LuckyBubbleActivity.h"
#include "island/IslandBundleFiles.h"
#include "model/IslandData.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/PeerCloseSimulation.h"
#include "net/messages/DebugMessages.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "sdk/PlatformApps.h"
#include "social/FacebookManager.h"
#include "social/QKSetAvatarController.h"
#include "social/SocialRewardManager.h"
#include "store/StoreManager.h"
#include "store/ads/AdManager.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GMPanel";
constexpr int kBulkChestPurchases = 100;
constexpr double kBulkTimeout = 30.0;

// Keeps empty pieces: "a,,b" gives three parts and an empty text gives one empty part, so the size
// is the number of separators plus one.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Accepts the text only if the whole of it is one number: from_chars stops at the first foreign
// character, and the test of ptr against end refuses what is left. "12" and "-5" pass, while
// "12s", " 12", "+12", an empty text and a value beyond 64 bits give none.
std::optional<int64_t> Seconds(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Asks for the panel at the moment of the call, because an answer can come in after the panel that
// sent the request has closed. Callers must expect null.
GMPanel* OpenPanel() {
    return UIManager::HasInstance() ? UIManager::Instance().FindUI<GMPanel>() : nullptr;
}

void Restart() {
    DeviceHelper::Instance().RestartApplication();
}

IslandData DownloadIsland(const std::array<int32_t, 5>& levels) {
    IslandData island;
    island.Id = GMPanel::kDownloadIslandId;
    island.Name = GMPanel::kDownloadIslandName;
    // The index doubles as the building type, so levels[0] belongs to the type with value 0.
    // `levels` holds five entries, which kBuildingCount must not exceed.
    for (size_t type = 0; type < IslandData::kBuildingCount; ++type)
        island.Buildings[type] =
            BuildingData::ConvertFrom(static_cast<BuildingType>(type), levels[type]);
    return island;
}

// The widget of the template's node at `path`, with its controls connected.
template <class W>
Handle<W> MakeWidget(NodeBinder& bind, std::string_view path) {
    Node* at = bind.Find(path);
    // A template without this node gives an empty handle instead of a failure; Open and
    // OnDebugResponse test for that before they use a widget.
    if (!at)
        return {};
    W& widget = at->AddComponent<W>();
    widget.Bind();
    return Handle<W>(&widget);
}

// One round of the download test: its end and progress go to the log under its number.
void CheckDownloadIsland(int round, const IslandData& island, bool whole, bool isAttack) {
    // Both callbacks capture the name by value, since they may run after this function has
    // returned.
    const std::string name = "download " + std::to_string(round);
    DownloadManager::Instance().checkTargetIslandRes(
        island.Id, island.Name,
        whole ? DownloadManager::IslandPart::Whole : DownloadManager::IslandPart::Files,
        IslandBundleFiles(island.Name, island, isAttack),
        [name](DownloadResult result, const std::string& error) {
            Log::Info(kTag,
                      name + " finish" + (result == DownloadResult::Succeed ? "" : ": " + error));
        },
        [name](float progress) {
            // The progress is treated as a fraction, so 0.5 is logged as 50.000000.
            Log::Info(kTag, name + " progress : " + std::to_string(progress * 100.0f));
        },
        DownloadManager::Retry::Notice);
}

}  // namespace

GMPanel* GMPanel::ShowDebugPanel() {
    // The path is set before the open, so that it is in place when the panel is made.
    UIPathHelper::setUIPath(ClassName, "GM/GMPanel");
    return UIManager::Instance().OpenPanel<GMPanel>();
}

void GMPanel::Send(const QKC2S& request) {
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "Send(): no connection for " + request.Route());
        return;
    }
    // The answer callback captures nothing and finds the panel itself, which lets Send be static.
    // A reply of another type casts to null and is dropped. There is no timeout handler, so a
    // command left unanswered does not change the result line.
    NetManager::Instance().Request(
        request, "QKS2CDebug",
        [](const NetManager::S2CPtr& reply) {
            auto debug = std::dynamic_pointer_cast<QKS2CDebug>(reply);
            if (GMPanel* panel = OpenPanel(); panel && debug)
                panel->OnDebugResponse(*debug);
        },
        nullptr, kTimeout);
}

void GMPanel::Init(const Args& args) {
    // The base goes first, because both bind steps work on its node and loader.
    UIPanelBase::Init(args);
    bindButtons();
    bindWidgets();
}

void GMPanel::bindWidgets() {
    NodeBinder bind(node(), loader().PrefabName);
    // These handles have to be filled before Open, which connects the widgets to the panel through
    // them.
    debugItemNum = MakeWidget<GMDebugItemNum>(bind, "DebugItemNum");
    debugSpinResult = MakeWidget<GMDebugSpinResult>(bind, "DebugSpinResult");
    debugBeAttack = MakeWidget<GMDebugBeAttack>(bind, "DebugBeAttack");
    debugSetServer = MakeWidget<GMDebugSetServer>(bind, "DebugSetServer");
}

void GMPanel::bindButtons() {
    using Action = void (GMPanel::*)();
    // Each key is the name of a template node under "Buttons/", so a new command needs an entry
    // here and a button node of the same name. The table holds member pointers and no object,
    // which is why one static copy serves whichever panel is being bound.
    static const std::map<std::string, Action> kButtons = {
        {"onAddPet", &GMPanel::onAddPet},
        {"onDeletePet", &GMPanel::onDeletePet},
        {"onSetPetFood", &GMPanel::onSetPetFood},
        {"onSetPetExp", &GMPanel::onSetPetExp},
        {"onSetPetFreeFoodCD", &GMPanel::onSetPetFreeFoodCD},
        {"onClearPetData", &GMPanel::onClearPetData},
        {"onClearDailyWheel", &GMPanel::onClearDailyWheel},
        {"onClearDailyBonus", &GMPanel::onClearDailyBonus},
        {"onDailyBonusNextDay", &GMPanel::onDailyBonusNextDay},
        {"onClearCardSendCount", &GMPanel::onClearCardSendCount},
        {"onClearActivity", &GMPanel::onClearActivity},
        {"onSetActivity", &GMPanel::onSetActivity},
        {"onSetSpecialOffer", &GMPanel::onSetSpecialOffer},
        {"onSetBattlePassCount", &GMPanel::onSetBattlePassCount},
        {"OnGMCode", &GMPanel::OnGMCode},
        {"OnClearArchive", &GMPanel::OnClearArchive},
        {"OnClearGifts", &GMPanel::OnClearGifts},
        {"OnSendGifts", &GMPanel::OnSendGifts},
        {"OnSetName", &GMPanel::OnSetName},
        {"onSetUDID", &GMPanel::onSetUDID},
        {"onAddFriend", &GMPanel::onAddFriend},
        {"onInviteLink", &GMPanel::onInviteLink},
        {"onFangePageLink", &GMPanel::onFangePageLink},
        {"OnNativeShare", &GMPanel::OnNativeShare},
        {"onChangeToGuest", &GMPanel::onChangeToGuest},
        {"onReconnect", &GMPanel::onReconnect},
        {"OnRestart", &GMPanel::OnRestart},
        {"OnFinishAllGuide", &GMPanel::OnFinishAllGuide},
        {"onClickClearCouponApplied", &GMPanel::onClickClearCouponApplied},
        {"onShowAdDebugView", &GMPanel::onShowAdDebugView},
        {"onShowLuckyBubble", &GMPanel::onShowLuckyBubble},
        {"testMultipleDownload", &GMPanel::testMultipleDownload},
        {"testBuyCardPack", &GMPanel::testBuyCardPack},
        {"onClickBezier", &GMPanel::onClickBezier},
        {"OnClose", &GMPanel::OnClose},
        {"onTest", &GMPanel::onTest},
        {"onHideDebug", &GMPanel::onHideDebug},
    };
    NodeBinder bind(node(), loader().PrefabName);
    for (const auto& entry : kButtons)
        BindClick(bind.Get<Button>("Buttons/" + entry.first), this, entry.second);
}

void GMPanel::Open(const Args& args) {
    UIPanelBase::Open(args);
    // Removes the result of an earlier command, so that what the line shows next belongs to this
    // opening.
    clearResult();
    // Messages received through this registration take the same way as the replies in Send: cast,
    // look up the panel, then OnDebugResponse. Without a NetManager the panel still opens and its
    // local commands still work.
    if (NetManager::HasInstance())
        _debugPush =
            NetManager::Instance().RegisterS2C("QKS2CDebug", [](const NetManager::S2CPtr& p) {
                auto debug = std::dynamic_pointer_cast<QKS2CDebug>(p);
                if (GMPanel* panel = OpenPanel(); panel && debug)
                    panel->OnDebugResponse(*debug);
            });
    // The widgets and their callbacks share a handle rather than a raw pointer. It is resolved at
    // each use, and the clearing callback does nothing when it yields null.
    const Handle<GMPanel> self(this);
    for (GMDebugBase* widget : std::initializer_list<GMDebugBase*>{
             debugItemNum.Get(), debugSpinResult.Get(), debugBeAttack.Get()}) {
        if (!widget)
            continue;
        widget->gmController = self;
        widget->OnDebugAction = [self] {
            if (GMPanel* panel = self.Get())
                panel->clearResult();
        };
    }
    // This widget gets no clearing callback and has no route in OnDebugResponse, because its
    // choice is stored on the device and not answered by the server. The base OnDebug tolerates
    // the unset callback.
    if (GMDebugSetServer* widget = debugSetServer.Get())
        widget->gmController = self;
}

// A missing node or component reads the same as an empty field, so callers have only the empty
// text to handle.
std::string GMPanel::input() const {
    Node* n = node().Find("InputField");
    auto* field = n ? n->GetComponent<InputField>() : nullptr;
    return field ? field->text() : std::string();
}

void GMPanel::setInput(const std::string& text) {
    if (Node* n = node().Find("InputField"))
        if (auto* field = n->GetComponent<InputField>())
            field->SetText(text);
}

std::string GMPanel::resultText() const {
    Node* n = node().Find("TipText");
    auto* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

void GMPanel::clearResult() {
    if (Node* n = node().Find("TipText"))
        if (auto* t = n->GetComponent<Text>())
            t->text.clear();
}

void GMPanel::showResult(bool success) {
    showText(success ? kSucceeded : kFailed);
}

void GMPanel::showText(const std::string& text) {
    if (Node* n = node().Find("TipText"))
        if (auto* t = n->GetComponent<Text>())
            t->text = text;
}

// The route in the answer picks the widget. An answer with no route, or with one that has no
// widget such as "gm.gmHandler.debugSendGifts", skips that step but still shows its result. The
// result line is written after the widget has reacted, so it has the last word there.
void GMPanel::OnDebugResponse(const QKS2CDebug& response) {
    const std::string route = response.route.value_or(std::string());
    GMDebugBase* widget = nullptr;
    if (route == "gm.gmHandler.debugItemNum")
        widget = debugItemNum.Get();
    else if (route == "gm.gmHandler.debugSpinResult")
        widget = debugSpinResult.Get();
    else if (route == "gm.gmHandler.debugBeAttack")
        widget = debugBeAttack.Get();
    if (widget)
        widget->OnDebugResponse(response);
    showResult(response.Succeed());
}

// Parameters left out go to the server as empty strings. Most commands put their arguments into
// the command text itself; setActivityConfig is the one that uses the separate parameters.
void GMPanel::common(const std::string& command, const std::string& p1, const std::string& p2,
                     const std::string& p3) {
    QKC2SDebugCommon request;
    request.command = command;
    request.params1 = p1;
    request.params2 = p2;
    request.params3 = p3;
    Send(request);
}

// The prefix must bring its own trailing space: "pet add " with the input "3" sends "pet add 3".
// An empty input sends nothing, so a command never goes out without its argument.
void GMPanel::commonWithInput(const std::string& prefix) {
    const std::string text = input();
    if (text.empty())
        return;
    common(prefix + text);
}

// Carries a call for another GM route inside one request type: the target goes into debugRoute and
// its arguments into obj. The answer takes the usual way through Send.
void GMPanel::comond(const std::string& route, boost::json::object body) {
    QKC2SDebugComond request;
    request.debugRoute = route;
    request.obj = std::move(body);
    Send(request);
}

// The clock comes in as an argument, so the result depends on nothing but the input. With nowMs
// 1000000, "x,60,3600" gives the window from 1060000 to 4600000 under the name "x". `error` may be
// null and is left untouched on success.
std::optional<GMPanel::TimeWindow> GMPanel::ParseTimeWindow(const std::string& text, int64_t nowMs,
                                                            std::string* error) {
    if (text.empty()) {
        if (error)
            *error = "need input params";
        return std::nullopt;
    }
    const std::vector<std::string> parts = Split(text, ',');
    // The size test protects the indexing. With any other number of parts both values stay empty,
    // and the one check below reports this just like a part that is not a number.
    const std::optional<int64_t> b = parts.size() == 3 ? Seconds(parts[1]) : std::nullopt;
    const std::optional<int64_t> c = parts.size() == 3 ? Seconds(parts[2]) : std::nullopt;
    if (!b || !c) {
        if (error)
            *error = "params is invalid";
        return std::nullopt;
    }
    // Seconds times 1000 in 64 bits: any offset a tester types stays exact.
    return TimeWindow{parts[0], nowMs + *b * int64_t{1000}, nowMs + *c * int64_t{1000}};
}

void GMPanel::timeCommand(bool specialOffer) {
    std::string error;
    const std::optional<TimeWindow> window =
        ParseTimeWindow(input(), TimeUtil::getTimeStamp(), &error);
    if (!window) {
        showText(error);
        return;
    }
    // The two commands take the window differently: setActivityConfig gets it as three parameters,
    // setSuperSale as words in one command line with the island id in between, for example
    // "setSuperSale x 3 1060000 4600000".
    if (!specialOffer) {
        common("setActivityConfig", window->a, std::to_string(window->startMs),
               std::to_string(window->endMs));
        return;
    }
    // Without a profile the island id sent is 0.
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    common("setSuperSale " + window->a + " " + std::to_string(island) + " " +
           std::to_string(window->startMs) + " " + std::to_string(window->endMs));
}

void GMPanel::onSetActivity() {
    timeCommand(false);
}

void GMPanel::onSetSpecialOffer() {
    timeCommand(true);
}

void GMPanel::onSetBattlePassCount() {
    const std::string text = input();
    if (text.empty()) {
        Log::Error(kTag, "input field is empty!");
        return;
    }
    const std::optional<int64_t> n = Seconds(text);
    if (!n) {
        Log::Error(kTag, "the badge count is not a number: " + text);
        return;
    }
    // Sends the parsed number and not the typed text, so "007" goes out as "debugPass setBadge 7".
    common("debugPass setBadge " + std::to_string(*n));
}

void GMPanel::OnGMCode() {
    const std::string text = input();
    if (text.empty())
        return;
    // The lower-cased copy serves only to recognise the four device words, so "IDFA" and "idfa"
    // are the same. Any other input goes to the server exactly as typed, with its case kept.
    const std::string word = text::AsciiLower(text);
    DeviceHelper* device = DeviceHelper::HasInstance() ? &DeviceHelper::Instance() : nullptr;
    if (word == "idfa") {
        Log::Info(kTag, "IDFA=" + (device ? device->GetIDFA() : std::string()));
    } else if (word == "idfv") {
        Log::Info(kTag, "IDFV=" + (device ? device->GetIDFV() : std::string()));
    } else if (word == "gaid") {
        // Unlike the other three words, this one logs nothing here.
        if (device)
            device->GetGAID(nullptr);
    } else if (word == "androidid") {
        Log::Info(kTag, "AndroidId=" + (device ? device->GetAndroidID() : std::string()));
    } else {
        common(text);
    }
}

// An empty input means the player's own archive. With a typed id the local storage stays as it is,
// and the request concerns that player alone.
void GMPanel::OnClearArchive() {
    std::string id = input();
    if (id.empty()) {
        // The own archive goes, and with it everything this device kept.
        LocalStorage::DeleteAll();
        id = HProfileManager::HasInstance() ? HProfileManager::Instance().UserId() : std::string();
    }
    // This route takes a list of players, so even a single id is wrapped in an array.
    comond("gm.gmHandler.debugClearArchives", {{"playerIds", boost::json::array{id}}});
}

void GMPanel::OnClearGifts() {
    std::string id = input();
    // Falls back to the own player as OnClearArchive does, but without touching the local storage.
    if (id.empty())
        id = HProfileManager::HasInstance() ? HProfileManager::Instance().UserId() : std::string();
    comond("gm.gmHandler.debugClearGifts", {{"playerId", id}});
}

void GMPanel::OnSendGifts() {
    const std::string id = input();
    // Here an empty input is refused instead of standing for the own player.
    if (id.empty()) {
        Log::Error(kTag, "input field is empty!");
        return;
    }
    boost::json::array gifts;
    // Each item becomes a gift of its own with a one-element item list, so the request holds two
    // gifts: one of 1 spin and one of 10000 coins.
    for (const Item& item : {Item(ItemType::Spins, 1), Item(ItemType::Coin, 10000)})
        gifts.push_back(boost::json::object{{"items", boost::json::array{item.ToJson()}}});
    comond("gm.gmHandler.debugSendGifts", {{"playerId", id}, {"gifts", gifts}});
}

void GMPanel::OnSetName() {
    QKSetAvatarController::createAndPopup();
}

void GMPanel::onSetUDID() {
    const std::string id = input();
    if (id.empty())
        return;
    // Read at the next start, which logs in with it.
    LocalStorage::SetString(LocalStorage::Key::DeviceID, id);
    Log::Info(kTag, "onSetUDID(): the next start logs in as " + DeviceHelper::ShortIdForLog(id));
}

// Drops what stands before the link but keeps all that follows it. If the link starts at index 6
// of the input, the result is the input from index 6 to its end, including any words typed after
// the link.
std::string GMPanel::linkInInput(const std::string& path) const {
    const std::string text = input();
    const size_t at = text.find(SocialRewardManager::DefaultSettings().kDomainUriPrefix + path);
    return at == std::string::npos ? std::string() : text.substr(at);
}

void GMPanel::onAddFriend() {
    const std::string inviter = input();
    if (inviter.empty())
        return;
    SocialRewardManager::Instance().ResolveInvite(inviter, true);
}

void GMPanel::onInviteLink() {
    // An empty field is passed over silently, while text without a matching link is logged as an
    // error.
    if (input().empty())
        return;
    const std::string link = linkInInput("/invite?");
    if (link.empty()) {
        Log::Error(kTag, "onInviteLink(): the input holds no invite link");
        return;
    }
    SocialRewardManager::Instance().debugInviteLink(link);
}

void GMPanel::onFangePageLink() {
    if (input().empty())
        return;
    const std::string link = linkInInput("/fanpage?");
    if (link.empty()) {
        Log::Error(kTag, "onFangePageLink(): the input holds no fan-page link");
        return;
    }
    SocialRewardManager::Instance().debugFanpageLink(link);
}

void GMPanel::OnNativeShare() {
    SocialRewardManager::Instance().GetInviteLink(
        [](bool success, const std::string& url) {
            // Sharing has to wait for this callback, which delivers the link. On failure nothing
            // is shared and only the log tells.
            if (!success) {
                Log::Error(kTag, "OnNativeShare(): no short invite link to share");
                return;
            }
            Log::Info(kTag, "Test Share: isShort=true, url=" + url);
            sdk::PlatformApps::Instance().ShareText(url);
        },
        true);
}

// The stored token and id are deleted before the logout, and the restart waits for the logout's
// callback, so the next start finds neither value. The callback's text is ignored: the restart
// follows whatever it says.
void GMPanel::onChangeToGuest() {
    LocalStorage::DeleteKey(LocalStorage::Key::fbToken);
    LocalStorage::DeleteKey(LocalStorage::Key::fbId);
    FacebookManager::Instance().Logout([](const std::string&) { Restart(); });
}

void GMPanel::onReconnect() {
    NetConnection* connector =
        NetManager::HasInstance() ? NetManager::Instance().Connector() : nullptr;
    // A dynamic_cast of null gives null, so a missing NetManager, a missing connector and a
    // connection that is no PeerCloseSimulation all end in the one error branch below.
    auto* closing = dynamic_cast<PeerCloseSimulation*>(connector);
    if (!closing) {
        Log::Error(kTag, "onReconnect(): no connection to the connector server to close");
        return;
    }
    closing->TestDisconnectByPeer();
}

void GMPanel::OnRestart() {
    Restart();
}

void GMPanel::OnFinishAllGuide() {
    for (GuideStep step : AllGuideSteps())
        GuideUtil::SetGuideFinished(step);
    // The refresh comes after all steps are marked, so the HUD does not see a half-finished guide.
    // Without a HUD the marks are still set.
    if (Hud* hud = Hud::Current())
        hud->RefreshGuide();
}

void GMPanel::onClickClearCouponApplied() {
    LocalStorage::SetInt(LocalStorage::Key::CouponAppliedId, 0, LocalStorage::Scope::Player);
}

void GMPanel::onShowAdDebugView() {
    AdManager::Instance().showAdDebugView();
}

void GMPanel::onShowLuckyBubble() {
    // On failure the panel stays open, because the message appears on its own result line; it
    // closes only once there are bubbles to look at.
    if (!LuckyBubbleActivity::showDebugBubbles()) {
        showText("no lucky bubble avaliable");
        return;
    }
    OnClose();
}

void GMPanel::testBuyCardPack() {
    // The third chest product is the one bought, so fewer than three products end the test before
    // the index is used.
    if (!StoreManager::HasInstance() || StoreManager::Instance().getChestProducts().size() < 3 ||
        !NetManager::HasInstance())
        return;
    // Copied once before the loop, so each of the hundred requests names the same product.
    const std::string id = StoreManager::Instance().getChestProducts()[2].id;
    for (int i = 0; i < kBulkChestPurchases; ++i) {
        QKC2SBuyChest request;
        request.chestProductId = id;
        // The requests go out back to back without waiting for answers, and the empty handlers
        // ignore both replies and timeouts.
        NetManager::Instance().Request(
            request, "QKS2CBuyChest", [](const NetManager::S2CPtr&) {},
            [](NetManager::TimeoutReason) {}, kBulkTimeout);
    }
}

void GMPanel::testMultipleDownload() {
    CheckDownloadIsland(1, DownloadIsland(kFirstDownloadLevels), true, true);
    // The second round starts one second later whether or not the first has finished, so the two
    // can overlap. It asks for the listed files only and without the attack set, and its levels
    // are reversed: type 0 goes from level 1 to 5, while type 2 stays at 3.
    _secondDownload = Timer::Delay(kSecondDownloadDelay, [] {
        CheckDownloadIsland(2, DownloadIsland(kSecondDownloadLevels), false, false);
    });
}

void GMPanel::onClickBezier() {
    BezierCurvePanel::showBezierCurvePanel();
    OnClose();
}

void GMPanel::OnClose() {
    Close();
}

void GMPanel::onHideDebug() {
    if (UIManager::HasInstance())
        UIManager::Instance().hideDebug();
}

}  // namespace tolvaro
