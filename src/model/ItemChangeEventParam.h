#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IEventParam.h"
#include "model/Item.h"

namespace tolvaro {

// What "ItemChanged" carries: which currency changed and how the HUD should show it.
struct ItemChangeEventParam : IEventParam {
    ::tolvaro::ItemType ItemType = ::tolvaro::ItemType::Coin;
    int32_t itemNum = 0;  // the amount added, where the sender sets it
    bool anim = false;
    std::function<void()> onAnimFinish;  // run by the HUD when its animation ends
    int32_t toSpin = 0;                  // shields beyond the capacity, shown as spins
    std::string extraParam;              // "changeToNotFull" when spins fell below the full mark

    static constexpr const char* ChangeToNotFull = "changeToNotFull";
};

}  // namespace tolvaro
