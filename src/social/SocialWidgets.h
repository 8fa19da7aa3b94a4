#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "model/HPlayer.h"

namespace tolvaro::social {

// What the social screens share: showing nodes and sprites, another player's avatar, frame and
// name, and the invite reward of the configuration.

template <class T>
void Show(const Handle<T>& target, bool shown) {
    if (T* t = target.Get()) {
        if constexpr (std::is_same_v<T, Node>)
            t->SetActive(shown);
        else
            t->node().SetActive(shown);
    }
}

inline void SetSprite(const Handle<Image>& image, const std::string& sprite) {
    if (Image* i = image.Get()) {
        i->sprite = sprite;
        i->node().SetActive(true);
    }
}

constexpr size_t kNameLength = 12;
// The first twelve characters (code points, not bytes) of a name; the record keeps its name.
std::string DisplayName(const std::string& name, size_t length = kNameLength);

// The game avatar at once, then the social-network picture when it arrives and the image still
// exists, and the frame of the player's island. A robot player's picture comes from the robot
// table; the record is not changed.
void ShowAvatar(const Handle<Image>& avatar, const Handle<Image>& frame, const HPlayer& player);

// Runs `action` on `owner` when the button on `node` is pressed, while the owner lives.
template <class T>
void OnClick(T* owner, Node* node, void (T::*action)()) {
    BindClick(node ? node->GetComponent<Button>() : nullptr, owner, action);
}

// A child node of a row built in code.
inline Node& Child(Node& parent, const char* name, Vector2 size, Vector3 position = {}) {
    Node& n = Node::Create(name, &parent);
    n.transform().size = size;
    n.transform().position = position;
    return n;
}

// The count of the first item of the configuration's "fbInviteFriendReward"; none without it.
std::optional<int64_t> InviteRewardCount();

}  // namespace tolvaro::social
