/*
 * Runs the main slot's panel: it builds the spin button once, rebuilds the slot body for each
 * island, and keeps the labels in step with the player's profile. Awake() creates the lasting
 * parts, and Init() then replaces the body, connects the reels, bet panel and event bar to it, and
 * registers the event listeners on its first run. From there control arrives mostly as events,
 * whose handlers read the profile again and write to the current panel. Parts of the body are held
 * through handles that are tested before use, because an island change destroys them, and delayed
 * callbacks reach the manager in the same way.
 */
#include "slot/SlotManager.h"

#include <algorithm>

#include "core/CheckMoments.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/Tween.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "events/BoostActivities.h"
#include "events/CollectActivity.h"
#include "events/HSlotActivityController.h"
#include "model/ItemChangeEventParam.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/SlotMessages.h"
#include "pets/PetEntranceButton.h"
#include "profile/HProfileManager.h"
#include "profile/PropLog.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotContent.h"
#include "slot/SlotPetTap.h"
#include "slot/SlotServices.h"
#include "slot/ui/HSlotAtlasController.h"
#include "slot/ui/HSlotOperationController.h"
#include "slot/ui/QKBetChangeController.h"
#include "slot/ui/QKSuperBetShowController.h"
#include "slot/ui/SlotCoinKingController.h"
#include "slot/ui/SpinButton.h"
#include "ui/CustomGuideMaskController.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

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

// Returns a reference into the label itself, or to a lasting empty string when there is no label,
// so passing a temporary handle is fine.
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
    // Kept apart from _connections, so it listens from Awake() on and UnregisterEvents() does not
    // end it.
    _spinRewardPresented = EventManager::Instance().AddListener(
        EventManager::Keys::SpinRewardPresented, this, &SlotManager::OnSpinRewardPresented);
}

void SlotManager::OnDestroy() {
    _refreshSpinLeftTimeTimer.Cancel();
    _coinBoomSeq.Cancel();
    if (refreshSpinProcessor)
        refreshSpinProcessor->Release();
    refreshSpinProcessor.reset();
    UnregisterEvents();
    // A newer manager may have taken the handle in its own Awake(); clearing it without this test
    // would drop that one.
    if (CurrentHandle().Get() == this)
        CurrentHandle().Reset();
}

void SlotManager::BuildPanel() {
    Node& root = node();
    // Island bodies go under the holder. The spin and pet buttons hang from the root instead, so
    // they outlive a change of island and show() and hide() do not switch them.
    _holder = root.Find("holder") ? root.Find("holder") : &Node::Create("holder", &root);
    Node& button = Node::Create("SpinButton", &root);
    button.transform().size = {2, 2};
    button.transform().position = {0, -4, 0};
    button.AddComponent<Image>();
    _spinBtn = &button.AddComponent<SpinButton>();
    Node& autoLabel = Node::Create("AutoSpinLabel", &button);
    _spinBtn->autoSpinLabel = &autoLabel.AddComponent<Image>();
    // The label and the pictures ignore raycasts, which leaves presses to the button's own image.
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

    Node& pet = Node::Create("PetButton", &root);
    pet.transform().position = {kPetButtonX, kPetButtonY, 0};
    pet.AddComponent<BoxCollider2D>().size = {kPetButtonSize, kPetButtonSize};
    pet.AddComponent<PetEntranceButton>();
    pet.AddComponent<SlotPetTap>();
    _petBtn = &pet;
    // The button shows itself when the player reaches the pets' island.
    if (HProfileManager::HasInstance() && HProfileManager::Instance().isNewUser())
        pet.SetActive(false);
}

