#pragma once

#include <string_view>

namespace tolvaro {

// `text` without the white space at its two ends (space, tab, the line breaks, form feed,
// vertical tab): what a player typed, before it is checked or sent.
constexpr std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace tolvaro
