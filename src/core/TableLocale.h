#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// A row of the per-language text table ("locale_en", ...): one text under its key. The texts
// keep these rows as they come; the configuration tables read them (an absent number reads as
// 0, an absent text as empty).
struct TableLocale {
    static constexpr std::string_view CONFIG_NAME = "locale";
    int32_t id = 0;
    std::string key;
    std::string value;
    static TableLocale Parse(const json::Reader& r);
};

}  // namespace tolvaro
