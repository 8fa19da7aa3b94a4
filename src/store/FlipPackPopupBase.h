#pragma once

#include "engine/Object.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/MultiTiersPackActivity.h"
#include "store/PackIntroducePopupBase.h"

namespace tolvaro {

// What the tier list and the block grid share: their cells come from the event's template
// "TierCellItem", and in their flip variants the taken tiers turn into pieces of a picture,
// the event's sprite "<name>_full", which the first six cells gather into once every tier is
// taken (and which an open popup of a bought-out pack shows at once).
class FlipPackPopupBase : public PackIntroducePopupBase {
  public:
    static constexpr int kGatheredCells = 6;

    bool _flip = false;
    Handle<Image> fullImage;
    Handle<Image> maskImage;

    // The picture reveal: the first cells gather, the picture fades in.
    void showFinishAnim();
    void showFinishImage(bool animated);

  protected:
    // Takes whether the event is of `flipType`; true when its picture is whole already, and
    // then it shows instead of the cells.
    bool showsWholePicture(MultiTiersPackActivity::MultiTierSubType flipType);
    // The cells' template; none (logged, and the popup closes on the next tick) when the
    // event has none or the popup has no `content` for the cells.
    TemplatePtr tierCellTemplate(const Node* content);
    void showAllTaken() override;
    bool makesVoyageDetour() const override { return true; }
    // Makes `fullImage` and `maskImage` where the template brings none.
    virtual void makePicture() {}
};

}  // namespace tolvaro
