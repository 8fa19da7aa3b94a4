/*
 * Shows a long list through a few recycled cells. Changes of count or offset are clamped to the
 * content and end in Refresh, which makes missing cells, keeps those whose row is still in view,
 * binds the others to uncovered rows and places each cell that has one. _cells and _rows are
 * parallel, so both must grow together.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/Json.h"

namespace tolvaro {

float ScrollList::MaxOffset() const {
    float content = static_cast<float>(_count) * cellHeight;
    return std::max(0.0f, content - node().transform().size.y);
}

int ScrollList::FirstVisibleRow() const {
    return cellHeight > 0 ? static_cast<int>(std::floor(_offset / cellHeight)) : 0;
}

void ScrollList::SetCount(int count) {
    _count = std::max(0, count);
    _offset = std::clamp(_offset, 0.0f, MaxOffset());
    Refresh();
}

void ScrollList::ScrollTo(float offset) {
    // A NaN would pass through the clamp and reach the cast to int in FirstVisibleRow.
    if (!std::isfinite(offset))
        return;
    _offset = std::clamp(offset, 0.0f, MaxOffset());
    Refresh();
}

Node* ScrollList::CellForRow(int row) const {
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (_rows[i] == row && _cells[i])
            return _cells[i].Get();
    }
    return nullptr;
}

void ScrollList::Refresh() {
    // Without a row height or a cell maker the count and offset are kept, but nothing is built
    // until a later call.
    if (cellHeight <= 0 || !createCell)
        return;
    float viewport = node().transform().size.y;
    // The extra cell covers rows cut at both edges: a viewport of 250 over rows of 100 touches
    // four rows at offset 80.
    size_t needed = std::min<size_t>(static_cast<size_t>(_count),
                                     static_cast<size_t>(std::ceil(viewport / cellHeight)) + 1);
    std::erase_if(_cells, [](const Handle<Node>& h) { return !h; });
    _rows.resize(_cells.size(), -1);
    while (_cells.size() < needed) {
        _cells.emplace_back(&createCell(node()));
        _rows.push_back(-1);
    }
    int first = FirstVisibleRow();
    // Cells that still show a visible row keep it; the others take the rows left over.
    std::vector<bool> shown(needed, false);
    for (size_t i = 0; i < _cells.size(); ++i) {
        int r = _rows[i];
        if (r >= first && r < first + static_cast<int>(needed) && r < _count &&
            !shown[static_cast<size_t>(r - first)])
            shown[static_cast<size_t>(r - first)] = true;
        else
            _rows[i] = -1;
    }
    size_t nextFree = 0;
    for (size_t i = 0; i < _cells.size(); ++i) {
        Node& cell = *_cells[i];
        // A cell that kept its row is not bound again.
        if (_rows[i] < 0) {
            while (nextFree < needed && shown[nextFree])
                ++nextFree;
            if (nextFree < needed && first + static_cast<int>(nextFree) < _count) {
                _rows[i] = first + static_cast<int>(nextFree);
                shown[nextFree] = true;
                if (onBindCell)
                    onBindCell(_rows[i], cell);
            }
        }
        cell.SetActive(_rows[i] >= 0);
        // Row 3 of height 100 at offset 250 lands at y -50.
        if (_rows[i] >= 0)
            cell.transform().position.y = -(static_cast<float>(_rows[i]) * cellHeight - _offset);
    }
}

void ScrollList::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "ScrollList");
    cellHeight = static_cast<float>(r.Double("cellHeight", cellHeight));
}

}  // namespace tolvaro
