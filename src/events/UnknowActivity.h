#pragma once

#include "events/ActivityBase.h"

namespace tolvaro {

// An event of a type this client does not know: open while its window lasts on a reached
// island, without a record, and shown with the needs-update icon.
class UnknowActivity : public ActivityBase {
  public:
    bool isOpen() const override;
    Node* createEntrance(Node& parent) override { return createDefaultEntrance(parent); }
};

}  // namespace tolvaro
