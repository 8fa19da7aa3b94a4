#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace tolvaro {

class Node;

// The waiting overlay shown while requests are outstanding: a spinning circle over everything.
// Every Show is paired with one Hide; the overlay stays up while any caller still waits, and a
// stray extra Hide cannot drive the count below zero.
class NetWaitingController : public Component {
  public:
    Handle<Node> circle;
    float anglePerSec = 180;

    void Show();
    void Hide();
    int RefCount() const { return _refCnt; }

  protected:
    void Update() override;

  private:
    int _refCnt = 0;
};

}  // namespace tolvaro
