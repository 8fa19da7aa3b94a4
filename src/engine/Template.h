#pragma once

#include <boost/json/value.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets.h"

namespace tolvaro {

// A screen or object template: a JSON node tree (see ScreenTemplate for its form).
struct Template {
    std::string name;
    boost::json::value root;

    // Null, with a logged error naming the template, when the text is not a JSON object.
    static TemplatePtr Parse(std::string name, std::string_view text);
};

}  // namespace tolvaro
