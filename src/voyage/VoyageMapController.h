#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"

namespace tolvaro {

class VoyageTreasureActivity;

// One section of the voyage map: four stage points with their numbers and the lines between
// them. Points before the ship are dimmed, points past the run's length are hidden. Its
// template part has "Stage0" to "Stage3", each with "Label" and "Line".
class VoyageMapItem : public Component {
  public:
    static constexpr int kStageCount = 4;
    static constexpr float kPassedAlpha = 135.0f / 255.0f;

    // Returns the local x of the ship's point when the ship stands in this section.
    void initMapItem(const VoyageTreasureActivity& activity, int index);
    Node* stagePoint(int place) const;
    int mapIndex = 0;
    // Local x of the run's last point, when this section holds it; else 0.
    float lastStagePos = 0;
    bool holdsShip = false;
    Vector3 shipLocalPos;
};

// The map of stages along which the ship sails; it scrolls so the ship keeps 50 units from the
// viewport's left edge, never past the map's end.
class VoyageMapController {
  public:
    static constexpr float kMapOffset = 50;
    static constexpr double kMoveSeconds = 1.0;

    // `mapNode` holds the sections and the ship; `sectionTemplate` is one section; the
    // viewport's width comes from `viewWidth`.
    void initMap(const VoyageTreasureActivity& activity, Node* mapNode, Node* shipNode,
                 const Template* screenTemplate, std::string_view sectionPath, float viewWidth,
                 Node* maxStageLabel);
    // Sails the ship to the event's current stage in 1 s, then `callback`.
    void mapMoveAnim(std::function<void()> callback);
    int32_t getCurrentShowStage() const { return currentShowStage; }
    size_t sectionCount() const { return mapItemList.size(); }
    VoyageMapItem* section(size_t index) const;
    float mapX() const;
    float maxMapOffset() const { return _maxMapOffset; }

    int32_t currentShowStage = 0;

  private:
    void setMapPos();
    float shipX() const;

    const VoyageTreasureActivity* _activity = nullptr;
    std::vector<Handle<VoyageMapItem>> mapItemList;
    Handle<Node> _mapNode, _shipNode;
    float _scrollWidth = 0;
    float _maxMapOffset = 0;
    TimerHandle _moveTimer;
};

}  // namespace tolvaro
