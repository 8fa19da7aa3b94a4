#pragma once

#include <string_view>

#include "cards/CardAlbumBase.h"
#include "engine/ScopedConnection.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IEventParam;

// The album as a popup (template "UI/Card/CardPackPopup": "List", "Boost", "Chest",
// "InfoButton", "StoreButton", "CloseButton"), opened by the exchange screens to send the
// player back to the album. A recycle trade closes it.
class QKCardPackPopupController : public UIPopupBase, public CardAlbumBase {
  public:
    static constexpr std::string_view ClassName = "QKCardPackPopupController";

    static QKCardPackPopupController* createAndPopup();

    using UIPopupBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Init();
    void Close() override;
    void DestroySelf() override;
    void OnStore();

  protected:
    std::string_view AlbumTag() const override { return ClassName; }
    void OnDestroy() override;

  private:
    void OnCardTradeOver(IEventParam*);
    ScopedConnections _connections;
    bool _scenePushed = false;
};

}  // namespace tolvaro
