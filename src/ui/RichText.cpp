/*
 * Builds markup strings by plain concatenation; Colored does not escape its text, so raw text must
 * pass through Escape first.
 */
#include "ui/RichText.h"

#include <cstdio>

namespace tolvaro::RichText {

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

std::string Colored(std::string_view hex, std::string_view text) {
    std::string out = "<color=#";
    out += hex;
    out += ">";
    out += text;
    out += "</color>";
    return out;
}

std::string Hex(const UIColorValue& color) {
    // Six digits and the terminating zero. Red 254, green 237, blue 35 gives FEED23; alpha is left
    // out.
    char buffer[7];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", color.r, color.g, color.b);
    return buffer;
}

}  // namespace tolvaro::RichText