// Picks five pictures, from the coin-boom event while it is open, otherwise from the island's
// atlas (back and front) or by fixed name. The atlas comes with the slot body, so Init() calls
// this after BuildSlotBody().
void SlotManager::changeSpinButtonDec() {
    SpinButton* button = _spinBtn.Get();
    if (!button)
        return;
    CoinBoomActivity* boomEvent = CoinBoomActivity::getOpenCoinBoomActivity();
    const bool boom = boomEvent != nullptr;
    auto island = [this](const char* name) { return getSlotSprite(name); };
    auto event = [boomEvent](const char* name) -> std::optional<std::string> {
        return boomEvent ? boomEvent->getActivitySpriteByName(name) : std::nullopt;
    };
    const std::optional<std::string> pictures[] = {
        boom ? event("spin_back") : island("spin_button_back"),
        boom ? event("spin_front") : island("spin_button_front"),
        boom ? event("spin_button_normal") : std::optional<std::string>("spin_button_normal"),
        boom ? event("spin_button_click_green")
             : std::optional<std::string>("spin_button_click_green"),
        boom ? event("spin_button_words") : std::optional<std::string>("spin_button_words"),
    };
    // Must keep the order of the pictures above, since the two arrays are paired by index.
    Image* images[] = {button->spinBack.Get(), button->spinFront.Get(),
                       button->spinButtonNormal.Get(), button->spinButtonPressed.Get(),
                       _spinButtonWords.Get()};
    for (size_t i = 0; i < std::size(images); ++i) {
        // A picture that the event or the atlas lacks leaves the image as it was.
        if (images[i] && pictures[i])
            images[i]->sprite = *pictures[i];
    }
}

// Puts a screen mask on the body's MainBody node and moves the back and front pictures beneath it.
// A body without MainBody, or one that gets no mask, keeps its pictures where they are.
void SlotManager::ClipToScreen(Node& body) {
    Node* main = body.Find("MainBody");
    if (!main)
        return;
    main->drawOrder().order = kMainBodyOrder;
    Node* mask =
        UIUtil::addScreenMask(main, kSlotLayer, kMaskBackOrder, kMaskFrontOrder, kMaskOffsetY);
    if (!mask)
        return;
    // The slot's back and front pictures show inside the same mask.
    for (const char* part : {"SlotBack", "SlotFront"})
        if (Node* picture = body.Find(part)) {
            if (auto* image = picture->GetComponent<Image>())
                image->visibleInsideMask = true;
            picture->SetParent(mask);
        }
}

// Assembles one island's slot from the given template object, or from a plain body with the
// built-in strips when there is none. The body stays inactive until the layer has its symbols, pay
// line and button, and the panels that hang on it are created last.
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
        Node::Create("MainBody", slotObj).AddComponent<Image>().raycastTarget = false;
    }
    Node& body = *slotObj;
    if (!body.GetComponent<SlotReels>()) {
        Log::Error(kTag,
                   "BuildSlotBody(): the slot template " + body.name() + " has no reel strips");
        // An empty reel component keeps the layer supplied with one; the layer checks the reel
        // count before it turns or draws.
        body.AddComponent<SlotReels>();
    }
    ClipToScreen(body);
    Node* center = body.Find("coinAnimCenter");
    // Found or created, so that the node exists under this name for every body.
    _coinAnimCenter = center ? center : &Node::Create("coinAnimCenter", &body);
    auto& layer = body.AddComponent<HPirateSpinLayer>();
    layer.symbolList = SlotContent::Symbols();
    layer.payLine = SlotContent::PayLine();
    layer.SetSpinButton(_spinBtn.Get());
    body.transform() = Transform{};
    body.SetActive(true);
    _slotBody = &body;
    _spinController = &layer;
    // Empty for a body without an atlas, such as the plain one built above; getSlotSprite() then
    // finds no picture.
    _slotAtlasController = body.GetComponent<HSlotAtlasController>();
    HSlotOperationController& panel = HSlotOperationController::Create(body);
    panel.AddBetAction = OwnerClick(this, &SlotManager::OnClickBet);
    _slotController = &panel;
    _coinKingController = &SlotCoinKingController::Create(*panel.coinKingHolder);
    if (Node* holder = panel.activityHolder.Get()) {
        _activityController = &HSlotActivityController::Create(*holder);
        _activityController->initCollectActivity(true);
    }
}

