#include "core/Util.h"

#include <cmath>
#include <limits>
#include <random>

namespace tolvaro {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

bool Util::isFloatEqual(float a, float b) {
    return std::fabs(a - b) < std::numeric_limits<float>::denorm_min();
}

int Util::getRandomNum(int min, int max) {
    if (max <= min)
        return min;
    // max - 1 cannot overflow: max > min.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

int Util::getRandomNumNoRepeating(int min, int max, int last) {
    // A range holding `last` alone (or nothing) has no other value to give.
    if (max <= min || (static_cast<int64_t>(max) - min == 1))
        return min;
    int value = getRandomNum(min, max);
    while (value == last)
        value = getRandomNum(min, max);
    return value;
}

}  // namespace tolvaro
