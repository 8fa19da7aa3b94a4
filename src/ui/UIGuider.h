#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "ui/GuideArrowController.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"

namespace tolvaro {

// How a guide marks its target: a pointing hand or an arrow (moved by `offset`, sized by
// `scale` where the target is a point), whether a tap outside the hole hides the guide, and
// whether the mask around the hole is see-through.
struct GuideLook {
    bool showHand = false;
    bool showArrow = false;
    Vector2 offset{0, 0};
    bool touchToHide = true;
    bool transparentMask = false;
    float scale = 1;
};

// Puts the tutorial on screen: a dark mask with a hole over the target, a pointing hand or
// arrow, a speech dialog from the dialog table, or a mask with a tip text. The widgets are
// opened on the guide layer at their first use and then shown and hidden; a restart destroys
// them with the UI and the next use opens new ones. While a guide waits for the player the
// HUD's swiping is off. The service itself outlives a restart. Main thread only.
class UIGuider : public Singleton<UIGuider> {
    friend class Singleton<UIGuider>;

  public:
    using MaskType = GuideMaskController::MaskType;
    static constexpr Vector2 GUIDE_ARROW_DEFAULT_OFFSET{0, 0};

    // Set when the bet-tips popup opens; the next spin request sends its hint once.
    bool guideMoreBetOver = false;

    // A feature's callback runs only for guides that show a hand or an arrow; a guide without
    // either just closes on a tap inside its hole.
    void GuideRect(Node& target, std::function<void()> onClickRect, const GuideLook& look = {});
    void GuideRect(Vector2 worldPos, float width, float height, std::function<void()> onClickRect,
                   const GuideLook& look = {});
    void GuideCircle(Node& target, std::function<void()> onClickCircle, const GuideLook& look = {});
    void GuideCircle(Vector2 worldPos, float width, float height,
                     std::function<void()> onClickCircle, const GuideLook& look = {});
    void GuideRectDrag(Node& target, DragHandler* dragHandler, bool transparentMask,
                       const std::string& dragItemTag);
    void GuideWithTip(Vector2 worldPos, Vector2 rect, Vector3 tipPos, const std::string& tips,
                      bool touchAny, bool showHand, Vector2 offset,
                      std::function<void()> onClickTarget, bool transparentMask, MaskType maskType,
                      float scale);
    // Only the pointing hand; the player can still touch everything.
    void WeakGuide(Node& target, Vector2 offset = GUIDE_ARROW_DEFAULT_OFFSET);
    // The dialog table's record `dialogId`; dimmed unless `withoutMask`.
    void GuideDialog(int dialogId, bool withoutMask, std::function<void()> onOk);
    // Destroys a feature's own mask and hides every guide widget; leaves the HUD's flag.
    void Hide();
    // Takes a feature's own mask onto the guide layer, under the other guide widgets.
    void SetCustomMask(Node* mask);
    Node* customMask() const { return _customMask.Get(); }

    // The guide mask on screen (the plain one or the one with a tip), or null while neither
    // shows; asking opens nothing.
    const GuideMaskController* ShownMask() const;
    // The tip mask while it shows, or null.
    const GuideMaskWithTipController* ShownTip() const;

    GuideArrowController* GetOrCreateArrowGuide();
    GuideMaskController* GetOrCreateMaskGuide();
    GuideDialogController* GetOrCreateDialogGuide();
    GuideMaskWithTipController* GetOrCreateMaskWithTipGuide();

    // The HUD's guideFlag, when the HUD exists.
    static void SetGuideFlag(bool on);

  private:
    UIGuider() = default;
    std::function<void()> Wrapped(bool pointed, std::function<void()> onClick);
    void Point(Node* target, Vector2 worldPos, const GuideLook& look);

    Handle<Node> _customMask;
    Handle<GuideMaskController> _guideMaskController;
    Handle<GuideArrowController> _guideArrowController;
    Handle<GuideDialogController> _guideDialogController;
    Handle<GuideMaskWithTipController> _guideMaskWithTipController;
};

}  // namespace tolvaro
