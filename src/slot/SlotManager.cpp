#include "slot/SlotManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/SlotMessages.h"
#include "profile/HProfileManager.h"
#include "profile/ItemChangeEventParam.h"
#include "profile/PropLog.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotContent.h"
#include "slot/SlotServices.h"
#include "slot/ui/SpinButton.h"
#include "ui/CustomGuideMaskController.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/TopUIController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SlotManager";

Handle<SlotManager>& CurrentHandle() {
    static Handle<SlotManager> current;
    return current;
}

Text& AddLabel(Node& parent, const char* name) {
    Node& n = Node::Create(name, &parent);
    return n.AddComponent<Text>();
}

const std::string& TextOf(const Handle<Text>& t) {
    static const std::string empty;
    return t ? t->text : empty;
}

}  // namespace

SlotManager* SlotManager::Current() {
    return CurrentHandle().Get();
}

SlotManager::SlotManager() = default;
SlotManager::~SlotManager() = default;

void SlotManager::Awake() {
    CurrentHandle() = Handle<SlotManager>(this);
    BuildPanel();
}

void SlotManager::OnDestroy() {
    _refreshSpinLeftTimeTimer.Cancel();
    _coinBoomSeq.Cancel();
    if (refreshSpinProcessor)
        refreshSpinProcessor->Release();
    refreshSpinProcessor.reset();
    UnregisterEvents();
    if (CurrentHandle().Get() == this)
        CurrentHandle().Reset();
}

void SlotManager::BuildPanel() {
    Node& root = node();
    _holder = root.Find("holder") ? root.Find("holder") : &Node::Create("holder", &root);
    Node& panel = Node::Create("SlotOperation", &root);
    _spinCounter = &AddLabel(panel, "SpinCounter");
    _spinRegen = &AddLabel(panel, "SpinRegen");
    _resultLabel = &AddLabel(panel, "ResultLabel");
    _spinTips = &AddLabel(panel, "SpinTips");
    Node& bet = Node::Create("BetButton", &panel);
    bet.transform().size = {2, 1};
    bet.transform().position = {-3, -4, 0};
    bet.AddComponent<Image>();
    _betButton = &bet.AddComponent<Button>();
    Handle<SlotManager> self(this);
    _betButton->onClick.AddListener([self] {
        if (auto* m = self.Get())
            m->OnClickBet();
    });
    _betLabel = &AddLabel(bet, "Label");
    Node& badge = Node::Create("SuperBetBadge", &panel);
    badge.SetActive(false);
    AddLabel(badge, "Label");
    _superBetBadge = &badge;

    Node& button = Node::Create("SpinButton", &root);
    button.transform().size = {2, 2};
    button.transform().position = {0, -4, 0};
    button.AddComponent<Image>();
    _spinBtn = &button.AddComponent<SpinButton>();
    Node& autoLabel = Node::Create("AutoSpinLabel", &button);
    _spinBtn->autoSpinLabel = &autoLabel.AddComponent<Image>();
    _spinBtn->autoSpinLabel->raycastTarget = false;
    auto picture = [&button](const char* name) {
        Image& image = Node::Create(name, &button).AddComponent<Image>();
        image.raycastTarget = false;
        return Handle<Image>(&image);
    };
    _spinBtn->spinBack = picture("Back");
    _spinBtn->spinFront = picture("Front");
    _spinBtn->spinButtonNormal = picture("Normal");
    _spinBtn->spinButtonPressed = picture("Pressed");
    _spinButtonWords = picture("Words");
}

