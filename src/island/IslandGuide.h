#pragma once

namespace tolvaro {

class PlayerIslandManager;

// The new player's tutorial on island 1, from the welcome to the chosen name: the Welcome
// dialog and a hand over the house's price tag (IslandShop), input held while the first
// building is built (FirstBuilding), the star counter circled with the Star dialog (Star), then
// the avatar-and-name popup (AvatarAndName) and the HUD's guide to the slot. The island manager
// and the player scene call it at those moments; everything it shows is the tutorial service's.
// Main thread only.
class IslandGuide {
  public:
    // The world size of the hole over the house's price tag.
    static constexpr float kShopHoleSize = 2;

    // A new player enters the player scene on the island panel instead of the slot; a player
    // whose first building stands is past the avatar step.
    static bool ShowIslandFirst();
    // The island panel is shown: a new player is welcomed and pointed at the house. Returns
    // whether the welcome started.
    static bool CheckIslandShop(PlayerIslandManager& manager);
    // A build is requested: the shop step is over. Returns whether this build is the guided
    // first building, during which input is held.
    static bool OnBuildRequested();
    // The guided first building's answer is over; input is given back.
    static void EndFirstBuilding(bool built);
    // A build succeeded: a player who has not seen the star counter is shown it. Returns whether
    // the star step started.
    static bool CheckStar();
    // Whether the price tag of a building other than the house stays hidden: until the new
    // player has a name, only the house can be built.
    static bool HidesOtherPriceTags();
};

}  // namespace tolvaro