void SlotManager::Init(int32_t islandId) {
    Init(islandId, nullptr, "");
}

// Sets the slot up for an island and may be called again for another. An existing body is torn
// down first, then the new one is built, dressed and filled from the profile. Listeners are
// registered once and survive later calls, because they belong to the manager and not to the body.
void SlotManager::Init(int32_t islandId, Node* slotObj, const std::string& islandName) {
    if (_slotBody) {
        _refreshSpinLeftTimeTimer.Cancel();
        // The panel is released while its nodes still exist; the body that carries it is destroyed
        // a few lines below.
        if (HSlotOperationController* panel = _slotController.Get())
            panel->Release();
        _slotController.Reset();
        _coinKingController.Reset();
        _activityController.Reset();
        _slotAtlasController.Reset();
        Node::Destroy(*_slotBody);
        _slotBody.Reset();
        _spinController.Reset();
        // The old island's slot bundle goes with its body.
        if (!_slotIslandName.empty())
            ResManager::Instance().UnloadSlotBundle(_slotIslandName);
    }
    _slotIslandName = slotObj ? islandName : std::string();
    // The first set-up is no change: going from 0 to 3 leaves the flag alone, 3 to 4 sets it. It
    // then stays set until onEnter() has shown the island popup.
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
    HSlotOperationController* panel = _slotController.Get();
    if (Node* badge = panel ? panel->superBetNode.Get() : nullptr)
        badge->SetActive(pm.showSuperBet());
    if (Text* label = panel ? panel->superBetLabel.Get() : nullptr)
        label->text = LocaleManager::L("betmulti_on");
    // Counts set-ups, not how often the panel is shown; the value 1 selects the login steps at the
    // end.
    _showCount += 1;
    if (!_registeredEvents)
        RegisterEvents();

    if (panel)
        panel->RefreshBetButton(pm.IslandId());
    // Read after RefreshBetButton(), which settles whether the button is visible.
    const bool betShown = BetButtonShown();
    Log::Info(kTag, "Init(): set-up " + std::to_string(_showCount) + " for island " +
                        std::to_string(islandId) + ", bet button " +
                        (betShown ? "shown" : "hidden") + ", auto spin " +
                        (HPirateSpinLayer::CanAutoSpin() ? "open" : "closed"));
    RefreshSpinExtraLeftTime({});
    _refreshSpinLeftTimeTimer.Cancel();
    Handle<SlotManager> self(this);
    // Redraws the countdown each second. The tick also asks the server for spins once the time has
    // run out.
    _refreshSpinLeftTimeTimer = Timer::Repeat(1.0, [self] {
        if (auto* m = self.Get())
            m->RefreshSpinExtraLeftTime({});
    });
    WriteBetLabel();
    RefreshSpins({}, false);
    if (panel)
        panel->SetSpinResult({});
    if (auto* boom = _coinBoomLabel.Get())
        boom->text.clear();
    if (SlotCoinKingController* king = _coinKingController.Get()) {
        king->Refresh(slot::RaidTarget(), false);
        king->refreshBet();
    }

    if (_showCount == 1) {
        if (!GuideUtil::IsServerGuideFinish()) {
            checks::CacheBindFBReward();
        } else {
            // Clicks go off before the popups start, so even an end callback that runs at once
            // leaves them on.
            setClickEnabled(false);
            auto onEnd = [self] {
                if (auto* m = self.Get())
                    m->setClickEnabled(true);
            };
            checks::ShowAfterLoginPop(onEnd);
        }
    }
}

