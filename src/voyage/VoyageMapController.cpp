/*
 * Builds the stage map from repeated four-point sections, places the ship on the current stage and
 * scrolls the map with it. Each section styles its own points and reports where the ship and the
 * run's last point are in its local coordinates; the map controller adds the section's offset to
 * get map coordinates. initMap must run before mapMoveAnim, which relies on the stored activity,
 * nodes, sections and scroll limit. The activity is kept as a plain pointer and must outlive that
 * use.
 */
#include "voyage/VoyageMapController.h"

#include <algorithm>
#include <string>

#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "voyage/VoyageLayout.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

// ---- VoyageMapItem --------------------------------------------------------------------------

Node* VoyageMapItem::stagePoint(int place) const {
    return node().Find("Stage" + std::to_string(place));
}

void VoyageMapItem::initMapItem(const VoyageTreasureActivity& activity, int index) {
    mapIndex = index;
    const int32_t current = activity.getStage();
    const int32_t length = activity.getStageLength();
    for (int p = 0; p < kStageCount; ++p) {
        Node* point = stagePoint(p);
        if (!point)
            continue;
        // Stages count from 0 and labels from 1: point 1 of section 2 is stage 9, labelled 10.
        const int32_t s = kStageCount * index + p;
        const int32_t n = s + 1;
        Image* image = point->GetComponent<Image>();
        Node* label = point->Find("Label");
        Node* line = point->Find("Line");
        if (label)
            if (auto* text = label->GetComponent<Text>())
                text->text = std::to_string(n);
        // The ship's own point is dimmed like the passed ones and loses its number too; only
        // points ahead get a sprite for their kind.
        if (s <= current) {
            if (image)
                image->color.a = kPassedAlpha;
            if (label)
                label->SetActive(false);
            if (s == current) {
                holdsShip = true;
                // Relative to the section; initMap adds the section's x before placing the ship.
                shipLocalPos = point->transform().position;
            }
        } else if (image) {
            image->sprite = activity.isSpecialStage(s) ? "voyage_point_safe" : "voyage_point";
        }
        // The last section can have spare points: with 10 stages, section 2 keeps points 0 and 1
        // and hides 2 and 3. The last point loses its line, since no point follows it.
        if (n > length) {
            point->SetActive(false);
            if (label)
                label->SetActive(false);
            if (line)
                line->SetActive(false);
        } else if (n == length) {
            if (line)
                line->SetActive(false);
            lastStagePos = point->transform().position.x;
        }
    }
}

// ---- VoyageMapController --------------------------------------------------------------------

VoyageMapItem* VoyageMapController::section(size_t index) const {
    return index < mapItemList.size() ? mapItemList[index].Get() : nullptr;
}

void VoyageMapController::initMap(const VoyageTreasureActivity& activity, Node* mapNode,
                                  Node* shipNode, const Template* screenTemplate,
                                  std::string_view sectionPath, float viewWidth,
                                  Node* maxStageLabel) {
    _activity = &activity;
    _mapNode = Handle<Node>(mapNode);
    _shipNode = Handle<Node>(shipNode);
    _scrollWidth = viewWidth;
    mapItemList.clear();
    const int sections = VoyageLayout::sectionCount(activity.getStageLength());
    float lastStagePos = 0;
    for (int j = 0; mapNode && screenTemplate && j < sections; ++j) {
        Node* part = ScreenTemplate::InstantiatePart(*screenTemplate, sectionPath, mapNode);
        if (!part)
            break;
        part->SetActive(true);
        part->transform().position = {VoyageLayout::kSectionWidth * j, 0, 0};
        auto& item = part->AddComponent<VoyageMapItem>();
        item.initMapItem(activity, j);
        // Valid only after initMapItem, which finds the ship's point while styling the section.
        if (item.holdsShip && shipNode)
            shipNode->transform().position = {part->transform().position.x + item.shipLocalPos.x,
                                              item.shipLocalPos.y, item.shipLocalPos.z};
        // Each section overwrites this, so the final section's value remains, and that is the
        // section holding the run's last point.
        lastStagePos = item.lastStagePos;
        mapItemList.emplace_back(&item);
    }
    // The sections were added to the map after the ship, so it has to move behind them in sibling
    // order to be drawn on top.
    if (shipNode)
        shipNode->SetAsLastSibling();
    // At this offset the last point stands 50 units inside the viewport's right edge. With the
    // last point at map x 900 and a view 500 wide, the limit is 900 - 500 + 50 = 450. setMapPos
    // reads it, so it has to be set first.
    _maxMapOffset = lastStagePos + VoyageLayout::kSectionWidth * std::max(0, sections - 1) -
                    _scrollWidth + kMapOffset;
    setMapPos();
    if (maxStageLabel)
        if (auto* text = maxStageLabel->GetComponent<Text>())
            text->text = std::to_string(activity.getStageLength());
    currentShowStage = activity.getStage();
}

float VoyageMapController::shipX() const {
    const Node* ship = _shipNode.Get();
    return ship ? ship->transform().position.x : 0;
}

float VoyageMapController::mapX() const {
    const Node* map = _mapNode.Get();
    return map ? map->transform().position.x : 0;
}

// The larger value wins because scrolling forward makes x more negative. With the ship at 400 and
// a limit of 300, max(-350, -300) stops the map at -300.
void VoyageMapController::setMapPos() {
    if (Node* map = _mapNode.Get())
        map->transform().position.x = std::max(kMapOffset - shipX(), -_maxMapOffset);
}

// The activity must already be on the new stage when this is called. Stage 6 is point 2 of section
// 1, so the target x is 351 plus that point's local x. currentShowStage changes at once, while the
// ship, the map and the point change together when the timer fires.
void VoyageMapController::mapMoveAnim(std::function<void()> callback) {
    const int32_t a = _activity ? _activity->getStage() : 0;
    currentShowStage = a;
    const int b = a / VoyageMapItem::kStageCount;
    const int p = a % VoyageMapItem::kStageCount;
    Handle<Node> ship = _shipNode, map = _mapNode;
    Vector3 target;
    Node* point = nullptr;
    if (VoyageMapItem* item = section(b)) {
        point = item->stagePoint(p);
        if (point)
            target = {VoyageLayout::kSectionWidth * b + point->transform().position.x,
                      point->transform().position.y, point->transform().position.z};
    }
    const float end = std::max(kMapOffset - target.x, -_maxMapOffset);
    // Nodes are held by handle because they may be destroyed during the delay; each is checked on
    // its own, and the callback runs even if some are gone.
    Handle<Node> reached(point);
    _moveTimer = Timer::Delay(kMoveSeconds,
                              [ship, map, reached, target, end, callback = std::move(callback)] {
                                  if (Node* s = ship.Get())
                                      s->transform().position = target;
                                  if (Node* m = map.Get())
                                      m->transform().position.x = end;
                                  if (Node* r = reached.Get()) {
                                      if (auto* image = r->GetComponent<Image>())
                                          image->color.a = VoyageMapItem::kPassedAlpha;
                                      if (Node* label = r->Find("Label"))
                                          label->SetActive(false);
                                  }
                                  if (callback)
                                      callback();
                              });
}

}  // namespace tolvaro
