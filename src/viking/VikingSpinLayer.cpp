/*
 * Runs one slot spin from the bet to the next ready state. StartSpin takes the bet and sends the
 * request; a reply, an error or a timeout all lead into HandleSpinResult, which fixes where the
 * reels stop. ShowSpinResult then pays by item type and hands over to the scene's wheel or
 * progress animation. The VikingSlotAnimEnd event brings control back to FinishSettle, which
 * reopens the slot and may schedule the next automatic spin. slotState, spinResultReceived,
 * _netState and the quest sequence number together keep late or repeated answers from being
 * applied twice.
 */
#include "viking/VikingSpinLayer.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "model/Item.h"
#include "net/NetErrorCode.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/QuestVoyageMessages.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "viking/QKStoreVikingController.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingSpinButton.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingSpinLayer";
// One of these on the payline is enough to play its sound and to hold back the payment until the
// symbol animation is over.
constexpr int32_t kPirate = 2101;
// Counts only when it fills the payline; see PaylineAll.
constexpr int32_t kWheel = 2100;

void PlaySound(const std::string& name) {
    AudioManager::Instance().playSound(name);
}

}  // namespace

// ---- set-up ----

void VikingSpinLayer::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, kTag);
    // Only an explicit 0 selects the classic slot; a missing field or any other number gives the
    // video slot.
    slotType = r.Int32("slotType", 1) == 0 ? SlotType::ClassicSlots : SlotType::VideoSlots;
    reelWidth = static_cast<float>(r.Double("reelWidth", reelWidth));
    areaWidth = static_cast<float>(r.Double("areaWidth", areaWidth));
    curveTypeOfLastCol = r.Int32("curveTypeOfLastCol", -1);
    // The strips are kept as JSON text and reach the reels in Start(), where an empty string
    // leaves the reels' own configuration in place.
    if (const auto* reels = fields.if_contains("questReels"))
        questReels = json::Serialize(*reels);
    if (const auto* reels = fields.if_contains("classicReels"))
        classicReels = json::Serialize(*reels);
    if (const json::array* symbols = r.Array("symbols"))
        for (const json::value& v : *symbols) {
            json::Reader s(v, "VikingSpinLayer.symbols");
            symbolList.push_back(HSlotSymbol{s.Int32("symbolId"), s.String("symbolName"),
                                             s.String("symbolPath"), s.String("symbolBlurPath")});
        }
}

void VikingSpinLayer::Awake() {
    // Reuses a SlotReels already on the node and adds one otherwise, so Start() can use _reels
    // without a null test.
    _reels = GetComponent<SlotReels>();
    if (!_reels)
        _reels = &node().AddComponent<SlotReels>();
}

void VikingSpinLayer::SetSpinButton(VikingSpinButton* button) {
    BindSpinButton(button);
}

VikingSpinButton* VikingSpinLayer::spinButton() const {
    // The cast is unchecked: it holds as long as the button was bound through SetSpinButton, which
    // accepts only this type.
    return static_cast<VikingSpinButton*>(_spinButton.Get());
}

void VikingSpinLayer::init(int32_t id, VikingSceneController* sceneController) {
    activityId = id;
    controller = sceneController;
}

void VikingSpinLayer::Start() {
    _started = true;
    rowHeight = slotType == SlotType::VideoSlots ? 1.3f : 0.8f;
    // The kind of slot, its strips and the pay line are all handed over before init() is called on
    // the reels.
    _reels->SlotsQuest = slotType == SlotType::VideoSlots;
    _reels->SlotsClassic = slotType == SlotType::ClassicSlots;
    if (_reels->SlotsQuest && !questReels.empty())
        _reels->m_reelsQuestConfig = questReels;
    if (_reels->SlotsClassic && !classicReels.empty())
        _reels->m_reelsClassicConfig = classicReels;
    _reels->SetPayLine(payLine);
    if (!_reels->init() || _reels->ReelCount() < kReelCount)
        Log::Error(kTag, "Start(): the slot has no usable strips of three reels");
    _connections += EventManager::Instance().AddListener(EventManager::Keys::VikingSlotAnimEnd,
                                                         this, &VikingSpinLayer::OnSlotAnimEnd);
    PrepareReels();
    BuildView();
}