// Called by Init() only while the flag is clear; a second registration would make each handler run
// twice for one event.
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
    _connections +=
        em.AddListener(EventManager::Keys::MasterChanged, this, &SlotManager::RefreshCoinKing);
    _connections += em.AddListener(EventManager::Keys::StartSwitchIsland, this,
                                   &SlotManager::OnStartSwitchIsland);
    _connections +=
        em.AddListener(EventManager::Keys::ActivityStart, this, &SlotManager::OnActivityStartOrEnd);
    _connections +=
        em.AddListener(EventManager::Keys::ActivityEnd, this, &SlotManager::OnActivityStartOrEnd);
    _connections += em.AddListener(EventManager::Keys::ActivityValueChanged, this,
                                   &SlotManager::OnActivityValueChanged);
    _connections += em.AddListener(EventManager::Keys::CollectActivityRefresh, this,
                                   &SlotManager::OnCollectActivityRefresh);
    _connections += em.AddListener(EventManager::Keys::OnActivityReelJoined, this,
                                   &SlotManager::OnActivityReelJoined);
}

void SlotManager::UnregisterEvents() {
    _registeredEvents = false;
    _connections.Clear();
}

void SlotManager::setClickEnabled(bool flag) {
    clickFlag = flag;
    if (auto* button = _spinBtn.Get())
        button->setClickEnabled(flag);
    // Turning clicks on also raises the super-bet event, so OnSuperBet() can show the badge and
    // its popup.
    if (flag && HProfileManager::Instance().showSuperBet())
        EventManager::Instance().TriggerEvent(EventManager::Keys::SuperBet);
}

// Tells whether the player may leave now. With stopAuto it also ends auto spin, even when the
// answer is still false because the current spin has not returned to the ready state; the caller
// can ask again later.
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
    auto& pm = HProfileManager::Instance();
    const int32_t max = pm.MaxSpinCount();
    const int32_t spins = pm.Spins();
    HSlotOperationController* panel = _slotController.Get();
    const std::string full = std::to_string(max) + "/" + std::to_string(max);
    std::string counter;
    if (spins > max) {
        counter = full;
        SetRegenText("+" + std::to_string(spins - max) + LocaleManager::L("slot_spins"));
    } else if (spins == max) {
        counter = full;
        SetRegenText(LocaleManager::L("slot_full"));
    } else {
        counter = std::to_string(spins) + "/" + std::to_string(max);
        RefreshSpinExtraLeftTime(info);
    }
    if (panel)
        panel->RefreshSpinLabel(counter, spins, max, anim);
}

void SlotManager::SetRegenText(const std::string& text) {
    if (HSlotOperationController* panel = _slotController.Get())
        panel->RefreshSpinExtraLabel(text);
}

void SlotManager::WriteBetLabel() {
    if (Text* label = _slotController ? _slotController->m_betLabel.Get() : nullptr)
        label->text = LocaleManager::LFormat("slot_bet_button", HProfileManager::Instance().Bet());
}

void SlotManager::RefreshSpinExtraLeftTime(const std::string& info) {
    auto& pm = HProfileManager::Instance();
    // At or above the maximum nothing regenerates, and RefreshSpins() owns the text.
    if (pm.Spins() >= pm.MaxSpinCount())
        return;
    const int64_t now = slot::ServerNowMs();
    // When the count has just dropped below the maximum, a full period starts now; otherwise it
    // runs from the last recovery time in the profile.
    const int64_t next = info == ItemChangeEventParam::ChangeToNotFull
                             ? now + kSpinRegenMs
                             : pm.SpinsRecoverTime() + kSpinRegenMs;
    if (now < next) {
        // Rounds up, so 1500 ms shows 2 seconds and 1 ms still shows 1. Zero appears only when the
        // time is really over.
        const int64_t seconds = (next - now + 999) / 1000;
        SetRegenText(LocaleManager::LFormat("slot_spins_regen", pm.RecoverSpinsEachTime(),
                                            TimeUtil::second2String(seconds, true)));
        return;
    }
    // The timer comes back here every second, so the flag keeps one request in flight at a time.
    if (!_requestingRefreshSpin)
        RequestRefreshSpins();
    SetRegenText("00:00");
}

