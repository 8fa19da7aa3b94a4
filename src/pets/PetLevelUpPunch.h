#pragma once

#include <cstdint>
#include <functional>

namespace tolvaro {

class Image;
class Text;

// The level-up display's punch: the new level and the star count appear doubled and half faded
// and settle to full size and colour, the star icon appears doubled and settles. The level
// settles over `levelTime` (the screens that show it pace it differently); the count and the
// icon keep one pace everywhere. A missing widget is passed over.
void PlayPetLevelUpPunch(Text* level, Text* starCount, Image* starIcon, int32_t newLevel, int stars,
                         double levelTime);

// How long the new skill's line shows, from its appearing to the end of its fading out.
inline constexpr double kPetNewSkillSeconds = 0.3 + 1.5 + 0.2;

// The new skill's line: the pet's level-up text with the skill value, appearing at double width
// and settling, then fading out, kPetNewSkillSeconds in all. `after` runs the fade-out on the
// screen's own timers, so nothing touches the line once the screen is gone.
void PlayPetNewSkillText(Text& text, int32_t petId, int skillValue,
                         const std::function<void(double, std::function<void()>)>& after);

}  // namespace tolvaro
