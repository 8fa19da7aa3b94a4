/*
 * Scrolls a long list with a few cells by moving the content node and recycling the cells that
 * leave the view. Init makes the cells around the first entry and centres it in a later frame.
 * OnDrag moves the content and calls RepositionCells, which takes cells from one side to the other
 * and refreshes them with new indexes. OnEndDrag picks an entry and ScrollToCell tweens it to the
 * centre, and drag events are ignored until that tween completes. Sibling order decides where a
 * cell stands, so a change of order is followed by LayOut and a matching shift of the content.
 */
#include "island/map/QKMapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMapScrollView";

}  // namespace

void QKMapScrollViewCell::Refresh(int newIndex, QKMapController* controller) {
    index = newIndex;
    node().SetName("Cell" + std::to_string(newIndex));
    if (OnRefresh)
        OnRefresh(newIndex, controller);
}

Node* QKMapScrollView::content() const {
    return node().Find("Content");
}

void QKMapScrollView::Init(int total, int requested, std::function<Node*(Node& content)> makeCell,
                           QKMapController* controller, int firstShowingIdx, bool reverse,
                           float height, float spacing) {
    Node* list = content();
    if (!list || !makeCell) {
        Log::Error(kTag, "Init(): the list has no content to hold its cells");
        return;
    }
    _controller = controller;
    totalCount = total;
    reverseDirection = reverse;
    cellHeight = height;
    cellSpacing = spacing;
    showingCount = std::min(requested, totalCount);
    int first = 0;
    // An index outside the list falls back to entry 0, with the cells starting there too.
    if (firstShowingIdx < 0 || firstShowingIdx >= totalCount) {
        firstShowingIdx = 0;
    } else {
        // Puts the wanted entry in the middle of the cells, then shifts the range to fit the list.
        // With 20 entries, 7 cells and entry 18, first is 18 - 3 = 15, whose last cell would be
        // 21, so it becomes 20 - 7 = 13. Entry 1 gives -2, which becomes 0.
        first = firstShowingIdx - requested / 2;
        if (first + showingCount - 1 > totalCount - 1)
            first = totalCount - showingCount;
        first = std::max(0, first);
    }
    Handle<Node> centred;
    for (int i = 0; i < showingCount; ++i) {
        // Cells are made from the top down, so a reversed list starts with the highest index: with
        // first 13 and 7 cells, the top cell gets 19.
        const int index = reverse ? first + showingCount - 1 - i : first + i;
        Node* cell = makeCell(*list);
        if (!cell)
            continue;
        cell->SetActive(true);
        auto* c = cell->GetComponent<QKMapScrollViewCell>();
        if (!c)
            c = &cell->AddComponent<QKMapScrollViewCell>();
        // Draws only if makeCell has already set OnRefresh on the cell; otherwise this call just
        // sets the index and the node's name.
        c->Refresh(index, controller);
        if (index == firstShowingIdx)
            centred = Handle<Node>(cell);
    }
    LayOut();
    // The cells take their places in the next frame; the entry is centred then.
    _firstCentre = Timer::Delay(0, [this, centred, firstShowingIdx] {
        // The cell is held by a handle because it may be gone by the time the timer fires.
        // Subtracting its offset brings it to offset 0.
        if (Node* cell = centred.Get())
            MoveContent(-OffsetOf(*cell));
        centeringIdx = firstShowingIdx;
        RepositionCells();
    });
}

// Distance of a cell from the view centre. With the content at y 200 and a pitch of 100, the third
// cell lies at -200 and so has offset 0.
float QKMapScrollView::OffsetOf(const Node& cell) const {
    const Node* list = content();
    return cell.transform().position.y + (list ? list->transform().position.y : 0.0f);
}

// Places the cells by sibling order alone, so the content's own position stays as it was.
void QKMapScrollView::LayOut() {
    Node* list = content();
    if (!list)
        return;
    for (size_t k = 0; k < list->childCount(); ++k)
        if (Node* cell = list->GetChild(k))
            cell->transform().position.y = -static_cast<float>(k) * Pitch();
}