void SlotManager::changeSpinButtonDec() {
    SpinButton* button = _spinBtn.Get();
    if (!button)
        return;
    auto& s = slotServices();
    const bool boom = s.coinBoomRunning && s.coinBoomRunning();
    auto island = [&s](const char* name) -> std::optional<std::string> {
        if (s.islandSlotSprite)
            return s.islandSlotSprite(name);
        return std::string(name);
    };
    auto event = [&s](const char* name) -> std::optional<std::string> {
        if (s.activitySymbolSprite)
            return s.activitySymbolSprite(name);
        return std::nullopt;
    };
    const std::optional<std::string> pictures[] = {
        boom ? event("spin_back") : island("spin_button_back"),
        boom ? event("spin_front") : island("spin_button_front"),
        boom ? event("spin_button_normal") : std::optional<std::string>("spin_button_normal"),
        boom ? event("spin_button_click_green")
             : std::optional<std::string>("spin_button_click_green"),
        boom ? event("spin_button_words") : std::optional<std::string>("spin_button_words"),
    };
    Image* images[] = {button->spinBack.Get(), button->spinFront.Get(),
                       button->spinButtonNormal.Get(), button->spinButtonPressed.Get(),
                       _spinButtonWords.Get()};
    for (size_t i = 0; i < std::size(images); ++i) {
        if (images[i] && pictures[i])
            images[i]->sprite = *pictures[i];
    }
}

void SlotManager::BuildSlotBody(Node* slotObj) {
    if (slotObj) {
        slotObj->SetParent(_holder.Get());
        slotObj->SetActive(false);
    } else {
        slotObj = &Node::Create("SlotBody", _holder.Get());
        slotObj->SetActive(false);
        auto& reels = slotObj->AddComponent<SlotReels>();
        reels.m_reelsConfig = SlotContent::NormalReels();
        reels.m_reelsActivityConfig = SlotContent::ActivityReels();
        Node::Create("MainBody", slotObj);
    }
    Node& body = *slotObj;
    if (!body.GetComponent<SlotReels>()) {
        Log::Error(kTag,
                   "BuildSlotBody(): the slot template " + body.name() + " has no reel strips");
        body.AddComponent<SlotReels>();
    }
    Node* center = body.Find("coinAnimCenter");
    _coinAnimCenter = center ? center : &Node::Create("coinAnimCenter", &body);
    auto& layer = body.AddComponent<HPirateSpinLayer>();
    layer.symbolList = SlotContent::Symbols();
    layer.payLine = SlotContent::PayLine();
    layer.SetSpinButton(_spinBtn.Get());
    body.transform() = Transform{};
    body.SetActive(true);
    _slotBody = &body;
    _spinController = &layer;
}

void SlotManager::Init(int32_t islandId) {
    Init(islandId, nullptr, "");
}

void SlotManager::Init(int32_t islandId, Node* slotObj, const std::string& islandName) {
    if (_slotBody) {
        _refreshSpinLeftTimeTimer.Cancel();
        Node::Destroy(*_slotBody);
        _slotBody.Reset();
        _spinController.Reset();
        // The old island's slot bundle goes with its body.
        if (!_slotIslandName.empty())
            ResManager::Instance().UnloadSlotBundle(_slotIslandName);
    }
    _slotIslandName = slotObj ? islandName : std::string();
    if (_islandId != 0 && islandId != _islandId)
        _islandChanged = true;
    _islandId = islandId;
    if (auto* button = _spinBtn.Get())
        button->showAutoSpinLabel(HPirateSpinLayer::CanAutoSpin());
    BuildSlotBody(slotObj);
    changeSpinButtonDec();
    if (_islandChanged && _spinController)
        _spinController->ResetIslandSymbolObjPool();

    auto& pm = HProfileManager::Instance();
    if (auto* badge = _superBetBadge.Get()) {
        badge->SetActive(pm.showSuperBet());
        if (auto* label = badge->Find("Label"); label && label->GetComponent<Text>())
            label->GetComponent<Text>()->text = LocaleManager::L("betmulti_on");
    }
    _showCount += 1;
    if (!_registeredEvents)
        RegisterEvents();

    const bool betShown = pm.IslandId() >= ConfigManager::Instance().betOpenIsland();
    if (auto* bet = _betButton.Get())
        bet->node().SetActive(betShown);
    Log::Info(kTag, "Init(): set-up " + std::to_string(_showCount) + " for island " +
                        std::to_string(islandId) + ", bet button " +
                        (betShown ? "shown" : "hidden") + ", auto spin " +
                        (HPirateSpinLayer::CanAutoSpin() ? "open" : "closed"));
    RefreshSpinExtraLeftTime({});
    _refreshSpinLeftTimeTimer.Cancel();
    Handle<SlotManager> self(this);
    _refreshSpinLeftTimeTimer = Timer::Repeat(1.0, [self] {
        if (auto* m = self.Get())
            m->RefreshSpinExtraLeftTime({});
    });
    if (auto* label = _betLabel.Get())
        label->text = LocaleManager::LFormat("slot_bet_button", pm.Bet());
    RefreshSpins({}, false);
    if (auto* result = _resultLabel.Get())
        result->text.clear();
    if (auto* boom = _coinBoomLabel.Get())
        boom->text.clear();

    if (_showCount == 1) {
        auto& s = slotServices();
        if (!GuideUtil::IsServerGuideFinish()) {
            if (s.cacheBindFBReward)
                s.cacheBindFBReward();
        } else {
            setClickEnabled(false);
            auto onEnd = [self] {
                if (auto* m = self.Get())
                    m->setClickEnabled(true);
            };
            if (s.showAfterLoginPop)
                s.showAfterLoginPop(onEnd);
            else
                onEnd();
        }
    }
}

