#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class CardItem;
class IEventParam;

// The colours of a set's title bar by the set's colour name; the colours are hexadecimal text
// without "#".
struct CardPackColor {
    std::string colorText;
    std::string shadowColor;
    std::string outLineColor;
};

// "#rrggbb" as a colour; nullopt for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

// The cards of one set (template "UI/Card/CardPopup"): "TitleBg", "Title" (with Shadow and
// Outline), "Complete", "Tip", "Cards/Card0".. (one card per card of a set), "Boost" with
// "Boost/Label", "Rewards", and the buttons "LeftButton", "RightButton", "CloseButton". The
// arrows step through the unlocked sets, wrapping around. Closing forgets the new marks of
// every set it showed.
class QKCardPopupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardPopupController";

    Handle<Image> titleBg;
    Handle<Text> titleText;
    Handle<Node> completeText;
    Handle<Node> tipText;
    std::vector<Handle<CardItem>> items;
    Handle<Node> cardSetBoostNode;
    Handle<Text> cardSetPercent;
    Handle<Node> rewardNode;

    std::optional<TableCardPack> _data;
    SpriteAtlasPtr atlas;
    std::map<std::string, CardPackColor> cardPackColorDic;
    std::set<int32_t> shownCardPackDic;
    std::optional<std::vector<TableCardPack>> _cardPacks;

    // Argument: the set row.
    static QKCardPopupController* createAndPopup(const TableCardPack& cardPack);

    using UIPopupBase::Init;
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Init();
    void OnLeft();
    void OnRight();
    void checkCardSetBoost();
    void Close() override;

  private:
    void Step(int delta);
    void OnCardRefresh(IEventParam*);
    ScopedConnections _connections;
};

}  // namespace tolvaro
