#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class BuildingController;

// One star slot of a price tag; its foreground is the lit star.
class IslandShopItemStar : public Component {
  public:
    Handle<Node> fg;
    void Show();
    void Hide();
};

// The price tag over a building of the player's island: the coins of the next step, a hammer
// or a repair icon, the building's stars out of the island's maximum, and, while the
// island-mania event discounts the building, the price before the discount above it. A tap
// builds or repairs.
class IslandUpgradeItem : public Component {
  public:
    static constexpr int64_t kLongPrice = 1'000'000'000;
    float shortRectWidth = 148;
    float longRectWidth = 184;
    float shortLabelWidth = 112;
    float longLabelWidth = 148;
    float islandManiaHeight = 90;
    float normalHeight = 66;
    float offset = 0.2f;  // world units to the right of the anchor

    // A tag built from its template under `parent` (the island overlay); null without one.
    static IslandUpgradeItem* createItem(int32_t maxStar, BuildingController* controller,
                                         Node* parent);

    void init(int32_t maxStar, BuildingController* controller);
    void setPosition(float x, float y, float z);
    // `price` is what the step costs now (after any discount), `star` the lit stars.
    void refresh(int64_t price, int32_t star, bool fix);
    void onClick();
    void beginBuild();
    void endBuild();

    Handle<Node> rootNode;
    Handle<Node> backNode;
    Handle<Text> originPrice;
    Handle<Node> fixImage;
    Handle<Node> upgradeImage;
    Handle<Text> priceLabel;
    Handle<Node> starNode;
    int32_t maxStar() const { return _maxStar; }

  private:
    void Bind();
    IslandShopItemStar* Star(int32_t index) const;

    Handle<BuildingController> _controller;
    int32_t _maxStar = 0;
};

}  // namespace tolvaro
