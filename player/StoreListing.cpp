/*
 * Registers a fixed table of product keys and prices with the purchase service, one listed product
 * per row.
 */
#include "player/StoreListing.h"

#include <cstdio>
#include <string>
#include <utility>

#include "sdk/PurchaseService.h"

namespace tolvaro::player {

void ListStoreProducts() {
    const std::pair<const char*, double> prices[] = {
        {"coins1", 1.09},      {"coins2", 5.49},      {"coins3", 10.99},    {"coins4", 21.99},
        {"firstcharge", 2.19}, {"supersale1", 5.49},  {"treasure1", 10.99}, {"achieve1", 10.99},
        {"spinrescue", 3.29},  {"boompetexp1", 2.19}, {"boompetexp2", 5.49}};
    for (const auto& [key, price] : prices) {
        char text[32];
        // The shown text and the number come from the same price, so they agree: 21.99 is listed
        // with "EUR 21.99".
        std::snprintf(text, sizeof text, "EUR %.2f", price);
        sdk::PurchaseService::Instance().SetListedProduct(
            {std::string("com.quillory.velmorastin.") + key, text, key, price});
    }
}

}  // namespace tolvaro::player
