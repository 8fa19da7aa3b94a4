#include "net/TranspotUpdate.h"

#include <boost/json.hpp>

namespace tolvaro::pomelo {

std::shared_ptr<TranspotUpdate> TranspotUpdate::Create() {
    std::shared_ptr<TranspotUpdate> updater(new TranspotUpdate());
    // The engine hook owns the object, as the engine owns a persistent node.
    updater->_hook = Engine::Instance().AddHook(Engine::Phase::FixedUpdate,
                                                [updater] { updater->FixedUpdate(); });
    return updater;
}

void TranspotUpdate::_Destory() {
    if (m_eStat != STATE::CLOSE)
        m_eStat = STATE::DESTORY;
}

void TranspotUpdate::FixedUpdate() {
    switch (m_eStat) {
        case STATE::START:
        case STATE::RUNING:
            if (m_cUpdate) {
                auto update = m_cUpdate;
                update();
            }
            break;
        case STATE::CLOSE: {
            auto handlers = std::move(m_cOnDisconnect);
            m_cOnDisconnect.clear();
            for (auto& handler : handlers)
                handler(boost::json::value());
            m_eStat = STATE::DESTORY;
            break;
        }
        case STATE::DESTORY:
            m_eStat = STATE::NONE;
            m_cUpdate = nullptr;
            Engine::Instance().RemoveHook(_hook);
            _hook = 0;
            break;
        case STATE::NONE:
            break;
    }
}

}  // namespace tolvaro::pomelo
