#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/GuideMask.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The guide layer's hole mask: one of its three shapes at a time.
class GuideMaskController : public UIGuideBase {
  public:
    // The screen opened with arguments stays callable beside the overloads below.
    using UIBase::Show;
    static constexpr std::string_view ClassName = "GuideMaskController";
    enum class MaskType { NoHole = 0, CircleHole = 1, RectHole = 2 };

    Handle<CircleGuideMask> circleMask;
    Handle<RectGuideMask> rectMask;
    Handle<RectGuideDragMask> rectDragMask;

    void Init(const Args& args) override;
    // Hides every shape.
    virtual void Init();
    void Hide() override;

    void Show(Node* target, MaskType maskType, std::function<void()> onClickTarget,
              bool touchToHide, bool transparentMask);
    void Show(Vector2 worldPos, float width, float height, MaskType maskType,
              std::function<void()> onClickTarget, bool touchToHide, bool transparentMask);
    void ShowDrag(Node* target, DragHandler* dragHandler, bool transparentMask,
                  const std::string& dragItemTag);

    // The shape on screen, or null.
    GuideMaskBase* shown() const;

  protected:
    void BindMasks();
    GuideMaskBase* ShapeFor(MaskType maskType);
    // Hides every shape, shows the one of `maskType`; null for none or for no hole.
    GuideMaskBase* ShowShape(MaskType maskType);
};

// The hole mask with a box of text beside the target.
class GuideMaskWithTipController : public GuideMaskController {
  public:
    static constexpr std::string_view ClassName = "GuideMaskWithTipController";

    Handle<Node> tipNode;
    Handle<Text> contentLabel;

    void Init(const Args& args) override;
    void Init() override;
    void Hide() override;
    // A tip mask always closes on a tap inside its hole; with `touchAnyToHide` any tap after
    // 0.7 s closes it.
    void Show(Vector2 worldPos, Vector2 rect, MaskType maskType,
              std::function<void()> onClickTarget, Vector3 tipPos, const std::string& content,
              bool touchAnyToHide, bool transparentMask);
};

}  // namespace tolvaro