void SlotManager::RequestRefreshSpins() {
    _requestingRefreshSpin = true;
    // The processor is created once and run again for later requests.
    if (!refreshSpinProcessor) {
        Handle<SlotManager> self(this);
        refreshSpinProcessor = NetRequestProcessor::Create(
            std::make_shared<QKC2SRefreshSpins>(),
            [self](const std::string&) {
                // A failure clears the flag too; otherwise the countdown would stay at zero and
                // never ask again.
                if (auto* m = self.Get())
                    m->_requestingRefreshSpin = false;
            },
            "QKS2CRefreshSpins",
            [self](const NetManager::S2CPtr& base) {
                auto* m = self.Get();
                if (!m)
                    return;
                m->_requestingRefreshSpin = false;
                // A reply of another type or an unsuccessful one changes nothing in the profile,
                // and the next tick can ask again.
                auto reply = std::dynamic_pointer_cast<QKS2CRefreshSpins>(base);
                if (!reply || !reply->Succeed())
                    return;
                // The time first: the spin change redraws the countdown from it.
                auto& pm = HProfileManager::Instance();
                pm.RefreshRecoverTime(reply->spinsRecoverTime);
                // The count is optional in the reply; without it the profile keeps its own.
                if (reply->spins)
                    pm.RefreshSpins(*reply->spins, HProfileManager::Notify::Screens);
                if (reply->recoverSpinCount > 0)
                    LogPropGet(ItemType::Spins, reply->recoverSpinCount, "spin_auto_recover");
            },
            WaitingOverlay::None, kRefreshSpinsTimeout);
    }
    refreshSpinProcessor->Process();
}

void SlotManager::OnSpinRewardPresented(IEventParam* p) {
    const auto* shown = dynamic_cast<SpinRewardPresentedParam*>(p);
    if (!shown) {
        Log::Error(kTag, "OnSpinRewardPresented(): the event carries no spin count");
        return;
    }
    // Only the slot on show moves its spin text.
    if (Current() == this)
        addSpinTextMoveTips(shown->spins);
}

void SlotManager::addSpinTextMoveTips(int64_t spins) {
    if (HSlotOperationController* panel = _slotController.Get())
        panel->spinRewardAnim(spins);
}

// The panel receives the counter refresh as a callback. Without a panel the refresh runs at once.
void SlotManager::shieldToSpinAnim(int32_t spins) {
    HSlotOperationController* panel = _slotController.Get();
    Handle<SlotManager> self(this);
    auto refresh = [self] {
        if (auto* m = self.Get())
            m->RefreshSpins({}, true);
    };
    if (panel)
        panel->shieldToSpinAnim(spins, refresh);
    else
        refresh();
}

// Plays the gain of spins that the profile already holds, in three timed steps: a short pause, the
// flight, and the counter's rise. The counter and onFinish wait for the end of the flight, and the
// closing event comes last.
void SlotManager::showSpinAnim(int32_t spins, std::function<void()> onFinish) {
    slot::ForbidInteract(true);
    auto& pm = HProfileManager::Instance();
    const int32_t max = pm.MaxSpinCount();
    const int32_t current = pm.Spins();
    const int32_t before = current - spins;
    // Lasts longer the more of the bar is filled. With a maximum of 50, a gain of 20 that ends at
    // 60 started at 40, so 10 spins fill the bar: 10 / 50 * 2 + 0.5 = 0.9 seconds. A bar that was
    // already full takes 0.6.
    const double d =
        before < max && max > 0
            ? std::min(max + spins - current, spins) / static_cast<double>(max) * 2 + 0.5
            : 0.6;
    Handle<SlotManager> self(this);
    // The lambda is mutable so that it can move onFinish on into the next timer.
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
            // Captures nothing from the manager, so this last step runs even if the manager goes
            // in between. The event tells the settlement that the item animation is over.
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
    // The bet may change only between spins: not during auto spin, not while reels turn or settle,
    // and not while clicks are off. A refused click leaves the tutorial step open.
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
    Button* bet = _slotController ? _slotController->m_betButton.Get() : nullptr;
    if (!bet)
        return;
    // The guided area calls the same handler as the button, so a click there changes the bet and
    // finishes the step.
    UIGuider::Instance().GuideRect(bet->node(), OwnerClick(this, &SlotManager::OnClickBet),
                                   {.showHand = true, .transparentMask = true});
}

