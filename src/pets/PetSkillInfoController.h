#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class Text;

// The tip that describes the shown pet's skill: how it is activated and upgraded, its value at
// the pet's level and at the next one (with the stars that level gives), or that the pet is
// at its last level. Opened just above `pos`; a tap anywhere closes it once 0.5 s have
// passed. While it is open the pet screen holds taps and swipes. Arguments: 0 pet id
// (int32_t), 1 world position (Vector3), 2 the pet screen (Handle<Component>, implementing
// PetScreenInterface; may be empty). Template "UI/Pet/PetSkillInfoPopup": "Content" with
// "Activation", "Upgrade", "Skill", "NextLevel".
class PetSkillInfoController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "PetSkillInfoController";
    static constexpr float kOffsetY = 0.28f;
    static constexpr float kCanCloseTime = 0.5f;

    static PetSkillInfoController* createAndPopup(int32_t petId, Vector3 pos,
                                                  Handle<Component> controller);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    int32_t petId = 0;
    Handle<Text> activationText;
    Handle<Text> upgradeText;
    Handle<Text> skillText;
    Handle<Text> nextLevelText;

  protected:
    void OnDestroy() override;

  private:
    void SetScreenLock(bool locked);

    Handle<Component> _controller;
};

}  // namespace tolvaro
