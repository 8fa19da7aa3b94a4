#pragma once

#include <cstdint>

namespace tolvaro {

class Image;
class Text;

// The level-up display's punch: the new level and the star count appear doubled and half faded
// and settle to full size and colour, the star icon appears doubled and settles. The level
// settles over `levelTime` (the screens that show it pace it differently); the count and the
// icon keep one pace everywhere. A missing widget is passed over.
void PlayPetLevelUpPunch(Text* level, Text* starCount, Image* starIcon, int32_t newLevel, int stars,
                         double levelTime);

}  // namespace tolvaro
