#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

class Button;
class HPirateSpinLayer;
class HSlotActivityController;
class HSlotAtlasController;
class HSlotOperationController;
class SlotCoinKingController;
class Image;
class IEventParam;
class NetRequestProcessor;
class Node;
class SpinButton;
class Text;

// The slot panel of the player scene: assembles the island's slot body with its spin layer and
// spin button, shows spins, bet and result texts, regenerates spins against the server's clock,
// steps the bet, plays the spin-gain animation and says whether another screen may open now.
class SlotManager : public Component, public PanelInterface {
  public:
    static constexpr int64_t kSpinRegenMs = 3'600'000;
    static constexpr double kRefreshSpinsTimeout = 4.0;
    // The slot body's screen mask: its layer, the sorting range it clips and how much taller
    // than the screen it is; the main body draws inside that range.
    static constexpr const char* kSlotLayer = "Slot";
    static constexpr int kMaskBackOrder = -1;
    static constexpr int kMaskFrontOrder = 3;
    static constexpr float kMaskOffsetY = 40;
    static constexpr int kMainBodyOrder = 2;
    // The pet button's place and touch size, in world units beside the spin button.
    static constexpr float kPetButtonX = -2.4f;
    static constexpr float kPetButtonY = -4.0f;
    static constexpr float kPetButtonSize = 1.5f;

    // The slot manager of the running player scene, or null.
    static SlotManager* Current();

    SlotManager();
    ~SlotManager() override;

    // Set-up for the player's current island; called again when the island changes. The slot
    // body is the one the island's slot bundle built (its reel strips come with it); the slot
    // bundle of the island set up before is unloaded. Without a body the panel assembles the
    // built-in one.
    void Init(int32_t islandId, Node* slotObj, const std::string& islandName);
    void Init(int32_t islandId);
    bool canLeaveSlotUI(bool stopAuto);
    void SetIslandChanged() { _islandChanged = true; }
    void setClickEnabled(bool flag);
    bool clickEnabled() const { return clickFlag; }

    void shieldToSpinAnim(int32_t spins);
    void showSpinAnim(int32_t spins, std::function<void()> onFinish);
    void RefreshSpins(const std::string& info, bool anim);
    void RefreshSpinExtraLeftTime(const std::string& info);
    void addSpinTextMoveTips(int64_t spins);
    // The tutorial's spin step: the spin mask, the hand and the dialog; false when done.
    bool CheckSpinGuide();
    void CheckWeakGuideSpin();
    void CheckGuideBet();
    void OnClickBet();
    // The spin button's pictures: the coin-boom event's while it runs, else the island's back
    // and front with the common normal, pressed and label pictures.
    void changeSpinButtonDec();

    // Panel operations.
    void show() override;
    void hide() override;
    void onEnter() override;
    void onLeave(PanelEnum nextPanel) override;
    void movePanel(float posX) override;
    void panelMoveAnim(float posX, std::function<void()> moveEnd) override;

    HPirateSpinLayer* spinController() const { return _spinController.Get(); }
    SpinButton* spinBtn() const { return _spinBtn.Get(); }
    // The pet button: the pet in battle standing beside the spin button, where flying pet
    // items land.
    Node* petBtn() const { return _petBtn.Get(); }
    Node* holder() const { return _holder.Get(); }
    // Where flying spins land and the spin-gain effect plays: the middle of the slot body.
    Node* coinAnimCenter() const { return _coinAnimCenter.Get(); }
    HSlotOperationController* slotController() const { return _slotController.Get(); }
    // A picture of the island's slot atlas; none when the slot body has no atlas or the atlas
    // lacks it.
    std::optional<std::string> getSlotSprite(const std::string& name) const;
    SlotCoinKingController* coinKingController() const { return _coinKingController.Get(); }
    // The collect event's bar on the slot body.
    HSlotActivityController* activityController() const { return _activityController.Get(); }
    // The panel's texts (the operation panel draws them on screen).
    const std::string& SpinCounterText() const;
    const std::string& SpinRegenText() const;
    const std::string& BetText() const;
    const std::string& ResultText() const;
    const std::string& CoinBoomText() const;
    const std::string& SpinTipsText() const;
    // The "+n" of shields turned into spins.
    const std::string& ShieldToSpinText() const;
    bool SuperBetShown() const;
    bool BetButtonShown() const;
    bool IsRequestingRefreshSpin() const { return _requestingRefreshSpin; }
    int showCount() const { return _showCount; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void BuildPanel();
    void BuildSlotBody(Node* slotObj);
    // The body, its back and its front are drawn only on the visible screen.
    void ClipToScreen(Node& body);
    void RegisterEvents();
    void UnregisterEvents();
    void RequestRefreshSpins();
    void ShowResultEffect(int64_t coinBoomValue);
    void SetRegenText(const std::string& text);
    void WriteBetLabel();
    // The slot panel shows on the player scene.
    bool SlotShown() const;
    Text* ResultLabel() const;

    void OnItemChanged(IEventParam* p);
    void OnSpinRewardPresented(IEventParam* p);
    void OnBetChanged(IEventParam* p);
    void OnShowSpinResult(IEventParam* p);
    void OnReturnToSlot(IEventParam* p);
    void OnSuperBet(IEventParam* p);
    void RefreshCoinKing(IEventParam* p);
    void OnStartSwitchIsland(IEventParam* p);
    void OnActivityStartOrEnd(IEventParam* p);
    void OnActivityValueChanged(IEventParam* p);
    void OnCollectActivityRefresh(IEventParam* p);
    // Joined events ride on the reels: the player's slot takes up or drops the event symbol.
    void OnActivityReelJoined(IEventParam* p);

    Handle<Node> _holder;
    Handle<Node> _slotBody;
    Handle<Node> _coinAnimCenter;
    Handle<SpinButton> _spinBtn;
    Handle<Node> _petBtn;
    Handle<HPirateSpinLayer> _spinController;
    Handle<HSlotOperationController> _slotController;
    Handle<HSlotAtlasController> _slotAtlasController;
    Handle<SlotCoinKingController> _coinKingController;
    Handle<HSlotActivityController> _activityController;
    Handle<Text> _coinBoomLabel;
    Handle<Image> _spinButtonWords;

    TimerHandle _refreshSpinLeftTimeTimer;
    TimerHandle _coinBoomSeq;
    int _showCount = 0;
    int32_t _islandId = 0;
    std::string _slotIslandName;
    bool _islandChanged = false;
    bool clickFlag = true;
    std::unique_ptr<NetRequestProcessor> refreshSpinProcessor;
    bool _requestingRefreshSpin = false;
    bool _registeredEvents = false;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
    // Held for the slot's whole life, whether or not its other events are registered.
    ScopedConnection _spinRewardPresented;
};

}  // namespace tolvaro
