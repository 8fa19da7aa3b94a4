#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

// One item shown coming out of an equipment chest (template "EquipGetItem" of the UI group
// "EquipGet", its picture on "Image"): a piece of equipment shows its big icon from the
// equipment atlas; anything else keeps the picture the template has.
class QKEquipGetItem : public Component {
  public:
    Handle<Image> image;
    SpriteAtlasPtr atlas;
    Item _data;

    // An item view of the template under `parent`; null without the template.
    static QKEquipGetItem* Create(Node& parent);

    void Init(const Item& data);

  protected:
    void Awake() override;
};

}  // namespace tolvaro
