#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace tolvaro::pomelo {

// The per-connection engine object ("Socket") that hands received packages to the main thread:
// while started it runs its handler on every fixed step. It lives on its own, like a persistent
// engine object, until it has gone through CLOSE/DESTORY to NONE; owners keep only a reference.
class TranspotUpdate {
  public:
    enum class STATE { NONE = 0, START = 1, RUNING = 2, CLOSE = 3, DESTORY = 4 };

    static constexpr const char* Name = "Socket";

    // Creates the object and attaches it to the engine's fixed step.
    static std::shared_ptr<TranspotUpdate> Create();

    void SetUpdate(std::function<void()> update) { m_cUpdate = std::move(update); }
    void Start() { m_eStat = STATE::START; }
    // The server side is gone: the disconnect handlers run on the next fixed step.
    void Close() { m_eStat = STATE::CLOSE; }
    // The owner lets go: the object removes itself (after CLOSE has run, if it was closing).
    void _Destory();

    STATE State() const { return m_eStat; }
    bool Attached() const { return _hook != 0; }

    std::vector<std::function<void(const boost::json::value&)>> m_cOnDisconnect;

  private:
    TranspotUpdate() = default;
    void FixedUpdate();

    STATE m_eStat = STATE::NONE;
    std::function<void()> m_cUpdate;
    Engine::HookId _hook = 0;
};

}  // namespace tolvaro::pomelo
