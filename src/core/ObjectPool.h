#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace tolvaro {

// Makes copies of one template under its own node, for short-lived effects. Nothing is kept
// for reuse: Recycle destroys the copy, and Release destroys the pool with every copy left.
class ObjectPool : public Component {
  public:
    // Builds one copy of the template as a child of `parent` and returns it.
    using Maker = std::function<Node&(Node& parent)>;

    // A new root node named `poolName` ("ObjectPool" when empty) holding the pool.
    static ObjectPool& Create(Maker maker, int initSize, const std::string& poolName);

    // `initSize` is recorded; no copies are made in advance.
    void Init(Maker maker, int initSize);
    int initSize() const { return _initSize; }

    // A new copy under the pool's node; null (logged) when the pool has no template.
    Node* Obtain();
    void Recycle(Node* go);
    void Release();

  private:
    Maker _maker;
    int _initSize = 0;
};

}  // namespace tolvaro
