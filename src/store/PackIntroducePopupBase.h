#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "net/StateRequest.h"
#include "store/FreeTierClaims.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class MultiTiersPackActivity;
class PackCellBase;
class Product;
class QKS2CPurchaseGrant;

// What the four pack popups of a multi-tier pack share: the countdown, the description, one
// cell per product, taking the current tier (a paid tier through the store's purchase, a free
// one through the pack's own claim), and the grant: the popup steps aside, the goods are
// presented and credited once, and the popup comes back to animate the tier that was taken
// and the one that opens next. A grant reaches the popup by one path only: a bought tier's
// pushed grant through the store, which passes it on while a pack popup is open, and a free
// tier's grant as the reply to its claim, which the store's free-tier claims send and apply
// (presented here while the popup is open). Closing and buying wait while a claim, a grant or
// an animation is under way. Arguments: 0 the event id, 1 the continuation, which runs once
// when the popup goes. Template parts: "TimeLabel" and "DescLabel" (Text), "CloseButton".
class PackIntroducePopupBase : public UIPopupBase {
  public:
    static constexpr double kClaimTimeout = FreeTierClaims::kClaimTimeout;
    static constexpr int kTimeoutErrorCode = -200;

    int32_t interval = 1;
    // A grant or an animation is under way.
    bool animFlag = false;
    // A free tier's claim waits for its reply.
    bool claimFlag = false;
    // The tier index from before the last grant.
    int32_t lastTiersIndex = 0;
    Handle<Text> timeLabel;
    Handle<Text> textLabel;
    std::vector<Handle<PackCellBase>> cellControllerList;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void ShowOver() override;

    MultiTiersPackActivity* getActivity() const;
    int32_t activityId() const { return _activityId; }
    void refreshTime();
    void onClose();
    // Takes the event's current tier.
    void buyProduct();
    // Takes `product` of the event: a paid one through the store, a free one by its claim.
    void takeProduct(const Product& product);
    void onPurchaseGranted(const std::shared_ptr<QKS2CPurchaseGrant>& message);
    void onTimeOut();
    // Back after the goods were presented.
    virtual void reOpen();
    // The taken tier finishes and the next one opens.
    virtual void showNextTier();
    size_t cellCount() const { return cellControllerList.size(); }
    PackCellBase* cellAt(int32_t index) const;

  protected:
    // Opens `Popup` from the template at `path` for event `activityId`; null (and nothing
    // opened) without a path or when the template cannot be had.
    template <class Popup>
    static Popup* OpenFrom(const std::string& path, int32_t activityId,
                           std::function<void()> continuation) {
        if (path.empty())
            return nullptr;
        UIPathHelper::setUIPath(Popup::ClassName, path);
        return UIManager::Instance().OpenPopup<Popup>(Args{activityId, std::move(continuation)});
    }
    void OnDestroy() override;
    // The family's cells for the event's products.
    virtual void createProductView() = 0;
    virtual std::string descKey() const { return "multipack_desc1"; }
    // The pick-one popup closes once the goods are presented instead of coming back.
    virtual bool closesAfterGrant() const { return false; }
    // Goods holding a voyage ticket take the player on the voyage first; the popup comes back
    // with its mask when the voyage is over.
    virtual bool makesVoyageDetour() const { return false; }
    // The last tier was bought out and nothing follows: the picture reveal of the flip
    // variants; the others are idle again.
    virtual void showAllTaken() { animFlag = false; }
    // The products of the event, or none (then the popup closes on the next tick).
    const std::vector<std::shared_ptr<Product>>* products() const;
    // The template's own cells, "Cells/<any name>" in order, for the families that lay their
    // products out on them.
    std::vector<Handle<Node>> templateCells();
    // A `Cell` on each of `cells` in order for the event's product of its place; a cell without
    // a product hides.
    template <class Cell>
    void placeCells(const std::vector<Handle<Node>>& cells) {
        placeCells(cells, [](Node& cell) -> PackCellBase& { return cell.AddComponent<Cell>(); });
    }
    void placeCells(const std::vector<Handle<Node>>& cells,
                    const std::function<PackCellBase&(Node&)>& addCell);

  private:
    // Whether the claim's grant is presented here.
    bool onClaimEnded(const StateRequest::Result& result);
    void onS2CProtoEvent(IEventParam* param);
    void onVoyageOver(IEventParam* param);
    void runContinuation();

    int32_t _activityId = 0;
    std::function<void()> _continuation;
    TimerHandle _timer;
    ScopedConnections _connections;
    bool hasVoyageTreasure = false;
    bool itemToActivityJoinAndReOpen = false;
};

}  // namespace tolvaro