void VikingSpinLayer::OnDestroy() {
    // Both timers and the event listener lead back into this layer, so they are dropped together
    // with it.
    _settleTimer.Cancel();
    _animTimer.Cancel();
    _connections.Clear();
}

VikingQuestActivity* VikingSpinLayer::activity() const {
    return VikingQuestActivity::getVikingQuestActivity(activityId);
}

// ---- the spin cycle ----

bool VikingSpinLayer::CanSpin() const {
    VikingQuestActivity* event = activity();
    // A balance equal to the bet is enough; without an activity no spin is possible.
    return event && HProfileManager::Instance().Coins() >= event->getCurrentBet();
}

void VikingSpinLayer::StartSpin() {
    // Ignores presses while a spin is running or settling, and before Start() has prepared the
    // reels.
    if (slotState != HSlotState::ready || !_started)
        return;
    VikingQuestActivity* event = activity();
    if (!event || !event->getActivityData()) {
        Log::Error(kTag, "StartSpin(): no viking quest with a record to spin for");
        StopAutoSpin();
        return;
    }
    if (!CanSpin()) {
        StopAutoSpin();
        OpenStore();
        return;
    }
    StartReelSound(0);
    // The bet is taken before the server answers; handleErrorSpinResult gives it back when the
    // spin ends without an outcome.
    HProfileManager::Instance().CostCoins(event->getCurrentBet(), "quest_spin");
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowQuestSpinResult);
    ResetReelsForRound();
    // Clears what the last spin left behind. A spinResultReceived still true would make
    // HandleSpinResult drop the new result, and a _settled still true would make FinishSettle
    // return early and leave the slot locked.
    spinResultReceived = false;
    _spinResult.reset();
    _resultCoins.reset();
    _settled = false;
    SendSpinRequest();
    slotState = HSlotState::spinning;
}

void VikingSpinLayer::SendSpinRequest() {
    VikingQuestActivity* event = activity();
    const int32_t seq = ProtocolSequencer::QuestSeq();
    // Remembered at sending time, so the log names the quest the spin was made for even if the
    // activity has moved on when the reply arrives.
    _spinQuestIndex = event->getActivityData()->questIndex;
    Handle<VikingSpinLayer> self(this);
    _netState = NetState::Waiting;
    // The callback holds a handle, not a raw pointer, because the layer can be destroyed while the
    // request is open; it then returns false. A missing reply or one of the wrong type is treated
    // as a timeout.
    event->questSpin(event->getCurrentBet(), seq, [self, seq](const StateRequest::Result& result) {
        VikingSpinLayer* layer = self.Get();
        if (!layer)
            return false;
        if (auto reply = result.As<QKS2CQuestSpin>()) {
            layer->OnReceiveServerResult(reply, seq);
            return true;
        }
        if (result.reply)
            Log::Error(kTag, "SendSpinRequest(): answered with a reply of another kind");
        layer->OnRequestTimeout();
        return true;
    });
}

