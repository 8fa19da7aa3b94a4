/*
 * Holds colours as four 8-bit channels, together with a fixed palette for the UI. UIColorValue
 * stores the integers and converts a channel to the 0-1 range on request; UIColor only groups
 * compile-time constants.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace tolvaro {

// A colour as 0-255 channels; the engine's colour is each channel divided by 255.
struct UIColorValue {
    // With all four defaults at 255, a default-built value is opaque white and compares equal to
    // UIColor::White.
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    // The float divisor matters: integer division would give 0 for every channel below 255. A
    // channel of 237 becomes about 0.929.
    float R() const { return r / 255.0f; }
    float G() const { return g / 255.0f; }
    float B() const { return b / 255.0f; }
    float A() const { return a / 255.0f; }
    bool operator==(const UIColorValue&) const = default;
};

// The game's fixed colours.
struct UIColor {
    static constexpr UIColorValue White{255, 255, 255, 255};
    static constexpr UIColorValue Black{0, 0, 0, 255};
    static constexpr UIColorValue CoinColor{254, 237, 35, 255};
    static constexpr UIColorValue CoinOutLineColor{150, 49, 8, 255};
    static constexpr UIColorValue SpinColor{109, 243, 255, 255};
    static constexpr UIColorValue SpinOutLineColor{57, 18, 188, 255};
    // Has the same channels as White, so a comparison can't tell the two apart.
    static constexpr UIColorValue GemColor{255, 255, 255, 255};
    static constexpr UIColorValue GemOutLineColor{123, 8, 150, 255};
    static constexpr UIColorValue OutLineColor{91, 37, 24, 255};
    static constexpr UIColorValue GreenButtonColor{49, 84, 29, 255};
    static constexpr UIColorValue GreenButtonShadowColor{180, 242, 67, 255};
    static constexpr UIColorValue GreyButtonColor{48, 48, 48, 255};
    static constexpr UIColorValue GreyButtonShadowColor{191, 191, 191, 255};
    static constexpr UIColorValue PetExpColor{255, 139, 40, 255};
    static constexpr UIColorValue PurpleColor{193, 107, 182, 255};
    // For colour tags in rich text.
    static constexpr std::string_view LightGreenHTML = "52FDFF";
};

}  // namespace tolvaro