void SlotManager::RegisterEvents() {
    _registeredEvents = true;
    auto& em = EventManager::Instance();
    _connections +=
        em.AddListener(EventManager::Keys::ItemChanged, this, &SlotManager::OnItemChanged);
    _connections +=
        em.AddListener(EventManager::Keys::BetChanged, this, &SlotManager::OnBetChanged);
    _connections +=
        em.AddListener(EventManager::Keys::ShowSpinResult, this, &SlotManager::OnShowSpinResult);
    _connections +=
        em.AddListener(EventManager::Keys::OnReturnToSlot, this, &SlotManager::OnReturnToSlot);
    _connections += em.AddListener(EventManager::Keys::SuperBet, this, &SlotManager::OnSuperBet);
    _connections += em.AddListener(EventManager::Keys::StartSwitchIsland, this,
                                   &SlotManager::OnStartSwitchIsland);
    _connections +=
        em.AddListener(EventManager::Keys::ActivityStart, this, &SlotManager::OnActivityStartOrEnd);
    _connections +=
        em.AddListener(EventManager::Keys::ActivityEnd, this, &SlotManager::OnActivityStartOrEnd);
}

void SlotManager::UnregisterEvents() {
    _registeredEvents = false;
    _connections.Clear();
}

void SlotManager::setClickEnabled(bool flag) {
    clickFlag = flag;
    if (auto* button = _spinBtn.Get())
        button->setClickEnabled(flag);
    if (flag && HProfileManager::Instance().showSuperBet())
        EventManager::Instance().TriggerEvent(EventManager::Keys::SuperBet);
}

bool SlotManager::canLeaveSlotUI(bool stopAuto) {
    if (!clickFlag)
        return false;
    HPirateSpinLayer* layer = _spinController.Get();
    if (!layer)
        return true;
    if (layer->isAutoSpin()) {
        if (!stopAuto)
            return false;
        layer->StopAutoSpin();
    }
    return layer->getSlotState() == HSlotState::ready;
}

// ---- spins ----

void SlotManager::RefreshSpins(const std::string& info, bool anim) {
    (void)anim;  // the operation panel's counter animation
    auto& pm = HProfileManager::Instance();
    const int32_t max = pm.MAX_SPIN_COUNT;
    const int32_t spins = pm.Spins();
    auto* counter = _spinCounter.Get();
    auto* regen = _spinRegen.Get();
    const std::string full = std::to_string(max) + "/" + std::to_string(max);
    if (spins > max) {
        if (counter)
            counter->text = full;
        if (regen)
            regen->text = "+" + std::to_string(spins - max) + LocaleManager::L("slot_spins");
    } else if (spins == max) {
        if (counter)
            counter->text = full;
        if (regen)
            regen->text = LocaleManager::L("slot_full");
    } else {
        if (counter)
            counter->text = std::to_string(spins) + "/" + std::to_string(max);
        RefreshSpinExtraLeftTime(info);
    }
}

