#include "net/messages/GeneralMessages.h"

namespace tolvaro {

void QKS2CGetItemChange::Parse(const json::value& json) {
    QKS2C::Parse(json);
    itemChangeList.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    if (const json::array* list = r.Array("itemChangeList"))
        itemChangeList = *list;
}

}  // namespace tolvaro
