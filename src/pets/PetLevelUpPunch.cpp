#include "pets/PetLevelUpPunch.h"

#include <string>

#include "core/LocaleManager.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void PlayPetLevelUpPunch(Text* level, Text* starCount, Image* starIcon, int32_t newLevel, int stars,
                         double levelTime) {
    if (level) {
        level->text = LocaleManager::LFormat("equip_level", newLevel);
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

}  // namespace tolvaro
