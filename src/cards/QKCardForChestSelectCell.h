#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class CardItemShow;
class IEventParam;
class QKCardForChestController;

// One spare card of the recycle screen ("Card", "NumberLabel", "AddButton", "AddDisable",
// "MinusButton"): its selected copies of the spare ones, with + and − to change them by hand.
class QKCardForChestCardItem : public Component {
  public:
    Handle<CardItemShow> cardItem;
    int32_t cardId = 0;
    int32_t cardCount = 0;
    Handle<Text> numberLabel;
    Handle<Node> addButton;
    Handle<Node> buttonAddDisable;
    Handle<Node> minusButton;
    bool isEnable = false;

    void Bind();
    void Fill(int32_t id, QKCardForChestController& screen);
    void Hide();
    void Refresh();
    void OnAdd();
    void OnMinus();

  private:
    void OnTradeFull(IEventParam*);
    QKCardForChestController* _screen = nullptr;
    ScopedConnection _fullListener;
};

// A row of three spare cards; the slots past the end of the list are hidden.
class QKCardForChestSelectCell : public Component {
  public:
    static constexpr int kColumns = 3;
    std::vector<Handle<QKCardForChestCardItem>> items;

    void Bind();
    void Fill(int row, const std::vector<int32_t>& cardIdList, QKCardForChestController& screen);
};

}  // namespace tolvaro
