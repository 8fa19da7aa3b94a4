#pragma once

#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// Invites the player to the game's player group on the social network (template
// "UI/Card/CardGroupPopup": "JoinButton", "CloseButton"); the button opens the group's page in
// the browser.
class QKCardGroupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardGroupController";
    static constexpr std::string_view kGroupPageUrl = "https://127.0.0.1/groups/tolvaro";

    static QKCardGroupController* createAndPopup();
    // As the player leaves the album: on about a third of the days, once a day, the invitation
    // opens once the panels have slid.
    static void checkPopCardGroup();

    void Init(const Args& args) override;
    void OnJoin();
};

}  // namespace tolvaro