void SlotManager::RefreshSpinExtraLeftTime(const std::string& info) {
    auto& pm = HProfileManager::Instance();
    if (pm.Spins() >= pm.MAX_SPIN_COUNT)
        return;
    const int64_t now = slot::ServerNowMs();
    const int64_t next = info == ItemChangeEventParam::ChangeToNotFull
                             ? now + kSpinRegenMs
                             : pm.SpinsRecoverTime() + kSpinRegenMs;
    auto* regen = _spinRegen.Get();
    if (now < next) {
        const int64_t seconds = (next - now + 999) / 1000;
        if (regen)
            regen->text = LocaleManager::LFormat("slot_spins_regen", pm.RECOVER_SPINS_EACH_TIME,
                                                 TimeUtil::second2String(seconds, true));
        return;
    }
    if (!_requestingRefreshSpin)
        RequestRefreshSpins();
    if (regen)
        regen->text = "00:00";
}

void SlotManager::RequestRefreshSpins() {
    _requestingRefreshSpin = true;
    if (!refreshSpinProcessor) {
        Handle<SlotManager> self(this);
        refreshSpinProcessor = NetRequestProcessor::Create(
            std::make_shared<QKC2SRefreshSpins>(),
            [self](const std::string&) {
                if (auto* m = self.Get())
                    m->_requestingRefreshSpin = false;
            },
            "QKS2CRefreshSpins",
            [self](const NetManager::S2CPtr& base) {
                auto* m = self.Get();
                if (!m)
                    return;
                m->_requestingRefreshSpin = false;
                auto reply = std::dynamic_pointer_cast<QKS2CRefreshSpins>(base);
                if (!reply || !reply->Succeed())
                    return;
                // The time first: the spin change redraws the countdown from it.
                auto& pm = HProfileManager::Instance();
                pm.RefreshRecoverTime(reply->spinsRecoverTime);
                pm.RefreshSpins(reply->spins, false);
                if (reply->recoverSpinCount > 0)
                    LogPropGet(ItemType::Spins, reply->recoverSpinCount, "spin_auto_recover");
            },
            false, kRefreshSpinsTimeout);
    }
    refreshSpinProcessor->Process();
}

void SlotManager::addSpinTextMoveTips(int64_t spins) {
    if (auto* tips = _spinTips.Get())
        tips->text = "+" + std::to_string(spins);
}

void SlotManager::shieldToSpinAnim(int32_t spins) {
    addSpinTextMoveTips(spins);
    RefreshSpins({}, true);
}

void SlotManager::showSpinAnim(int32_t spins, std::function<void()> onFinish) {
    slot::ForbidInteract(true);
    auto& pm = HProfileManager::Instance();
    const int32_t max = pm.MAX_SPIN_COUNT;
    const int32_t current = pm.Spins();
    const int32_t before = current - spins;
    const double d =
        before < max && max > 0
            ? std::min(max + spins - current, spins) / static_cast<double>(max) * 2 + 0.5
            : 0.6;
    Handle<SlotManager> self(this);
    Timer::Post(0.15, [self, spins, d, onFinish = std::move(onFinish)]() mutable {
        if (!self)
            return;
        slot::PlaySound("spin_anim");
        Timer::Post(2.16, [self, spins, d, onFinish = std::move(onFinish)] {
            auto* m = self.Get();
            if (!m)
                return;
            slot::PlaySound("collect_spin");
            m->RefreshSpins({}, true);
            m->addSpinTextMoveTips(spins);
            HProfileManager::Instance().computeMaxBet(spins, false, 0);
            if (onFinish)
                onFinish();
            Timer::Post(d, [] {
                EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
                slot::ForbidInteract(false);
            });
        });
    });
}

