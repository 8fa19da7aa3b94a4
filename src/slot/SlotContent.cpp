#include "slot/SlotContent.h"

namespace tolvaro {

// Symbols: 100 and 101 coins, 1 shield, 2 island spins, 3 hammer (attack), 4 pig (raid), 5..9
// plain pictures, 200 the live event's collection symbol. Reel 0 holds 3, reel 1 holds 2 and
// reel 2 holds 1, where a failed spin stops.
const std::string& SlotContent::NormalReels() {
    static const std::string text = R"({"id":1,"reels":[
[100,1,5,2,101,4,3,6,100,7,2,5,1,101,8,4,6,3,100,2,7,5,1,9,101,4,6,8,2,7],
[1,100,4,2,6,101,3,5,100,7,1,8,2,4,101,6,9,100,5,3,7,2,1,6,101,8,4,100,5,9],
[2,5,100,1,7,3,101,6,4,100,8,1,5,2,9,101,3,7,100,6,1,4,8,2,101,5,9,3,7,6]]})";
    return text;
}

const std::string& SlotContent::ActivityReels() {
    static const std::string text = R"({"id":2,"reels":[
[100,1,200,2,101,4,3,6,100,7,2,200,1,101,8,4,6,3,100,2,7,5,1,200,101,4,6,8,2,7],
[1,100,4,200,2,6,101,3,5,100,7,1,8,200,2,4,101,6,9,100,5,3,7,2,1,200,6,101,8,4,100,5],
[2,5,100,1,7,200,3,101,6,4,100,8,1,5,200,2,9,101,3,7,100,6,1,4,8,200,2,101,5,9,3,7]]})";
    return text;
}

const std::vector<HSlotSymbol>& SlotContent::Symbols() {
    static const std::vector<HSlotSymbol> list = [] {
        std::vector<HSlotSymbol> out;
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 200}) {
            const std::string name = "symbol_" + std::to_string(id);
            out.push_back({id, name, name, name + "_blur"});
        }
        return out;
    }();
    return list;
}

}  // namespace tolvaro
