#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cards/CardPackInterface.h"
#include "engine/Object.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"

namespace tolvaro {

class RedPointController;

// What the album panel and the album popup share: the list of set tiles, three to a row, whose
// rows are made only while in view and rebound as the player scrolls; the set pictures, decoded
// once per screen; the card-set boost badge, the recycle entrance with its red dot, and the
// wild-card check.
class CardAlbumBase : public CardPackInterface {
  public:
    ~CardAlbumBase() override { *_alive = false; }

    Handle<ScrollList> tableView;
    Handle<Node> cardSetBoostNode;
    Handle<Text> cardSetExtraLabel;
    Handle<Node> cardForChestNode;
    Handle<RedPointController> chestRedDot;
    bool ignoreShowCardGroup = false;
    CardPackIcons cardPackTextureDic;

    // Reads the set table and fills the list from its first row; an unreadable table leaves
    // the list empty (logged).
    void InitItems();
    // The rows the list has for the set table (three sets to a row).
    int RowCount() const;
    void checkCardSetBoost();
    void checkWildCard();
    void loadCardPackIcon(Image& iconImage, int32_t cardPackId, bool unlock) override;
    // The recycle entrance's red dot; from now on the album button leaves chests out.
    void RefreshChestRedDot();
    void onClickChest();
    void OnInfo();
    // The one-time guide to the recycle entrance: marks its step finished and circles the
    // entrance; a tap inside the circle opens the chest list. Nothing while the entrance is
    // out of sight (the album locked, the function switched off) or a wild card waits to be
    // chosen (its screen opens over the album), so the step waits for a showing the player
    // can see and use.
    void showRecycleGuide();

  protected:
    // Takes down the recycle guide this album put up while the player has not followed it: a
    // guide over a screen that is gone would hold every touch. Called as the album closes.
    void dropRecycleGuide();

    // Finds the shared parts under `root` ("List", "Boost", "Boost/Label", "Chest",
    // "Chest/RedPoint").
    void BindAlbum(Node& root);
    virtual std::string_view AlbumTag() const = 0;
    // Read by the delayed wild-card step: the screen may be gone by then.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  private:
    Node& CreateRow(Node& parent);
    void BindRow(int row, Node& cell);
    std::shared_ptr<const std::vector<TableCardPack>> _cardPacks;
    // Shared with the guide's tap, which clears it: set while this album's guide is up.
    std::shared_ptr<bool> _recycleGuideUp;
};

}  // namespace tolvaro
