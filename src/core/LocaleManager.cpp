/*
 * Picks the current language, indexes the rows of a text table by key and fills numbered
 * placeholders in the texts. Init settles the language and ResetTexts supplies the rows; before
 * that, lookups give the caller's default or the not-found text. L and LFormat reach
 * GetStringByKey through the singleton, and LFormat hands the text on to FormatText. SetLanguage
 * changes and stores the number but leaves the loaded rows as they are.
 */
#include "core/LocaleManager.h"

#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "engine/SystemLanguage.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "LocaleManager";
constexpr std::string_view kNotFound = " is not found";

struct Language {
    int number;
    std::string_view code;
    std::string_view displayName;
};

// A language counts as supported when its number is in this table. Numbers 6, 40 and 41 share the
// code "zht", so a code can't be mapped back to a single number.
constexpr Language kLanguages[] = {
    {6, "zht", "中文"},    {10, "en", "English"},      {14, "fr", "Français"},
    {15, "de", "Deutsch"}, {20, "in_ID", "Indonesia"}, {21, "it", "Italiano"},
    {27, "pl", "Polskie"}, {28, "pt", "Português"},    {34, "es", "Español"},
    {40, "zht", "中文"},   {41, "zht", "中文"},
};

const Language* Find(int language) {
    for (const Language& l : kLanguages)
        if (l.number == language)
            return &l;
    return nullptr;
}

}  // namespace

void LocaleManager::Init() {
    SetLanguageBySystem();
}

void LocaleManager::SetLanguageBySystem() {
    const int64_t stored = LocalStorage::GetInt(STORAGE_KEY, -1);
    // The range is tested before the cast: 4294967306 cut to 32 bits would become 10 and pass as
    // English.
    if (stored >= 0 && stored <= INT32_MAX && Supports(static_cast<int>(stored))) {
        currentLanguage = static_cast<int>(stored);
        return;
    }
    // The device language is not stored, so while no choice is saved, each run asks the system
    // again.
    currentLanguage = SystemLanguage::Get();
    Validate();
}

void LocaleManager::Validate() {
    if (!Supports(currentLanguage))
        currentLanguage = English;
}

bool LocaleManager::Supports(int language) {
    return Find(language) != nullptr;
}

void LocaleManager::SetLanguage(int language) {
    if (language == currentLanguage)
        return;
    currentLanguage = language;
    // Validation comes before storing, so only a supported number is saved: with 14 current, a
    // request for 99 makes 10 current and stores 10.
    Validate();
    LocalStorage::SetInt(STORAGE_KEY, currentLanguage);
}

std::string LocaleManager::LanguageName(int language) {
    const Language* l = Find(language);
    // Both branches become a string_view. The temporary string behind the default lives until the
    // end of the full expression, so it is copied in time.
    return std::string(l != nullptr ? l->code : DefaultLanguageName());
}

std::string LocaleManager::CurrentLanguageName() const {
    return LanguageName(currentLanguage);
}

std::string LocaleManager::GetLanguageText(int language) {
    const Language* l = Find(language);
    return l != nullptr ? std::string(l->displayName) : std::string();
}

std::string LocaleManager::CurrentLanguageText() const {
    return GetLanguageText(currentLanguage);
}

void LocaleManager::ResetTexts(TextTable texts) {
    // The index goes first because its keys are views into the old rows, which the next assignment
    // may free.
    indexMap.clear();
    _texts = std::move(texts);
    const std::vector<Entry>& rows = _texts.Rows();
    indexMap.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view key = rows[i].key;
        // emplace leaves an existing entry alone: with the same key at rows 0 and 3 the index
        // keeps 0, and row 3 can be reached only by position through GetFinialString.
        if (!indexMap.emplace(key, i).second)
            Log::Error(kTag, "ResetTexts(): key \"" + std::string(key) +
                                 "\" appears again at row " + std::to_string(i) +
                                 "; the first text is kept");
    }
}

std::string LocaleManager::GetStringByKey(std::string_view key,
                                          std::optional<std::string_view> defaultString) const {
    // An empty key is not looked up even if a row has one; without a default it yields just " is
    // not found".
    if (!key.empty()) {
        if (auto it = indexMap.find(key); it != indexMap.end())
            return std::string(_texts.Rows()[it->second].value);
    }
    if (defaultString)
        return std::string(*defaultString);
    return std::string(key) + std::string(kNotFound);
}

std::string LocaleManager::GetFinialString(int index) const {
    const std::vector<Entry>& rows = _texts.Rows();
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        Log::Error(kTag, "GetFinialString(): no text at " + std::to_string(index) + " of " +
                             std::to_string(rows.size()));
        return {};
    }
    return std::string(rows[static_cast<size_t>(index)].value);
}

std::string LocaleManager::L(EnumTextKey enumKey, std::optional<std::string_view> defaultString) {
    return Instance().GetStringByKey(TextKeyName(enumKey), defaultString);
}

std::string LocaleManager::L(std::string_view key, std::optional<std::string_view> defaultString) {
    return Instance().GetStringByKey(key, defaultString);
}

std::string LocaleManager::FormatKey(std::string_view key, const std::vector<std::string>& args) {
    int missing = 0;
    // The lookup passes no default, so for an unknown key the not-found text is what gets
    // formatted and returned.
    std::string text = FormatText(L(key), args, &missing);
    if (missing > 0)
        Log::Error(kTag, "LFormat(): the text of \"" + std::string(key) + "\" asks for " +
                             std::to_string(missing) + " more argument(s) than the " +
                             std::to_string(args.size()) + " given; left as written");
    return text;
}

// Works in one pass from left to right and doesn't scan inserted arguments again, so an argument
// "{1}" put in for "{0}" stays "{1}". The format "{0}/{1}" with the single argument "5" gives
// "5/{1}" and counts one missing.
std::string LocaleManager::FormatText(std::string_view format, const std::vector<std::string>& args,
                                      int* missing) {
    std::string out;
    out.reserve(format.size());
    int unfilled = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // Ten digits at most, so the index cannot overflow.
            while (j < format.size() && j - i <= 10 && format[j] >= '0' && format[j] <= '9') {
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                ++j;
            }
            // At least one digit and then the closing brace are required, so "{}", "{a}" and
            // "{0:N}" fall through and are copied as they stand. Doubled braces are no escape:
            // "{{0}}" with "5" gives "{5}".
            if (j > i + 1 && j < format.size() && format[j] == '}') {
                if (index < args.size())
                    out += args[index];
                else {
                    out.append(format.substr(i, j + 1 - i));
                    ++unfilled;
                }
                // Jumps past the closing brace, whether the placeholder was filled or kept.
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    if (missing != nullptr)
        *missing = unfilled;
    return out;
}

}  // namespace tolvaro
