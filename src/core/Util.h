#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

// Stateless helpers shared by every screen. Texts are culture-independent: the group separator
// is always "," and the decimal mark ".".
class Util {
  public:
    // Short count for the HUD: "9,999", "10K", "1.2M", "1,000M", "25B". The value is scaled in
    // single precision, taken to 7 significant digits and rounded half away from zero.
    static std::string formatNumber(int64_t num);
    // The whole number with group separators: 1234567 gives "1,234,567".
    static std::string toThreeParts(int64_t num);
};

}  // namespace tolvaro