void VikingSpinLayer::OnReceiveServerResult(const std::shared_ptr<QKS2CQuestSpin>& reply,
                                            int32_t seq) {
    // An answered or timed-out spin advances the sequence. If spin 7 times out, the counter moves
    // past 7, and a late reply carrying 7 stops here without touching coins or reels.
    if (seq < ProtocolSequencer::QuestSeq()) {
        Log::Info(kTag, "OnReceiveServerResult(): stale reply seq=" + std::to_string(seq) + " < " +
                            std::to_string(ProtocolSequencer::QuestSeq()));
        StopReelSound(0);
        return;
    }
    if (_netState != NetState::Waiting || slotState != HSlotState::spinning || spinResultReceived) {
        Log::Info(kTag, "OnReceiveServerResult(): the spin has its answer already; dropped");
        return;
    }
    _netState = NetState::Response;
    // Whatever the answer, this spin's number is used up: a later copy of it is stale.
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Quest);
    if (!reply->Succeed()) {
        handleErrorSpinResult(NetErrorCode::getDescription(reply->errorCode), reply->errorCode);
        // The refund is a guess; the server's own total, when it sent one, has the last word.
        if (reply->coins && *reply->coins > 0)
            HProfileManager::Instance().SetCoins(*reply->coins);
        return;
    }
    // A success without a result cannot stop the reels, so it takes the same path as a timeout,
    // refund included.
    if (!reply->spinResult) {
        Log::Error(kTag, "OnReceiveServerResult(): success without a spin result");
        handleErrorSpinResult(NetErrorCode::getDescription(kTimeoutErrorCode), kTimeoutCode);
        HProfileManager::Instance().checkCoins(reply->coins);
        return;
    }
    VikingQuestActivity* event = activity();
    const int32_t questIndex = _spinQuestIndex;
    HandleSpinResult(*reply->spinResult, reply->coins, true);
    if (VikingSceneController* scene = controller.Get())
        scene->refreshRaidProtect();
    const QuestSpinResult& r = *reply->spinResult;
    const bool coins = r.item && r.item->itemType == ItemType::QuestPayout;
    // For both kinds this is a percentage of the bet: the item count for coins, the win rate for
    // the wheel. With a bet of 2000 and a payout of 250 the logged win is 5000.
    const int64_t payout = coins ? r.item->itemCount : r.winRate;
    const std::string name =
        event && event->getActivityData() ? event->getActivityData()->questsName.value_or("") : "";
    LogManager::logQuestSpin(_autoSpin ? "auto" : "press", coins ? "coins" : "wheel",
                             static_cast<int>(payout), r.bet, r.bet * payout / 100, questIndex,
                             name, event ? event->getInstanceId() : std::to_string(activityId));
}

void VikingSpinLayer::OnRequestTimeout() {
    if (_netState != NetState::Waiting || slotState != HSlotState::spinning || spinResultReceived)
        return;
    // Using up the number here is what makes a reply arriving after the timeout count as stale.
    _netState = NetState::TimeOut;
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Quest);
    handleErrorSpinResult(NetErrorCode::getDescription(kTimeoutErrorCode), kTimeoutCode);
}

void VikingSpinLayer::handleErrorSpinResult(const std::string& text, int code) {
    StopAutoSpin();
    if (code != kSilentErrorCode)
        NoticeController::Show("Notice", text);
    VikingQuestActivity* event = activity();
    QuestSpinResult fallback;
    // Item type -1 marks a spin without an outcome: the reels still stop, at the timeout indices,
    // but ShowSpinResult goes straight to FinishSettle and pays nothing.
    fallback.item = Item(static_cast<ItemType>(-1), -1);
    fallback.bet = event ? event->getCurrentBet() : 0;
    fallback.reelsId = 0;
    fallback.targetIndices = _reels->GetTimeoutIndices();
    HandleSpinResult(fallback, std::nullopt, false);
    // The spin ends without an outcome, so its bet goes back; a later reply of this spin is
    // stale and changes nothing.
    HProfileManager::Instance().AddCoins(fallback.bet, "net_error_return");
}

void VikingSpinLayer::HandleSpinResult(const QuestSpinResult& result,
                                       const std::optional<int64_t>& coins, bool fromServer) {
    // The first result wins; a second one for the same spin only silences the reel sound.
    if (spinResultReceived) {
        StopReelSound(0);
        return;
    }
    _spinResult = result;
    _resultCoins = fromServer ? coins : std::nullopt;
    // The targets must be in the reels before PlanStops works out how they come to rest.
    _reels->UpdateTargetIndices(result.targetIndices);
    spinResultReceived = true;

    PlanStops(ChooseStopType(fromServer));
}

// ---- the outcome ----

