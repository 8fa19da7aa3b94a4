#pragma once

#include <string>
#include <string_view>

#include "ui/UIColor.h"

namespace tolvaro {

// Markup for the rich-text labels: "<color=#RRGGBB>...</color>" and the other tags. Text that
// comes from other players (names) is escaped first, so it shows as typed and can never open,
// close or restyle the markup around it.
namespace RichText {
// Every "<" is wrapped in "<noparse>", which the renderer shows literally.
std::string Escape(std::string_view text);
// `text` (already markup) in the colour given as six hexadecimal digits.
std::string Colored(std::string_view hex, std::string_view text);
// Six hexadecimal digits of a colour, "FEED23".
std::string Hex(const UIColorValue& color);
}  // namespace RichText

}  // namespace tolvaro
