#pragma once

#include <string_view>

#include "cards/CardAlbumBase.h"
#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

class IEventParam;

// The album panel of the player scene (panel 1; template "CardPackPanel" of the UI group
// "Card"): the set list under "Content" ("Content/List", "Content/Boost", "Content/Chest"
// with its red dot, "Content/InfoButton", "Content/StoreButton"), or "Lock" while the album is
// not open yet. Filled once at Init and again each time the player comes to it.
class CardPanelController : public Component, public PanelInterface, public CardAlbumBase {
  public:
    static constexpr std::string_view ClassName = "CardPanelController";

    Handle<Node> contentNode;
    Handle<Node> lockNode;

    // The panel from its template under `parent`, initialised; null without the template.
    static CardPanelController* Create(Node& parent);

    void Init();
    void refreshLock();

    void show() override;
    void hide() override;
    void disableScrollView() override;
    void enableScrollView() override;
    void onPreEnter() override;
    void onEnter() override;
    void onLeave(PanelEnum nextPanel) override;
    void movePanel(float posX) override;
    void panelMoveAnim(float posX, std::function<void()> moveEnd) override;

    void OnStore();
    void checkCardForChest();

  protected:
    std::string_view AlbumTag() const override { return ClassName; }
    void OnDestroy() override;

  private:
    void OnCardTradeOver(IEventParam*);
    void OnGoToNextIsland(IEventParam*);
    bool _scrollEnabled = true;
    ScopedConnections _connections;
};

}  // namespace tolvaro