int64_t VikingSpinLayer::PayoutOf(int64_t itemCount, int64_t bet) {
    // itemCount is in percent of the bet. Multiplying first keeps small wins: 33 at a bet of 50
    // gives 1650 / 100 = 16, rounded down, where dividing first would give 0.
    return itemCount * bet / 100;
}

bool VikingSpinLayer::PaylineHas(int32_t symbolId) const {
    if (!_spinResult)
        return false;
    const auto& ids = _spinResult->symbolIds;
    return std::find(ids.begin(), ids.end(), symbolId) != ids.end();
}

bool VikingSpinLayer::PaylineAll(int32_t symbolId) const {
    // Too few ids count as no match, which also keeps the range below inside the vector. Ids
    // beyond the first kReelCount are ignored.
    if (!_spinResult || _spinResult->symbolIds.size() < size_t(kReelCount))
        return false;
    const auto& ids = _spinResult->symbolIds;
    return std::all_of(ids.begin(), ids.begin() + kReelCount,
                       [symbolId](int32_t id) { return id == symbolId; });
}

void VikingSpinLayer::ShowSpinResult() {
    StopAllReelSounds();
    if (!_spinResult || !_spinResult->item || int(_spinResult->item->itemType) == -1) {
        FinishSettle();
        return;
    }
    const QuestSpinResult& r = *_spinResult;
    const Item& item = *r.item;
    Handle<VikingSpinLayer> self(this);
    if (item.itemType == ItemType::QuestBonusWheel) {
        // The callback runs after a delay, so it carries its own copies and does not depend on
        // _spinResult, which StartSpin resets.
        const int32_t grid = r.gridIndex;
        const int64_t bet = r.bet;
        const int32_t rate = r.winRate;
        const std::optional<int64_t> coins = _resultCoins;
        showSlotSymbolAnim([self, grid, bet, rate, coins] {
            auto* layer = self.Get();
            if (!layer)
                return;
            if (VikingSceneController* scene = layer->controller.Get()) {
                scene->showWheelAnim(grid, bet, rate, coins);
                return;
            }
            // Without the quest panel nothing can turn the wheel: its win is paid at once.
            layer->PayCoins(PayoutOf(rate, bet), rate > 999);
            HProfileManager::Instance().checkCoins(coins);
            layer->ToProgress();
        });
        return;
    }
    if (item.itemType != ItemType::QuestPayout) {
        // Nothing here knows how to present it: the spin settles as a win of 0.
        Log::Error(kTag, "ShowSpinResult(): unknown item type " +
                             std::to_string(static_cast<int>(item.itemType)) + "; a win of 0");
        _lastWin = 0;
        HProfileManager::Instance().checkCoins(_resultCoins);
        ToProgress();
        return;
    }
    const int64_t win = PayoutOf(item.itemCount, r.bet);
    _lastWin = win;
    // Without a win there is no symbol animation; the spin moves directly to the quest progress.
    if (win == 0) {
        HProfileManager::Instance().checkCoins(_resultCoins);
        ToProgress();
        return;
    }
    const bool pirate = PaylineHas(kPirate);
    // Measured on the percentage, not on the coins, so a higher bet alone never turns a win into a
    // big one.
    const bool big = item.itemCount >= kBigWinCount;
    // Exactly one of the two PayCoins calls runs: without a pirate the coins arrive before the
    // animation, with one they arrive after it.
    if (!pirate)
        PayCoins(win, false);
    showSlotSymbolAnim([self, pirate, big, win] {
        auto* layer = self.Get();
        if (!layer)
            return;
        if (pirate)
            layer->PayCoins(win, big);
        layer->AfterOutcome(big);
    });
}

void VikingSpinLayer::PayCoins(int64_t win, bool bigWin) {
    HProfileManager::Instance().AddCoins(win, "quest_activity");
    SpinResultEventParam p;
    p.SpinResultText = Util::toThreeParts(win);
    p.coinValue = win;
    p.coinBoomValue = bigWin ? 1 : 0;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowQuestSpinResult, &p);
    // The server's total is handed over only after the win has been added to the local balance.
    HProfileManager::Instance().checkCoins(_resultCoins);
}

