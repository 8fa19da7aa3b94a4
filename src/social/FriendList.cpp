/*
 * Hands each fetch to one replaceable function, which then holds the callback and decides when it
 * runs.
 */
#include "social/FriendList.h"

namespace tolvaro {

FriendList::Provider& FriendList::provider() {
    static Provider p;
    return p;
}

void FriendList::Fetch(Callback callback) {
    if (!callback)
        return;
    if (provider())
        provider()(std::move(callback));
    else
        callback({});
}

}  // namespace tolvaro