// ---- bets ----

void SlotManager::OnClickBet() {
    HPirateSpinLayer* layer = _spinController.Get();
    if (!layer || layer->isAutoSpin() || layer->getSlotState() != HSlotState::ready || !clickFlag)
        return;
    slot::PlaySound("change_bet");
    HProfileManager::Instance().AddBet();
    if (!GuideUtil::IsGuideFinished(GuideStep::ChangeBet)) {
        GuideUtil::SetGuideFinished(GuideStep::ChangeBet);
        UIGuider::Instance().Hide();
    }
}

void SlotManager::CheckGuideBet() {
    if (GuideUtil::IsGuideFinished(GuideStep::ChangeBet))
        return;
    Button* bet = _betButton.Get();
    if (!bet)
        return;
    Handle<SlotManager> self(this);
    auto onClick = [self] {
        if (auto* m = self.Get())
            m->OnClickBet();
    };
    UIGuider::Instance().GuideRect(bet->node(), onClick, true, false, true);
}

bool SlotManager::CheckSpinGuide() {
    if (GuideUtil::IsGuideFinished(GuideStep::Spin))
        return false;
    SpinButton* button = _spinBtn.Get();
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Guide", "GuideSpinMask");
    if (!button || !prefab)
        return false;
    UIGuider& guider = UIGuider::Instance();
    guider.Hide();
    Node& maskNode = ScreenTemplate::Instantiate(*prefab);
    if (auto* mask = maskNode.GetComponent<CustomGuideMaskController>()) {
        Handle<SpinButton> spin(button);
        mask->OnClickSpin = [spin] {
            if (auto* b = spin.Get())
                b->guideClickSpin();
        };
        mask->Bind();
    }
    guider.SetCustomMask(&maskNode);
    guider.WeakGuide(button->node());
    guider.GuideDialog(GuideDialogId::Spin, true, nullptr);
    Log::Info(kTag, "CheckSpinGuide(): the spin step is shown");
    return true;
}

void SlotManager::CheckWeakGuideSpin() {
    if (GuideUtil::IsServerGuideFinish() || HProfileManager::Instance().Spins() <= 0)
        return;
    if (HPirateSpinLayer* layer = _spinController.Get())
        layer->WeakGuideSpin();
}

// ---- events ----

void SlotManager::OnItemChanged(IEventParam* p) {
    auto* param = dynamic_cast<ItemChangeEventParam*>(p);
    if (!param || param->ItemType != ItemType::Spins)
        return;
    if (param->anim)
        showSpinAnim(param->itemNum, param->onAnimFinish);
    else
        RefreshSpins(param->extraParam, false);
}

void SlotManager::OnBetChanged(IEventParam*) {
    if (auto* label = _betLabel.Get())
        label->text = LocaleManager::LFormat("slot_bet_button", HProfileManager::Instance().Bet());
}

void SlotManager::OnShowSpinResult(IEventParam* p) {
    auto* label = _resultLabel.Get();
    if (!label)
        return;
    if (auto* param = dynamic_cast<SpinResultEventParam*>(p)) {
        label->text = param->SpinResultText;
        ShowResultEffect(param->coinBoomValue);
        return;
    }
    Node* n = &label->node();
    Tween::Kill(n);
    Handle<Node> target(n);
    Tween::To(n, n->transform().scale.x, 0.0, 0.12, [target](double v) {
        if (Node* t = target.Get())
            t->transform().scale = {static_cast<float>(v), static_cast<float>(v), 1};
    });
}