void QKMapScrollView::MoveContent(float dy) {
    if (Node* list = content())
        list->transform().position.y += dy;
}

// Searches the existing cells only, so an index that is valid but scrolled away gives null.
QKMapScrollViewCell* QKMapScrollView::GetCell(int index) const {
    Node* list = content();
    if (!list)
        return nullptr;
    for (size_t k = 0; k < list->childCount(); ++k) {
        Node* cell = list->GetChild(k);
        auto* c =
            cell && !cell->IsDestroying() ? cell->GetComponent<QKMapScrollViewCell>() : nullptr;
        if (c && c->index == index)
            return c;
    }
    return nullptr;
}

std::vector<int> QKMapScrollView::CellIndexes() const {
    std::vector<int> indexes;
    if (Node* list = content())
        for (size_t k = 0; k < list->childCount(); ++k)
            if (auto* c = list->GetChild(k)->GetComponent<QKMapScrollViewCell>())
                indexes.push_back(c->index);
    return indexes;
}

void QKMapScrollView::RepositionCells() {
    Node* list = content();
    if (!list || totalCount <= 0)
        return;
    // Half the view plus half a cell: beyond this distance the whole cell is outside. With a view
    // 600 high and cells of 100, the limit is 350.
    const float limit = (node().transform().size.y + cellHeight) * 0.5f;
    _childInfos.clear();
    int above = 0;
    int below = 0;
    for (size_t k = 0; k < list->childCount(); ++k) {
        Node* cell = list->GetChild(k);
        auto* c = cell ? cell->GetComponent<QKMapScrollViewCell>() : nullptr;
        if (!c)
            continue;
        ChildInfo info{c->index, Handle<Node>(cell), false, OffsetOf(*cell)};
        info.OutOfView = std::fabs(info.Offset) > limit;
        if (info.OutOfView)
            ++(info.AboveView() ? above : below);
        _childInfos.push_back(info);
    }
    if (_childInfos.empty())
        return;
    // From here on the front is the top cell and the back the bottom one. The helpers below keep
    // this order in step with the sibling order.
    std::stable_sort(_childInfos.begin(), _childInfos.end(),
                     [](const ChildInfo& a, const ChildInfo& b) { return a.Offset > b.Offset; });
    auto cellOf = [](const ChildInfo& info) {
        Node* n = info.Child.Get();
        return n ? n->GetComponent<QKMapScrollViewCell>() : nullptr;
    };
    // Moves the top cell to the bottom (the content comes down one pitch so that the other
    // cells keep their place on screen) or the bottom cell to the top.
    auto topToBottom = [&](int index) {
        ChildInfo info = _childInfos.front();
        _childInfos.erase(_childInfos.begin());
        info.Index = index;
        _childInfos.push_back(info);
        info.Child->SetAsLastSibling();
        LayOut();
        MoveContent(-Pitch());
        if (auto* c = cellOf(info))
            c->Refresh(index, _controller);
    };
    auto bottomToTop = [&](int index) {
        ChildInfo info = _childInfos.back();
        _childInfos.pop_back();
        info.Index = index;
        _childInfos.insert(_childInfos.begin(), info);
        info.Child->SetAsFirstSibling();
        LayOut();
        MoveContent(Pitch());
        if (auto* c = cellOf(info))
            c->Refresh(index, _controller);
    };
    // Cells move until the hidden ones are about equal on both sides, not until none is hidden: 3
    // above and 0 below ends as 1 and 2. The index test stops the move at either end of the list.
    // In a reversed list indexes fall from top to bottom, so a bottom cell showing 3 is followed
    // by 2.
    if (reverseDirection) {
        if (above > below) {
            while (above > below && _childInfos.back().Index > 0) {
                topToBottom(_childInfos.back().Index - 1);
                --above;
                ++below;
            }
        } else {
            while (below > above && _childInfos.front().Index < totalCount - 1) {
                bottomToTop(_childInfos.front().Index + 1);
                --below;
                ++above;
            }
        }
    } else if (above > below) {
        while (above > below && _childInfos.back().Index < totalCount - 1) {
            topToBottom(_childInfos.back().Index + 1);
            --above;
            ++below;
        }
    } else {
        while (below > above && _childInfos.front().Index > 0) {
            bottomToTop(_childInfos.front().Index - 1);
            --below;
            ++above;
        }
    }
    // The moves above work by index and leave the stored offsets stale, so they are measured again
    // once at the end.
    for (ChildInfo& info : _childInfos)
        if (Node* cell = info.Child.Get())
            info.Offset = OffsetOf(*cell);
}

