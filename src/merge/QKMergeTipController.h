#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

class Image;
class Text;

// The level tip of a worn gun or shovel (template "UI/Merge/MergeDesPopup": "Content" with
// "Title", "Skill", "Upgrade", "NextLevel" and "Marks" with "Mark0" to "Mark9"): what the
// line is, the piece's level and bonus, how the line grows, and the next level's bonus and
// stars or that the line is at its top. The marks show the line's pieces up to the worn one.
// Hangs 0.28 world units below `pos` (a canvas position); a tap anywhere closes it once
// 0.5 s have passed.
class QKMergeTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKMergeTipController";
    static constexpr float kOffsetY = 0.28f;  // world units
    static constexpr float kCanCloseTime = 0.5f;
    static constexpr int32_t kMarkCount = 10;

    static QKMergeTipController* createAndPopup(int32_t weaponId, Vector3 pos);

    // The item ids the marks show for a piece of this level, first to last: the line's last
    // min(level, 10) pieces ending with the piece itself, never reaching below its line's
    // first id.
    static std::vector<int32_t> MarkIds(int32_t weaponId, int32_t level);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    int32_t weaponId = 0;
    Handle<Text> titleText, skillText, upgradeText, nextLevelText;
    std::vector<Handle<Image>> marks;
};

}  // namespace tolvaro
