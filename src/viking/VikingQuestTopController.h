#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro {

class IEventParam;
class VikingSceneController;

// The viking scene's top bar: the event's time left (refreshed every second; the end of the
// event sends the player back once the running spin settles), the raid-protection badge, the
// close and info buttons and the icons of the other events in the offers column. While it is
// open the store records purchases in the quest scene. Template "UI/ActivityCommon/
// VikingQuestTopUI": "TimeLabel", "RaidProtectNode", "RaidProtectNode/ProtectLabel",
// "BtnClose", "BtnInfo", "RechargeNode".
class VikingQuestTopController : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "VikingQuestTopController";

    static VikingQuestTopController* createAndPop();
    void setController(int32_t activityId, VikingSceneController* controller);
    void refreshUI();
    void refreshTime();
    void refreshRaidProtect();
    bool canLeaveScene();
    void onClose();
    void onClickInfo();
    void release();
    Node* infoButton() const { return _btnInfo.Get(); }
    size_t iconCount() const { return activityIconDic.size() + rechargeIconDic.size(); }

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;

  protected:
    void Start() override;

  private:
    void CreateIcons();
    void OnCreateNewActivity(IEventParam*);
    void OnJoinActivity(IEventParam* param);

    int32_t activityId = 0;
    Handle<VikingSceneController> controller;
    Handle<Text> timeLabel;
    Handle<Node> raidProtectNode;
    Handle<Text> protectLabel;
    Handle<Node> rechargeNode;
    Handle<Node> _btnInfo;
    std::map<std::string, Handle<Node>> rechargeIconDic;
    std::map<int32_t, Handle<Node>> activityIconDic;
    TimerHandle _clock;
    bool _pushedScene = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
