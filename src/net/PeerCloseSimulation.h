#pragma once

namespace tolvaro {

// A connection that can act out the server closing it, for the testers' reconnect: the client
// then goes through exactly what a real close sets off.
class PeerCloseSimulation {
  public:
    virtual ~PeerCloseSimulation() = default;
    virtual void TestDisconnectByPeer() = 0;
};

}  // namespace tolvaro
