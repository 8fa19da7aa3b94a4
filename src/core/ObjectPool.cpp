#include "core/ObjectPool.h"

#include "engine/Log.h"

namespace tolvaro {

ObjectPool& ObjectPool::Create(Maker maker, int initSize, const std::string& poolName) {
    Node& holder = Node::Create(poolName.empty() ? "ObjectPool" : poolName);
    ObjectPool& pool = holder.AddComponent<ObjectPool>();
    pool.Init(std::move(maker), initSize);
    return pool;
}

void ObjectPool::Init(Maker maker, int initSize) {
    _maker = std::move(maker);
    _initSize = initSize;
}

Node* ObjectPool::Obtain() {
    if (!_maker) {
        Log::Error("ObjectPool", "Obtain(): " + node().name() + " has no template");
        return nullptr;
    }
    return &_maker(node());
}

void ObjectPool::Recycle(Node* go) {
    if (go != nullptr)
        Node::Destroy(*go);
}

void ObjectPool::Release() {
    Node::Destroy(node());
}

}  // namespace tolvaro
