#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Texture.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"

namespace tolvaro {

class CardPackInterface;
class RedPointController;
class IEventParam;

// One set tile of the album: picture ("Icon"), lock ("Lock", "Lock/Text"), name ("Name"),
// progress ("Progress" with "Progress/Fill" and "Progress/Text"), complete mark ("Complete"),
// golden-trade badge ("GoldenTradeBack", "GoldenTradeIcon") and the set's new-card count
// ("RedPoint" with "RedPoint/Num"). A Button on the tile's node opens the set popup.
class CardPackItem : public Component {
  public:
    Handle<Image> iconImage;
    Handle<Node> lockObj;
    Handle<Text> lockText;
    Handle<Text> nameText;
    Handle<Node> progressObj;
    Handle<Image> progressFg;
    Handle<Text> progressText;
    Handle<Node> completeObj;
    Handle<Node> goldenTradeBack;
    Handle<Node> goldenTradeIcon;
    Handle<RedPointController> redPoint;

    // The tile of a list: its screen loads the picture.
    void setDataSource(CardPackInterface* controller, const TableCardPack& data);
    // A tile on its own (the set-complete popup): it loads and owns its picture.
    void Init(const TableCardPack& data);
    void Refresh();
    void RefreshName();
    void RefreshLock();
    void RefreshProgress();
    void RefreshIcon();
    void refreshNewCount();
    void setGoldenTradeActivity(const std::optional<std::vector<int32_t>>& tradableGoldenCards);
    void OnClick();
    void HideProgress();
    void SetCanClick(bool flag) { _canClick = flag; }

    bool unlocked() const { return _unlocked; }
    const std::optional<TableCardPack>& data() const { return _data; }
    // Owned and total cards as the progress shows them.
    int32_t OwnedCount() const;
    int32_t TotalCount() const;

  protected:
    void Awake() override;

  private:
    void Bind();
    void ComputeUnlocked();
    void OnWildCardEvent(IEventParam*);
    void OnCloseCardPop(IEventParam*);
    void OnGoToNextIsland(IEventParam*);

    std::optional<TableCardPack> _data;
    CardPackInterface* _controller = nullptr;
    bool _unlocked = false;
    bool _canClick = true;
    bool _bound = false;
    // The picture this tile loaded itself (Init); a list's screen keeps its own.
    std::shared_ptr<Texture> _ownTexture;
    ScopedConnections _connections;
};

// A row of the album list: three set tiles ("Item0", "Item1", "Item2").
class QKCardPackItemList : public Component {
  public:
    static constexpr int kTilesPerRow = 3;
    std::vector<Handle<CardPackItem>> cardPackItems;

    void setDataSource(CardPackInterface* controller,
                       std::shared_ptr<const std::vector<TableCardPack>> cardPacks,
                       std::optional<std::vector<int32_t>> goldenCardTradeActivity);
    // Shows the sets of row `idx`; tiles past the last set are hidden.
    void ScrollCellIndex(int idx);
    int index() const { return _idx; }

  protected:
    void Awake() override;

  private:
    CardPackInterface* _controller = nullptr;
    std::shared_ptr<const std::vector<TableCardPack>> _cardPacks;
    std::optional<std::vector<int32_t>> _goldenCardTradeActivity;
    int _idx = -1;
};

}  // namespace tolvaro
