/*
 * Finds the number of the player's language: an override made with Set wins, otherwise the locale
 * variables of the environment are read and the name is mapped by FromLocaleName.
 */
#include "engine/SystemLanguage.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {
namespace {

// Being optional, it keeps an override of Unknown apart from no override at all.
std::optional<int>& Override() {
    static std::optional<int> language;
    return language;
}

struct LanguageCode {
    std::string_view code;
    int language;
};

// The platform's numbers of the languages this client can meet; the rest read as Unknown.
constexpr LanguageCode kCodes[] = {
    {"ar", 1},  {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"hu", 18}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"nb", 26}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sk", 32}, {"es", 34},
    {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

}  // namespace

int SystemLanguage::FromLocaleName(const char* name) {
    if (name == nullptr)
        return Unknown;
    std::string_view locale(name);
    // Drops encoding and modifier, then the region: "de_DE.UTF-8" becomes "de_DE", then "de",
    // which gives 15.
    const auto cut = locale.find_first_of(".@");
    locale = locale.substr(0, cut);
    const std::string_view language = locale.substr(0, locale.find_first_of("_-"));
    if (language == "zh") {
        // Chinese is split by script, so the region counts: "zh_TW" gives 41, "zh_CN" 40 and a
        // plain "zh" 6.
        const std::string_view region = locale.size() > 3 ? locale.substr(3) : std::string_view();
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant")
            return 41;
        if (region == "CN" || region == "SG" || region == "Hans")
            return 40;
        return 6;
    }
    // The match is exact and case-sensitive; "pt_BR" and "pt_PT" both give 28.
    for (const LanguageCode& c : kCodes)
        if (c.code == language)
            return c.language;
    return Unknown;
}

int SystemLanguage::Get() {
    if (Override())
        return *Override();
    // The first variable that is set and not empty decides, even if its name is unknown: LC_ALL=C
    // yields Unknown although LANG names a language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return FromLocaleName(value);
    }
    return Unknown;
}

void SystemLanguage::Set(int language) {
    Override() = language;
}

void SystemLanguage::Reset() {
    Override().reset();
}

}  // namespace tolvaro
