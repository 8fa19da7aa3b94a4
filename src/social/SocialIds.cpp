/*
 * Checks ids and codes by length and character set, and extracts the invited ids from a JSON value
 * that is either comma-separated text or an array. Whatever the form, each candidate passes
 * through AddId(), so the result holds only digit strings within the length limit, in input order
 * and with duplicates kept.
 */
#include "social/SocialIds.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace tolvaro::social {
namespace {

bool IsWordChar(char c) {
    // The cast matters: a negative char passed to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool AllOf(std::string_view text, size_t maxLength, bool (*ok)(char)) {
    return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), ok);
}

void AddId(std::string id, std::vector<std::string>& ids) {
    // Empty pieces, as from a doubled or trailing comma, are skipped without a warning.
    if (id.empty())
        return;
    if (!IsSocialId(id)) {
        Log::Warning("SocialIds", "an invited id that is not a social-network id was dropped");
        return;
    }
    ids.push_back(std::move(id));
}

}  // namespace

bool IsSocialId(std::string_view id) {
    return AllOf(id, kMaxSocialIdLength,
                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsPlayerId(std::string_view id) {
    return AllOf(id, kMaxPlayerIdLength, IsWordChar);
}

bool IsFanpageCode(std::string_view code) {
    return AllOf(code, kMaxCodeLength, IsWordChar);
}

std::vector<std::string> InvitedIds(const json::value& to) {
    std::vector<std::string> ids;
    if (const auto* text = to.if_string()) {
        std::string_view rest(text->data(), text->size());
        while (true) {
            const size_t comma = rest.find(',');
            // With no comma left, substr takes the whole rest, so the last id is added before the
            // loop ends. "12,,34" yields "12", an empty piece and "34", hence two ids.
            AddId(std::string(rest.substr(0, comma)), ids);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    } else if (const auto* list = to.if_array()) {
        // Ids may be strings or integers, the unsigned case covering values above the int64 range.
        // A negative number fails the digit check on its minus sign, and entries of other types
        // are ignored.
        for (const json::value& entry : *list) {
            if (const auto* s = entry.if_string())
                AddId(std::string(s->data(), s->size()), ids);
            else if (entry.is_int64())
                AddId(std::to_string(entry.get_int64()), ids);
            else if (entry.is_uint64())
                AddId(std::to_string(entry.get_uint64()), ids);
        }
    }
    return ids;
}

}  // namespace tolvaro::social
