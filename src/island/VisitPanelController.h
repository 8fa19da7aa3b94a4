#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/TargetInfo.h"
#include "ui/UIBase.h"

namespace tolvaro {

// What a visit shows over another player's island: the owner's name, coins, cannon and shovel,
// and the three pets (an egg for a pet not hatched), with a close button that ends the visit.
// Arguments: the target and the action that leaves the visit.
class VisitPanelController : public UIPanelBase {
  public:
    static constexpr std::string_view ClassName = "VisitPanelController";
    static constexpr float petScale = 0.5f;
    static constexpr float eggScale = 0.4f;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;

    Handle<Node> info;
    Handle<Text> nameText;  // the name half of the avatar-and-name widget
    Handle<Text> coinText;
    Handle<Image> cannonImage;
    Handle<Image> shovelImage;
    Handle<Node> equipNode;
    std::array<Handle<Node>, 3> petNodes;
    std::array<Handle<Text>, 3> petLevels;
    std::optional<TargetInfo> targetInfo;

  private:
    void Fill();
    void ShowPet(size_t index, int32_t level);

    std::function<void()> onClose;
    SpriteAtlasPtr _equipAtlas;
};

}  // namespace tolvaro
