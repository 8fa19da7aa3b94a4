// Feeds arbitrary bytes to the readers of the JSON values the settings store keeps per player:
// the paid orders the server has not acknowledged ("UnfinishedOrders") and the saved merge board
// ("WeaponMapData"), as a crash, a hand edit or an older client can leave them (the first byte
// picks which). Orders that load are plausible and come back the same, oldest first, from their
// own store. A board the reader takes and finds matching an equipment list, laid out as the
// merge screen restores it, holds exactly that list, and its own save matches it again.
// Run: build/fuzz/fuzz/settings_value_fuzz -max_total_time=60 fuzz/corpus/settings_value
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchDataFolder.h"
#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "merge/MergeBoard.h"
#include "merge/MergeBoardStorage.h"
#include "store/UnfinishedOrders.h"

using namespace tolvaro;

namespace {

// The tallest board a phone shows.
constexpr int32_t kRows = 10;

bool SameOrders(const std::vector<UnfinishedOrders::Order>& a,
                const std::vector<UnfinishedOrders::Order>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].orderId != b[i].orderId || a[i].productId != b[i].productId ||
            a[i].purchaseToken != b[i].purchaseToken)
            return false;
    return true;
}

void Orders(std::string_view text) {
    LocalStorage::SetString(UnfinishedOrders::kStorageKey, text, LocalStorage::Scope::Player);
    UnfinishedOrders orders;
    orders.Load();
    const auto loaded = orders.All();
    if (loaded.size() != orders.size())
        std::abort();
    for (const auto& order : loaded)
        if (order.orderId.empty() || order.productId.empty() || order.purchaseToken.empty() ||
            !orders.Contains(order.orderId))
            std::abort();
    // A new order stores the list; a fresh read finds what was held, in the same order.
    if (!orders.Add({"fuzz-order", "fuzz-product", "fuzz-token"}))
        std::abort();
    UnfinishedOrders again;
    again.Load();
    if (!SameOrders(again.All(), orders.All()))
        std::abort();
}

// One entry per guid with the pieces' summed count, in the order the guids first appear.
std::vector<EquipInfo> ListOf(const SavedBoard& saved) {
    std::map<int64_t, int64_t> sums;
    std::vector<int64_t> order;
    auto add = [&](const EquipInfo& piece) {
        if (sums.try_emplace(piece.guid, 0).second)
            order.push_back(piece.guid);
        sums[piece.guid] += piece.itemCount;
    };
    for (const auto& [index, piece] : saved.cells)
        add(piece);
    for (const auto& [guid, stack] : saved.bubbles)
        add(stack);
    std::vector<EquipInfo> list;
    for (int64_t guid : order) {
        const int64_t sum = sums[guid];
        if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
            return {};  // no list the server sends
        list.emplace_back(guid, 1, static_cast<int32_t>(sum), -1);
    }
    return list;
}

std::map<int64_t, int64_t> Held(const std::vector<EquipInfo>& list) {
    std::map<int64_t, int64_t> held;
    for (const EquipInfo& entry : list)
        if (entry.itemCount >= 1)
            held[entry.guid] += entry.itemCount;
    return held;
}

void Board(std::string_view text) {
    const auto saved = ParseSavedBoard(text);
    if (!saved)
        return;
    const std::vector<EquipInfo> list = ListOf(*saved);
    if (!MatchesServerList(*saved, list))
        return;
    MergeBoard board(kRows);
    for (const auto& [index, piece] : saved->cells)
        if (!board.Contains(index))
            return;  // laid out again from the server's list
    for (const auto& [index, piece] : saved->cells)
        board.Set(WeaponTile::FromIndex(index), piece);
    if (Held(BoardEquipList(board, saved->bubbles, {})) != Held(list))
        std::abort();  // the restored board lost or made equipment
    const auto back = ParseSavedBoard(SavedBoardText(board, saved->bubbles));
    if (!back || !MatchesServerList(*back, list))
        std::abort();  // its own save no longer matches what the player holds
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& dir = fuzzing::ScratchDataFolder("settings-value-fuzz");
    setenv("TOLVARO_DATA_DIR", dir.c_str(), 1);
    Log::SetLevel(LogLevel::Off);
    LocalStorage::SetPlayerId("p1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        Orders(text);
    else
        Board(text);
    LocalStorage::DeleteAll();
    return 0;
}
