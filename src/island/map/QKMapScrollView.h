#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Input.h"

namespace tolvaro {

class QKMapController;

// A cell of the map's list: the entry index it shows and the content that redraws it.
class QKMapScrollViewCell : public Component {
  public:
    int index = -1;
    std::function<void(int index, QKMapController* controller)> OnRefresh;

    // Names the cell "Cell" + index and redraws it.
    void Refresh(int newIndex, QKMapController* controller);
};

// A vertical list that reuses a fixed number of cells for any number of entries: cells that
// leave the view on one side are moved to the other side and redrawn with the next entry.
// Every drag ends with one entry snapped to the centre of the view. Its node is the viewport;
// the child "Content" holds the cells, laid out top to bottom one pitch apart.
class QKMapScrollView : public Component, public DragHandler {
  public:
    static constexpr double ScrollToCenterDuration = 0.3;

    struct ChildInfo {
        int Index = -1;
        Handle<Node> Child;
        bool OutOfView = false;
        // The cell's vertical distance from the view centre, positive above.
        float Offset = 0;
        bool AboveView() const { return Offset > 0; }
    };

    // Makes min(showingCount, totalCount) cells from `cellTemplate` (each built by `makeCell`
    // under the content) and centres `firstShowingIdx` one frame later. In reverse direction
    // the highest entry is the top cell.
    void Init(int totalCount, int showingCount, std::function<Node*(Node& content)> makeCell,
              QKMapController* controller, int firstShowingIdx, bool reverseDirection,
              float cellHeight, float cellSpacing);
    // Tweens the content so that the cell of `index` sits at the centre, then runs `callback`
    // (at once when no cell shows that index).
    void ScrollToCell(int index, std::function<void()> callback);
    // The cell showing `index`, or null.
    QKMapScrollViewCell* GetCell(int index) const;
    // Moves cells that left the view to the other side, redrawn with the entries there.
    void RepositionCells();

    void OnBeginDrag(Vector2 position) override;
    void OnDrag(Vector2 position) override;
    void OnEndDrag(Vector2 position) override;

    int centeringIdx = -1;
    int totalCount = -1;
    int showingCount = -1;
    bool reverseDirection = false;
    bool scrollingToCenter = false;
    float cellHeight = 0;
    float cellSpacing = 0;

    Node* content() const;
    // The infos of the cells, by offset, larger first (as the last reposition left them).
    const std::vector<ChildInfo>& childInfos() const { return _childInfos; }
    // The entry indexes of the cells from the top down.
    std::vector<int> CellIndexes() const;

  protected:
    void OnDestroy() override;

  private:
    float Pitch() const { return cellHeight + cellSpacing; }
    float OffsetOf(const Node& cell) const;
    void LayOut();
    void MoveContent(float dy);
    int NearestIndex() const;

    QKMapController* _controller = nullptr;
    std::vector<ChildInfo> _childInfos;
    Vector2 dragBeginPos;
    Vector2 dragEndPos;
    Vector2 _dragLast;
    TweenHandle scrollToCenterTweener;
    TimerHandle _firstCentre;
};

}  // namespace tolvaro
