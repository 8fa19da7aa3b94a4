#pragma once

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The HUD's side menu: entries for the island map, gifts, friends, invites, settings, the daily
// wheel, the daily bonus and the island news. An entry closes the menu and its action runs once
// the closing animation has ended (island news opens at once). Main thread only.
class QKMenuController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMenuController";

    // The entries' action codes.
    enum Action {
        None = 0,
        Map = 4,
        Gifts = 7,
        Friends = 8,
        Invite = 9,
        Setting = 11,
        DailyWheel = 12,
        DailyBonus = 13,
    };
    static constexpr float kSignedInHeight = 960;

    static QKMenuController* createAndPopup();

    Handle<Node> dailyWheelEntry, dailyBonusEntry, connectNode, closeButton;
    Handle<Node> giftsRedPoint, friendsRedPoint;
    Handle<Text> giftsCount, friendsCount, nameLabel;
    Handle<Image> avatar;

    int chosenAction() const { return _action; }
    // The action that ran once the menu had closed.
    int ranAction() const { return _ran; }

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Show(const Args& args) override;
    void Hide() override;
    void ShowOver() override;
    void HideOver() override;

    void onClickEntry(int action);
    void onClickIslandNews();
    void onClickConnect();

  protected:
    void OnDestroy() override;

  private:
    static void RunAction(int action);
    void SetForbid(bool forbid);

    int _action = None;
    int _ran = None;
    bool _forbidden = false;
};

}  // namespace tolvaro
