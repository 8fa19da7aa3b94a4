#pragma once

namespace tolvaro {

// The device's language as the platform numbers it (10 English, 14 French, 15 German, 22
// Japanese, 40 Chinese simplified, ...). On Linux it comes from the locale variables
// (LC_ALL, LC_MESSAGES, LANG); tests set it.
class SystemLanguage {
  public:
    static constexpr int Unknown = 42;

    static int Get();
    static void Set(int language);
    // Back to the value read from the environment.
    static void Reset();

    // The platform number of a POSIX locale name such as "de_DE.UTF-8" or "zh_TW"; Unknown
    // for a language the table does not name.
    static int FromLocaleName(const char* name);
};

}  // namespace tolvaro
