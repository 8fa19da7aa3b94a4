#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// A vertical list that shows `count` rows of `cellHeight` through a viewport of the node's
// height, with only as many cell nodes as fit in the viewport (plus one); scrolling binds the
// same cells to other rows. Cells are made by `createCell` under the list's node and bound with
// `onBindCell(row, cell)`.
class ScrollList : public Component, public TemplateComponent {
  public:
    float cellHeight = 100;
    std::function<Node&(Node& parent)> createCell;
    std::function<void(int row, Node& cell)> onBindCell;

    void SetCount(int count);
    int count() const { return _count; }
    // Offset in pixels from the top, clamped to the content.
    void ScrollTo(float offset);
    float offset() const { return _offset; }
    void ScrollToRow(int row) { ScrollTo(static_cast<float>(row) * cellHeight); }

    // The cell showing `row`, or null when the row is out of view.
    Node* CellForRow(int row) const;
    size_t CellCount() const { return _cells.size(); }
    int FirstVisibleRow() const;

    void ReadTemplate(const boost::json::object& fields) override;

  private:
    void Refresh();
    float MaxOffset() const;

    int _count = 0;
    float _offset = 0;
    std::vector<Handle<Node>> _cells;
    std::vector<int> _rows;  // row shown by each cell, -1 for none
};

}  // namespace tolvaro
