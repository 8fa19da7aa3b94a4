#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "store/QKStoreCellController.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IEventParam;
class VikingQuestActivity;

// The viking quest's coin store, opened when the coins do not cover the bet: one cell per
// offer of the event (three at most; cells without an offer are hidden), each buying through
// the store. A purchase of one of these offers closes it; the goods come through the store's
// own granted-goods path. Template "UI/Store/StoreVikingPopup": "Cell0" to "Cell2" (each
// holding a store cell), "BtnClose".
class QKStoreVikingController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKStoreVikingController";
    static constexpr size_t kCells = 3;

    static QKStoreVikingController* createAndPopup(VikingQuestActivity* activity);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;

    QKStoreCellController* cell(size_t i) const {
        return i < kCells ? coinCellList[i].Get() : nullptr;
    }
    size_t shownCells() const { return storeDic.size(); }

  private:
    void RefreshLocalizedPrice();
    void OnPurchaseSuccess(IEventParam* param);
    void OnStoreUpdate(IEventParam*);

    std::array<Handle<QKStoreCellController>, kCells> coinCellList;
    std::map<std::string, Handle<QKStoreCellController>> storeDic;
    int32_t activityId = 0;
    bool _contextSet = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