void VikingSpinLayer::AfterOutcome(bool bigWin) {
    if (!bigWin) {
        ToProgress();
        return;
    }
    VikingQuestActivity* event = activity();
    Handle<VikingSpinLayer> self(this);
    auto next = [self] {
        if (auto* layer = self.Get())
            layer->ToProgress();
    };
    // When no popup can be made, next runs here; otherwise the spin would stay in settle and
    // accept no further press.
    if (!event || !VikingQuestBigWinController::createAndPopup(event->getBigWinTemplate(), next))
        next();
}

void VikingSpinLayer::ToProgress() {
    if (VikingSceneController* scene = controller.Get()) {
        scene->showProgressAnim();
        return;
    }
    // Without a scene there is no progress to play, so the layer raises the end event itself and
    // its own listener, OnSlotAnimEnd, finishes the spin.
    EventManager::Instance().TriggerEvent(EventManager::Keys::VikingSlotAnimEnd);
}

void VikingSpinLayer::showSlotSymbolAnim(std::function<void()> then) {
    double wait = kPulseSeconds;
    // The pirate is tested first and needs one symbol, the wheel needs the whole payline; any
    // other result waits just kPulseSeconds.
    if (PaylineHas(kPirate)) {
        PlaySound("symbol_pirate");
        wait = kSymbolAnimSeconds;
    } else if (PaylineAll(kWheel)) {
        PlaySound("symbol_wheel");
        wait = kSymbolAnimSeconds;
    }
    _animTimer = Timer::Delay(wait, std::move(then));
}

void VikingSpinLayer::OnSlotAnimEnd(IEventParam*) {
    // The event is global, so it counts only while this slot is settling.
    if (slotState == HSlotState::settle)
        FinishSettle();
}

void VikingSpinLayer::FinishSettle() {
    // Lets the closing steps run once per spin, until StartSpin clears the flag.
    if (_settled)
        return;
    _settled = true;
    _netState = NetState::Waiting;
    slotState = HSlotState::ready;
    // Tested after the win is paid, so a win can fund the next spin. Automatic spinning has to
    // stop before the branch below, so that a short balance opens the store instead of scheduling
    // a spin.
    const bool covered = CanSpin();
    if (!covered)
        StopAutoSpin();
    if (_autoSpin) {
        Handle<VikingSpinLayer> self(this);
        _settleTimer = Timer::Delay(kAutoSpinPause, [self] {
            // Tested again after the pause, since automatic spinning may have been turned off
            // meanwhile.
            if (auto* layer = self.Get(); layer && layer->_autoSpin)
                layer->StartSpin();
        });
    } else if (!covered) {
        OpenStore();
    }
    if (VikingSceneController* scene = controller.Get())
        scene->onSpinSettled();
}

void VikingSpinLayer::OpenStore() {
    if (VikingQuestActivity* event = activity())
        QKStoreVikingController::createAndPopup(event);
}

// ---- reels ----

void VikingSpinLayer::DrawCell(int col, int modelRow, int symbolId, bool blurred) {
    Cell& cell = spinSymbols[col][modelRow];
    // A cell already showing this symbol in this form is left alone, so repeated calls cost no
    // sprite lookup. The node is created on first use and reused afterwards.
    if (cell.node && cell.symbolId == symbolId && cell.blurred == blurred)
        return;
    const std::string name = std::to_string(symbolId) + (blurred ? "_blur" : "");
    if (!cell.node) {
        cell.node = &Node::Create(name, &node());
        cell.node->AddComponent<Image>();
    }
    cell.node->SetName(name);
    if (auto* image = cell.node->GetComponent<Image>()) {
        image->sprite = SpriteOf(symbolId, blurred);
        // The animated symbols show their animation instead of the still picture.
        const bool animated = !blurred && !VikingQuestActivity::getIconAnim(symbolId).empty();
        image->color.a = animated ? 0.0f : 1.0f;
    }
    cell.symbolId = symbolId;
    cell.blurred = blurred;
}

}  // namespace tolvaro