void QKMapScrollView::OnBeginDrag(Vector2 position) {
    if (scrollingToCenter)
        return;
    dragBeginPos = position;
    _dragLast = position;
}

void QKMapScrollView::OnDrag(Vector2 position) {
    if (scrollingToCenter)
        return;
    // A long move is taken a pitch at a time, as a finger's frames would, so that every cell
    // that leaves the view is reused on the other side.
    float rest = position.y - _dragLast.y;
    _dragLast = position;
    // At least 1, so that a pitch of zero still makes the loop below advance. With a pitch of 100,
    // a move of 250 is taken as 100, 100 and 50; the last step equals the rest, which then becomes
    // exactly 0.
    const float step = std::max(Pitch(), 1.0f);
    while (rest != 0) {
        const float d = std::clamp(rest, -step, step);
        MoveContent(d);
        rest -= d;
        RepositionCells();
    }
}

// Falls back to the current centre entry when there are no cells. On a tie the cell that comes
// first from the top wins.
int QKMapScrollView::NearestIndex() const {
    int nearest = centeringIdx;
    float best = 0;
    bool found = false;
    if (Node* list = content())
        for (size_t k = 0; k < list->childCount(); ++k) {
            Node* cell = list->GetChild(k);
            auto* c = cell ? cell->GetComponent<QKMapScrollViewCell>() : nullptr;
            if (!c)
                continue;
            const float d = std::fabs(OffsetOf(*cell));
            if (!found || d < best) {
                found = true;
                best = d;
                nearest = c->index;
            }
        }
    return nearest;
}

void QKMapScrollView::OnEndDrag(Vector2 position) {
    if (scrollingToCenter)
        return;
    dragEndPos = position;
    const float moved = dragEndPos.y - dragBeginPos.y;
    int target = centeringIdx;
    // A move shorter than a twentieth of the screen height snaps back to the current entry: on a
    // screen 1920 high that is less than 96. A longer one goes to the nearest entry, or one entry
    // on if the nearest is still the current one.
    if (std::fabs(moved) >= UIManager::UIScreenSize().y / 20) {
        target = NearestIndex();
        if (target == centeringIdx)
            target += moved > 0 ? -1 : 1;
    }
    // A step past either end snaps back to the end entry.
    target = std::clamp(target, 0, std::max(0, totalCount - 1));
    centeringIdx = target;
    ScrollToCell(target, [this] { RepositionCells(); });
}

void QKMapScrollView::ScrollToCell(int index, std::function<void()> callback) {
    QKMapScrollViewCell* cell = GetCell(index);
    Node* list = content();
    if (!cell || !list) {
        if (callback)
            callback();
        return;
    }
    scrollingToCenter = true;
    const float from = list->transform().position.y;
    // Shifts the content by the cell's offset with the sign turned: from 200 with a cell at -100,
    // the target is 300.
    const float to = from - OffsetOf(cell->node());
    Handle<Node> held(list);
    scrollToCenterTweener = Tween::To(
        this, from, to, ScrollToCenterDuration,
        [held](double y) {
            if (Node* n = held.Get())
                n->transform().position.y = static_cast<float>(y);
        },
        Ease::OutBack,
        [this, callback = std::move(callback)] {
            // Cleared before the callback, so that code run from there already finds the list open
            // to drags.
            scrollingToCenter = false;
            if (callback)
                callback();
        },
        [held] { return static_cast<bool>(held); });
}

void QKMapScrollView::OnDestroy() {
    // Both the tween and the timer hold callbacks that capture this, so they are ended with the
    // component.
    scrollToCenterTweener.Kill();
    _firstCentre.Cancel();
}

}  // namespace tolvaro
