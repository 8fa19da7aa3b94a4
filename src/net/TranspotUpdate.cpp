/*
 * Steps a connection's state once per fixed step: START and RUNING both run the handler, CLOSE
 * tells the disconnect handlers and moves to DESTORY, and DESTORY removes the node one step later.
 */
#include "net/TranspotUpdate.h"

#include <boost/json.hpp>

#include "engine/Node.h"
#include "engine/SceneLoader.h"

namespace tolvaro::pomelo {

TranspotUpdate& TranspotUpdate::Create() {
    Node& node = Node::Create(Name);
    SceneLoader::DontDestroyOnLoad(node);
    return node.AddComponent<TranspotUpdate>();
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
                // Runs a copy, so the handler may call SetUpdate without destroying the function
                // being executed.
                auto update = m_cUpdate;
                update();
            }
            break;
        case STATE::CLOSE: {
            // Moved out first, so a handler that adds another does not disturb this loop.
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
            Node::Destroy(node());
            break;
        case STATE::NONE:
            break;
    }
}

}  // namespace tolvaro::pomelo
