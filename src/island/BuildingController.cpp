/*
 * Keeps a building's pictures and price tag in step with its data and plays the change when a
 * build ends. Init() or SetData() supplies the data; SetData() redraws nothing, so Refresh() has
 * to follow it. BeginBuild() raises animFlag, which blocks clicks and tag updates, and EndBuild()
 * lowers it between its two scale tweens. Price tag work is limited to the player's own island.
 */
#include "island/BuildingController.h"

#include <cstdlib>
#include <string>

#include "engine/ui/NodeTweens.h"
#include "engine/ui/Widgets.h"
#include "island/IslandGuide.h"
#include "island/IslandUpgradeItem.h"
#include "island/PlayerIslandManager.h"

namespace tolvaro {
namespace {
constexpr std::string_view kLevelPrefix = "level";
}

// The first call attaches a level component to each child whose name starts with the prefix; later
// calls just collect them. The result follows the order of the children, not the level numbers.
std::vector<BuildingLevelController*> BuildingController::levelCtrls() {
    if (!_levelsBound) {
        _levelsBound = true;
        for (size_t i = 0; i < node().childCount(); ++i) {
            Node& child = *node().GetChild(i);
            const std::string& name = child.name();
            if (name.compare(0, kLevelPrefix.size(), kLevelPrefix) != 0 ||
                child.GetComponent<BuildingLevelController>())
                continue;
            auto& level = child.AddComponent<BuildingLevelController>();
            // The number after the prefix is the level: "level3" gives 3, and a name without
            // digits there gives 0.
            level.level = std::atoi(name.c_str() + kLevelPrefix.size());
            level.normalObj = child.Find("normal");
            level.damagedObj = child.Find("damaged");
        }
    }
    std::vector<BuildingLevelController*> out;
    for (size_t i = 0; i < node().childCount(); ++i)
        if (auto* level = node().GetChild(i)->GetComponent<BuildingLevelController>())
            out.push_back(level);
    return out;
}

void BuildingController::Init(const BuildingData& data, IslandMode mode, int32_t maxBuildingLevel,
                              Node* overlay) {
    _data = data;
    _islandMode = mode;
    _maxBuildingLevel = maxBuildingLevel;
    if (mode == IslandMode::Player && !_upgradeItem && overlay) {
        _upgradeItem = IslandUpgradeItem::createItem(maxBuildingLevel, this, overlay);
        if (IslandUpgradeItem* tag = _upgradeItem.Get()) {
            // The tag hangs under the overlay rather than under the building, so it is given the
            // building's world position and does not shrink along with it.
            const Vector3 at = WorldPosition(node());
            tag->setPosition(at.x, at.y, at.z);
        }
    }
    Refresh();
}

void BuildingController::Refresh() {
    for (BuildingLevelController* level : levelCtrls()) {
        // At level 2 and damaged, only the level 2 picture is active, with its damaged part shown
        // and its normal part hidden. A level without a picture leaves the building empty.
        const bool current = level->level == _data.Level;
        level->node().SetActive(current);
        if (Node* normal = level->normalObj.Get())
            normal->SetActive(current && !_data.Damaged);
        if (Node* damaged = level->damagedObj.Get())
            damaged->SetActive(current && _data.Damaged);
    }
    refreshButtonStatus();
}

void BuildingController::refreshButtonStatus() {
    IslandUpgradeItem* tag = _upgradeItem.Get();
    if (animFlag || _islandMode != IslandMode::Player || !tag)
        return;
    PlayerIslandManager* manager = _playerIslandManager.Get();
    // A damaged building has a step even at the top level, because it can be repaired.
    const bool hasStep = _data.Damaged || _data.Level < _maxBuildingLevel;
    // The price -1 tells the tag that there is nothing to buy, or no manager to ask.
    const int64_t price = hasStep && manager ? manager->GetCurrPrice(_data) : -1;
    // Damage costs one star on the tag: level 3 shows 2 while damaged and 3 once repaired. Level 0
    // stays at 0.
    const int32_t star = _data.Damaged && _data.Level > 0 ? _data.Level - 1 : _data.Level;
    tag->refresh(price, star, _data.Damaged);
    // Done after the tag's refresh so that the guide's hiding has the last word; the house keeps
    // its tag.
    if (_data.Type != BuildingType::House && IslandGuide::HidesOtherPriceTags())
        tag->node().SetActive(false);
}

void BuildingController::OnClick() {
    if (animFlag || _islandMode != IslandMode::Player)
        return;
    if (OnClicked)
        OnClicked(*this);
}

void BuildingController::BeginBuild() {
    animFlag = true;
    if (IslandUpgradeItem* tag = _upgradeItem.Get())
        tag->beginBuild();
}

void BuildingController::EndBuild(std::function<void()> animMid, std::function<void()> animEnd) {
    Handle<BuildingController> self(this);
    // A scale tween still running would compete with the new one for the same node.
    Tween::Kill(&node());
    DOScale(node(), 0, kChangeSeconds, Ease::Linear,
            [self, animMid = std::move(animMid), animEnd = std::move(animEnd)] {
                BuildingController* b = self.Get();
                if (!b)
                    return;
                // Lowered before animMid, because the redraw goes through refreshButtonStatus(),
                // which returns early while the flag is set. Clicks are thus accepted again while
                // the building grows back.
                b->animFlag = false;
                if (animMid)
                    animMid();
                DOScale(b->node(), 1, kChangeSeconds, Ease::Linear, [self, animEnd] {
                    BuildingController* done = self.Get();
                    if (!done)
                        return;
                    if (animEnd)
                        animEnd();
                    // The tag comes back after animEnd, about 0.8 seconds after EndBuild() began.
                    // If the building is destroyed earlier, the remaining steps and callbacks are
                    // skipped.
                    if (IslandUpgradeItem* tag = done->_upgradeItem.Get())
                        tag->endBuild();
                });
            });
}

Node* BuildingController::getUpgradeItem() const {
    IslandUpgradeItem* tag = _upgradeItem.Get();
    return tag && tag->node().activeSelf() ? &tag->node() : nullptr;
}

}  // namespace tolvaro
