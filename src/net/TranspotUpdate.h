#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace tolvaro::pomelo {

// The per-connection component, on its own engine object ("Socket") that survives scene loads,
// that hands received packages to the main thread: while started it runs its handler on every
// fixed step. The object stays until the component has gone through CLOSE/DESTORY to NONE;
// owners keep only a Handle.
class TranspotUpdate : public Component {
  public:
    enum class STATE { NONE = 0, START = 1, RUNING = 2, CLOSE = 3, DESTORY = 4 };

    static constexpr const char* Name = "Socket";

    // Creates the "Socket" object with its component.
    static TranspotUpdate& Create();

    void SetUpdate(std::function<void()> update) { m_cUpdate = std::move(update); }
    void Begin() { m_eStat = STATE::START; }
    // The server side is gone: the disconnect handlers run on the next fixed step.
    void Close() { m_eStat = STATE::CLOSE; }
    // The owner lets go: the object removes itself (after CLOSE has run, if it was closing).
    void _Destory();

    STATE State() const { return m_eStat; }

    std::vector<std::function<void(const boost::json::value&)>> m_cOnDisconnect;

  protected:
    void FixedUpdate() override;

  private:
    STATE m_eStat = STATE::NONE;
    std::function<void()> m_cUpdate;
};

}  // namespace tolvaro::pomelo
