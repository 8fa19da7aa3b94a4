#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/EnumTextKey.h"
#include "core/Singleton.h"
#include "core/TableLocale.h"

namespace tolvaro {

// The current language and its texts. Languages are the platform's language numbers (10
// English, ...); the chosen one is kept under "key_language" and changes take effect through
// a restart, so the texts are loaded once per run.
//
// Texts are composite formats ("{0}" ...) from the downloaded tables. Formatting replaces only
// "{n}" placeholders whose argument was passed; anything else, a placeholder without an
// argument included, stays as written, so a bad text shows oddly but never breaks the caller.
//
// Main thread only.
class LocaleManager : public Singleton<LocaleManager> {
  public:
    static constexpr std::string_view STORAGE_KEY = "key_language";
    static constexpr int English = 10;

    using Entry = TableLocale;

    // Stored choice if supported, else the device language (English when unsupported). The
    // per-language tables are named after the current language.
    void Init();
    void SetLanguageBySystem();
    // Replaces an unsupported current language by English.
    void Validate();
    static bool Supports(int language);
    // Makes `language` current (validated) and stores it; nothing when it is already current.
    void SetLanguage(int language);

    int CurrentLanguage() const { return currentLanguage; }
    // The code of the language's data files ("en", "zht", "in_ID", ...).
    std::string CurrentLanguageName() const;
    static std::string LanguageName(int language);
    // The display name of a language ("Deutsch"); empty for an unsupported one.
    static std::string GetLanguageText(int language);
    std::string CurrentLanguageText() const;
    static std::string DefaultLanguageName() { return "en"; }

    // Replaces the texts by `texts` (shared, not copied); the tables hand over the current
    // language's text table (TableManager::ResetLocaleTexts). A key that comes twice keeps its
    // first text (logged).
    void ResetTexts(TextTable texts);

    // The text of `key`; else `defaultString` when given; else the key and " is not found".
    std::string GetStringByKey(std::string_view key,
                               std::optional<std::string_view> defaultString = std::nullopt) const;
    // The text of the record at `index`; empty (logged) outside the list.
    std::string GetFinialString(int index) const;
    size_t TextCount() const { return _texts.Rows().size(); }

    static std::string L(EnumTextKey enumKey,
                         std::optional<std::string_view> defaultString = std::nullopt);
    static std::string L(std::string_view key,
                         std::optional<std::string_view> defaultString = std::nullopt);

    // The key's text with its "{0}" ... filled by the arguments (texts or whole numbers).
    template <class... Args>
    static std::string LFormat(EnumTextKey enumKey, const Args&... args) {
        return LFormat(TextKeyName(enumKey), args...);
    }
    template <class... Args>
    static std::string LFormat(std::string_view key, const Args&... args) {
        const std::vector<std::string> list{ToArg(args)...};
        return FormatKey(key, list);
    }

    // Fills the "{n}" placeholders of `format` that have an argument. `missing`, when given,
    // receives how many placeholders had none.
    static std::string FormatText(std::string_view format, const std::vector<std::string>& args,
                                  int* missing = nullptr);

  private:
    template <class T>
    static std::string ToArg(const T& v) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            return std::to_string(v);
        else
            return std::string(std::string_view(v));
    }
    static std::string FormatKey(std::string_view key, const std::vector<std::string>& args);

    int currentLanguage = English;
    TextTable _texts;
    // Keys view the rows of _texts.
    std::unordered_map<std::string_view, size_t> indexMap;
};

}  // namespace tolvaro
