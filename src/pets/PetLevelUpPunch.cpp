/*
 * Sets widgets to an exaggerated start state and hands them to tweens that bring them to rest, for
 * the level-up display and for the new skill's line. Neither function waits: each returns with its
 * tweens still running.
 */
#include "pets/PetLevelUpPunch.h"

#include <string>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/Object.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void PlayPetLevelUpPunch(Text* level, Text* starCount, Image* starIcon, int32_t newLevel, int stars,
                         double levelTime) {
    if (level) {
        level->text = LocaleManager::LFormat("equip_level", newLevel);
        // The start values go in before the tweens, which name just the end value and the time.
        level->node().transform().scale = {2, 2, 1};
        level->color = {1, 1, 1, 0.5f};
        DOScale(level->node(), 1, levelTime);
        DOFade(*level, 1, levelTime);
    }
    if (starCount) {
        starCount->text = LocaleManager::FormatText("{0}x", {std::to_string(stars)});
        starCount->node().transform().scale = {2, 2, 1};
        starCount->color = {1, 1, 1, 0.5f};
        DOScale(starCount->node(), 1, 0.5);
        DOFade(*starCount, 1, 0.5);
    }
    if (starIcon) {
        starIcon->node().transform().scale = {2, 2, 1};
        starIcon->color = {1, 1, 1, 1};
        DOScale(starIcon->node(), 1, 0.6);
    }
}

void PlayPetNewSkillText(Text& text, int32_t petId, int skillValue,
                         const std::function<void(double, std::function<void()>)>& after) {
    const TablePetDes* des = TableManager::getPetDesCfg(petId);
    text.text = LocaleManager::LFormat(des ? des->contentLevelUp : std::string(),
                                       std::to_string(skillValue) + "%");
    // Zero before the node is activated, so the line does not flash at full colour ahead of its
    // fade-in.
    text.color.a = 0;
    text.node().SetActive(true);
    text.node().transform().scale = {2, 1, 1};
    DOScale(text.node(), 1, 0.3);
    DOFade(text, 1, 0.3);
    // The wait may outlast the widget, hence the handle. Waiting 1.8 s and fading for 0.2 s makes
    // the 2.0 s of kPetNewSkillSeconds, so these numbers change together.
    Handle<Text> shown(&text);
    after(0.3 + 1.5, [shown] {
        if (shown)
            DOFade(*shown.Get(), 0, 0.2);
    });
}

}  // namespace tolvaro