// Returns true only when the mask is really put up. False means the step is done or cannot be
// shown, and onEnter() then tries the weaker hint.
bool SlotManager::CheckSpinGuide() {
    if (GuideUtil::IsGuideFinished(GuideStep::Spin))
        return false;
    SpinButton* button = _spinBtn.Get();
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Guide", "GuideSpinMask");
    if (!button || !prefab)
        return false;
    UIGuider& guider = UIGuider::Instance();
    // Removes the previous guide before the new mask is handed over.
    guider.Hide();
    Node& maskNode = ScreenTemplate::Instantiate(*prefab);
    if (auto* mask = maskNode.GetComponent<CustomGuideMaskController>()) {
        // The mask may outlive the button, so it holds a handle and ignores clicks once the button
        // has gone.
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
    // The hint needs at least one spin to point at, and it stops for good once the server counts
    // the tutorial as finished.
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
    // With an animation the counter is not touched here; showSpinAnim() refreshes it when the
    // flight ends.
    if (param->anim)
        showSpinAnim(param->itemNum, param->onAnimFinish);
    else
        RefreshSpins(param->extraParam, false);
}

void SlotManager::OnBetChanged(IEventParam*) {
    // The old panel's close shows the badge again; the badge then hides for the new bet.
    UIManager::Instance().CloseUI<QKBetChangeController>();
    if (SlotCoinKingController* king = _coinKingController.Get())
        king->hideBet();
    const int32_t bet = HProfileManager::Instance().Bet();
    // A bet of 1 gets no popup, nor does a slot that is off screen, but the label below is written
    // in every case.
    if (bet > 1 && SlotShown()) {
        Handle<SlotManager> self(this);
        QKBetChangeController::createAndPopup(bet, [self] {
            if (SlotManager* m = self.Get())
                if (SlotCoinKingController* king = m->_coinKingController.Get())
                    king->showBet();
        });
    }
    WriteBetLabel();
}

void SlotManager::RefreshCoinKing(IEventParam* p) {
    SlotCoinKingController* king = _coinKingController.Get();
    if (!king)
        return;
    // The cast gives null for a missing parameter or one of another type, and the target is then
    // refreshed without animation.
    auto* param = dynamic_cast<animParam*>(p);
    king->Refresh(slot::RaidTarget(), param && param->anim);
}

std::optional<std::string> SlotManager::getSlotSprite(const std::string& name) const {
    const HSlotAtlasController* atlas = _slotAtlasController.Get();
    return atlas ? atlas->Sprite(name) : std::nullopt;
}

bool SlotManager::SlotShown() const {
    return _holder && _holder->activeInHierarchy();
}

Text* SlotManager::ResultLabel() const {
    return _slotController ? _slotController->m_resultLabel.Get() : nullptr;
}

// Serves two cases with one event: a result parameter writes and shows the text, and anything else
// shrinks the label out of sight.
void SlotManager::OnShowSpinResult(IEventParam* p) {
    Text* label = ResultLabel();
    if (!label)
        return;
    if (auto* param = dynamic_cast<SpinResultEventParam*>(p)) {
        label->text = param->SpinResultText;
        ShowResultEffect(param->coinBoomValue);
        return;
    }
    Node* n = &label->node();
    // Ends a running tween first, so that two of them do not set the scale at once.
    Tween::Kill(n);
    Handle<Node> target(n);
    Tween::To(n, n->transform().scale.x, 0.0, 0.12, [target](double v) {
        if (Node* t = target.Get())
            t->transform().scale = {static_cast<float>(v), static_cast<float>(v), 1};
    });
}

void SlotManager::ShowResultEffect(int64_t coinBoomValue) {
    Text* label = ResultLabel();
    if (!label)
        return;
    Node* n = &label->node();
    Tween::Kill(n);
    // Undoes the shrinking done by OnShowSpinResult(), which leaves the label at scale zero.
    n->transform().scale = {1, 1, 1};
    // Created on demand as a child of the result label. It disappears with the old body, so the
    // first result on a new one makes it again.
    if (!_coinBoomLabel)
        _coinBoomLabel = &AddLabel(*n, "CoinBoom");
    _coinBoomLabel->text.clear();
    if (coinBoomValue <= 0)
        return;
    _coinBoomSeq.Cancel();
    Handle<SlotManager> self(this);
    // The ordinary result stays for 0.35 seconds and is then replaced by the coin-boom value. The
    // labels are looked up again, because the body may have been replaced in the meantime.
    _coinBoomSeq = Timer::Delay(0.35, [self, coinBoomValue] {
        auto* m = self.Get();
        Text* result = m ? m->ResultLabel() : nullptr;
        if (!result || !m->_coinBoomLabel)
            return;
        result->text.clear();
        m->_coinBoomLabel->text = Util::toThreeParts(coinBoomValue);
        EffectManager::Instance().showCoinBoomEffect("coinBoomCoin", WorldPosition(result->node()));
    });
}

void SlotManager::OnReturnToSlot(IEventParam* p) {
    // The after-raid checks end by letting the settlement finish ("SlotItemAnimEnd").
    checks::ShowAfterRaidPop();
    if (auto* param = dynamic_cast<ReturnToSlotEventParam*>(p)) {
        if (param->SceneType == SceneType::Attack)
            LogManager::LogBeginner("attack", "return_slot");
        if (param->SceneType == SceneType::Raid) {
            // Makes RefreshCoinKing() animate the new target. The parameter lives on this stack
            // frame, so listeners must not keep the pointer.
            animParam a;
            a.anim = true;
            EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged, &a);
        }
    }
    CheckWeakGuideSpin();
}

