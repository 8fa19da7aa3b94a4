#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace tolvaro {

class Text;

// The star counter, with stars that fly from a building to it. Parts: "Star" (the icon the
// tutorial circles), "FlyHolder" (parent of the flying copies) and "Num" (Text).
class StarController : public Component {
  public:
    static constexpr double kFlySeconds = 0.7;

    void Refresh();
    void setStarNum(int star);
    // A star flies from `fromPos` (a building's world position) to the icon; the counter then
    // shows the stars as they were when the flight began.
    void FlyStar(Vector3 fromPos);
    size_t FlyingCount() const;
    const std::string& shownText() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Node* starTrans = nullptr;
    Node* starFlyToHolder = nullptr;
    Text* starNumText = nullptr;
    std::vector<TweenHandle> _tweeners;
};

}  // namespace tolvaro
