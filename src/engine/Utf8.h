#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro::utf8 {

// Characters of UTF-8 text as the player counts them: one per code point. Counting goes by
// lead bytes (every byte that does not continue a sequence), so malformed bytes count one each
// and a cut never lands inside a sequence.
size_t CodePoints(std::string_view text);

// The text cut after its first `count` code points (all of it when it is shorter).
std::string_view FirstCodePoints(std::string_view text, size_t count);

// The text as UTF-16 code units; nullopt for bytes that are not well-formed UTF-8 (a cut
// sequence, an overlong form, a value beyond Unicode or an encoded surrogate).
std::optional<std::u16string> ToUtf16(std::string_view text);

}  // namespace tolvaro::utf8
