#pragma once

#include <cstdint>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "engine/Tween.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// The coin counter: follows the player's coins, counting to each new value over a second, and
// opens the store when tapped. Parts: "CoinImage" (flying coins aim at it), "More" (Image, the
// "+" shown while tappable) and "Num" (Text); the button on its own node calls OnClick.
class CurrencyController : public Component {
  public:
    static constexpr double ANIM_DURATION = 1.0;

    void RefreshCoin(bool animate);
    void _RefreshCoin(int64_t num);
    void OnClick();
    void SetCanClick(bool canClick);

    Node* CoinImageHolder = nullptr;
    int64_t currCoinNum() const { return _currCoinNum; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnItemChanged(IEventParam* param);

    Image* moreImage = nullptr;
    Text* numText = nullptr;
    int64_t _currCoinNum = 0;
    TweenHandle _tweener;
    bool _canClick = true;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