void SlotManager::OnSuperBet(IEventParam*) {
    Node* badge = _slotController ? _slotController->superBetNode.Get() : nullptr;
    if (!badge)
        return;
    const bool shown = HProfileManager::Instance().showSuperBet();
    // The badge follows the profile even while the slot is hidden; only the popup needs the slot
    // on screen.
    badge->SetActive(shown);
    if (shown && SlotShown())
        QKSuperBetShowController::createAndPopup(WorldPosition(*badge));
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

void SlotManager::OnActivityValueChanged(IEventParam* p) {
    auto* param = dynamic_cast<ActivityParam*>(p);
    if (!param || !param->activity ||
        !ActivityType::isCollectActivity(param->activity->getActivityType()))
        return;
    // The id is kept rather than the activity, which may have ended before the icon animation
    // does; the callback looks it up again and checks that it is open.
    const int32_t id = param->activity->getActivityId();
    Handle<SlotManager> self(this);
    auto after = [self, id, finish = param->onAnimFinish] {
        auto* event = dynamic_cast<CollectActivity*>(ActivityManager::Instance().getActivity(id));
        if (event && event->isOpen()) {
            event->clearChangedValue();
            // A section reward still waiting at this point is logged as an error, and the bar is
            // set up afresh from the activity's data.
            if (event->hasSectionReward()) {
                if (SlotManager* m = self.Get())
                    if (HSlotActivityController* bar = m->_activityController.Get())
                        bar->initCollectActivity(false);
                const ActivityData& d = *event->getActivityData();
                LogManager::logError("CollectRewardNotGet",
                                     "current:" + std::to_string(d.collectCount) +
                                         ",max:" + std::to_string(d.collectMax) +
                                         ",section:" + std::to_string(d.collectRewardIndex) +
                                         ",id:" + std::to_string(id));
            }
        }
        // Runs whether or not the event is still open, because the sender may be waiting for it.
        if (finish)
            finish();
    };
    if (HSlotActivityController* bar = _activityController.Get())
        bar->showIconAnim(id, std::move(after));
    else
        after();
}

void SlotManager::OnCollectActivityRefresh(IEventParam* p) {
    auto* param = dynamic_cast<refrshActivityParam*>(p);
    if (HSlotActivityController* bar = _activityController.Get())
        bar->initCollectActivity(param && param->fromLogin);
}

void SlotManager::OnActivityReelJoined(IEventParam*) {
    // Only the current manager rebuilds its pooled event symbols.
    if (HPirateSpinLayer* layer = _spinController.Get(); layer && Current() == this)
        layer->resetActivitySymbolObjPool();
}

// ---- panel ----

void SlotManager::show() {
    if (auto* h = _holder.Get())
        h->SetActive(true);
}

void SlotManager::hide() {
    if (auto* h = _holder.Get())
        h->SetActive(false);
    // The guide may point at something in the slot, so it goes with it. The instance test avoids
    // creating a guider just to hide it.
    if (UIGuider::HasInstance())
        UIGuider::Instance().Hide();
}

void SlotManager::onEnter() {
    Log::Info(kTag, "onEnter(): the slot panel is shown");
    // Paired with the pop in onLeave(), so each entry needs its own leave to keep the scene stack
    // level.
    LogicSceneStack::Instance().pushLogicScene(LogicScene::spin);
    LogManager::LogBeginner("slot", "enter");
    if (Hud* hud = Hud::Current(); hud && hud->GuidesSwipeLeft())
        hud->guideToSlotOver();
    // The full spin step takes precedence; the weak hint is tried only when that step was not
    // shown.
    if (!CheckSpinGuide())
        CheckWeakGuideSpin();
    // The island popup appears once per change and takes the place of the pet check. That check is
    // also skipped while clicks are off, as they are during the login popups.
    if (_islandChanged) {
        checks::ShowSwitchIslandPopup();
        _islandChanged = false;
    } else if (clickFlag) {
        checks::CheckPetDefenseInSlot(false);
    }
}

void SlotManager::onLeave(PanelEnum nextPanel) {
    Log::Info(kTag, std::string("onLeave(): on to the ") + PanelEnumName(nextPanel) + " panel");
    if (LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
}

void SlotManager::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void SlotManager::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

const std::string& SlotManager::SpinCounterText() const {
    return TextOf(_slotController ? _slotController->m_spinsLabel : Handle<Text>());
}
const std::string& SlotManager::SpinRegenText() const {
    return TextOf(_slotController ? _slotController->m_extraSpinsLabel : Handle<Text>());
}
const std::string& SlotManager::BetText() const {
    return TextOf(_slotController ? _slotController->m_betLabel : Handle<Text>());
}
const std::string& SlotManager::ResultText() const {
    return TextOf(_slotController ? _slotController->m_resultLabel : Handle<Text>());
}
const std::string& SlotManager::CoinBoomText() const {
    return TextOf(_coinBoomLabel);
}
const std::string& SlotManager::SpinTipsText() const {
    return TextOf(_slotController ? _slotController->rewardSpinLabel : Handle<Text>());
}
const std::string& SlotManager::ShieldToSpinText() const {
    return TextOf(_slotController ? _slotController->shieldToSpinLabel : Handle<Text>());
}
bool SlotManager::SuperBetShown() const {
    // Reads the badge's own switch, so it can be true while the holder above it is hidden.
    return _slotController && _slotController->superBetNode &&
           _slotController->superBetNode->activeSelf();
}
bool SlotManager::BetButtonShown() const {
    return _slotController && _slotController->m_betButton &&
           _slotController->m_betButton->node().activeSelf();
}

}  // namespace tolvaro