void SlotManager::ShowResultEffect(int64_t coinBoomValue) {
    Node* n = &_resultLabel->node();
    Tween::Kill(n);
    n->transform().scale = {1, 1, 1};
    if (!_coinBoomLabel)
        _coinBoomLabel = &AddLabel(*n, "CoinBoom");
    _coinBoomLabel->text.clear();
    if (coinBoomValue <= 0)
        return;
    _coinBoomSeq.Cancel();
    Handle<SlotManager> self(this);
    _coinBoomSeq = Timer::Delay(0.35, [self, coinBoomValue] {
        auto* m = self.Get();
        if (!m || !m->_resultLabel || !m->_coinBoomLabel)
            return;
        m->_resultLabel->text.clear();
        m->_coinBoomLabel->text = Util::toThreeParts(coinBoomValue);
        EffectManager::Instance().showCoinBoomEffect("coinBoomCoin",
                                                     WorldPosition(m->_resultLabel->node()));
    });
}

void SlotManager::OnReturnToSlot(IEventParam* p) {
    auto onEnd = [] { EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd); };
    auto& s = slotServices();
    if (s.showAfterRaidPop)
        s.showAfterRaidPop(onEnd);
    else
        onEnd();
    if (auto* param = dynamic_cast<ReturnToSlotEventParam*>(p)) {
        if (param->SceneType == SceneType::Attack)
            LogManager::LogBeginner("attack", "return_slot");
        if (param->SceneType == SceneType::Raid) {
            animParam a;
            a.anim = true;
            EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged, &a);
        }
    }
    CheckWeakGuideSpin();
}

void SlotManager::OnSuperBet(IEventParam*) {
    if (auto* badge = _superBetBadge.Get())
        badge->SetActive(HProfileManager::Instance().showSuperBet());
}

void SlotManager::OnStartSwitchIsland(IEventParam*) {
    if (auto* button = _spinBtn.Get())
        button->resetAnim();
}

// Only the coin-boom event changes the pictures, and picking them again is harmless, so any
// event start or end re-skins the button.
void SlotManager::OnActivityStartOrEnd(IEventParam*) {
    changeSpinButtonDec();
}

// ---- panel ----

void SlotManager::show() {
    if (auto* h = _holder.Get())
        h->SetActive(true);
}

void SlotManager::hide() {
    if (auto* h = _holder.Get())
        h->SetActive(false);
    if (UIGuider::HasInstance())
        UIGuider::Instance().Hide();
}

void SlotManager::onEnter() {
    Log::Info(kTag, "onEnter(): the slot panel is shown");
    auto& s = slotServices();
    if (s.pushLogicScene)
        s.pushLogicScene(0);
    LogManager::LogBeginner("slot", "enter");
    if (auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
        hud && hud->guideSwipeLeftFlag)
        hud->guideToSlotOver();
    if (!CheckSpinGuide())
        CheckWeakGuideSpin();
    if (_islandChanged) {
        if (s.showSwitchIslandPopup)
            s.showSwitchIslandPopup();
        _islandChanged = false;
    } else if (clickFlag && s.checkPetDefenseInSlot) {
        s.checkPetDefenseInSlot();
    }
}

void SlotManager::onLeave(PanelEnum nextPanel) {
    Log::Info(kTag, std::string("onLeave(): on to the ") + PanelEnumName(nextPanel) + " panel");
    if (auto& f = slotServices().popLogicScene)
        f();
}

void SlotManager::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void SlotManager::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

const std::string& SlotManager::SpinCounterText() const {
    return TextOf(_spinCounter);
}
const std::string& SlotManager::SpinRegenText() const {
    return TextOf(_spinRegen);
}
const std::string& SlotManager::BetText() const {
    return TextOf(_betLabel);
}
const std::string& SlotManager::ResultText() const {
    return TextOf(_resultLabel);
}
const std::string& SlotManager::CoinBoomText() const {
    return TextOf(_coinBoomLabel);
}
const std::string& SlotManager::SpinTipsText() const {
    return TextOf(_spinTips);
}
bool SlotManager::SuperBetShown() const {
    return _superBetBadge && _superBetBadge->activeSelf();
}
bool SlotManager::BetButtonShown() const {
    return _betButton && _betButton->node().activeSelf();
}

}  // namespace tolvaro
