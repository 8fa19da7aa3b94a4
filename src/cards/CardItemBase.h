#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/ui/Widgets.h"
#include "model/TableRows.h"

namespace tolvaro {

class CardTexturePool;

// One star mark of a card: a lit and a dark image ("Light", "Dark").
class QKCardItemStar : public Component {
  public:
    Handle<Node> light, dark;
    void Init(bool isLight);
    bool IsLight() const;
};

// What a card's face shows: a sprite of an atlas (special cards) or a picture loaded from the
// card's file. Neither: the face stays empty.
struct CardPicture {
    std::string atlasSprite;
    SpritePtr picture;
    bool Empty() const { return atlasSprite.empty() && !picture; }
};

// The base of every card widget: a component on a card template that shows a card's face or
// back, its name, its star marks and its golden frame. The template's parts, found under the
// widget's node by name: "Stars" (with "Star0".. each holding "Light" and "Dark"), "Name",
// "Icon", "BackGoldenFrame" and "Back"; a widget without a part skips it.
//
// Pictures: without a pool the widget owns the picture it loaded from a card file and lets it
// go when it moves to another card or is destroyed; with a pool attached the pool keeps them.
class CardItemBase : public Component {
  public:
    Handle<Node> starsObj;
    std::vector<Handle<QKCardItemStar>> stars;
    Handle<Text> nameText;
    Handle<Image> iconImage;
    Handle<Node> backGoldenFrame;
    Handle<Image> cardBackImage;

    virtual void Init(int32_t cardId);
    virtual void InitCardImage(int32_t cardId);
    virtual void RefreshIcon(int32_t cardId, bool own);

    CardPicture getCardSprite(int32_t cardId);
    void releaseCacheTexture(int32_t cardId);
    void setCardTexturePool(CardTexturePool* pool);
    void setShowFlag(bool flag) { showFlag = flag; }

    int32_t getCardId() const;
    std::string getCardName() const;
    int32_t getOwnCount() const { return _ownCount; }
    bool Owned() const { return _ownCount > 0; }
    int32_t lastCardId() const { return _lastCardId; }
    bool showFlag = false;

  protected:
    void OnDestroy() override;
    // Finds the template's parts once; subclasses add their own.
    virtual void Bind();
    void EnsureBound();
    static void SetActive(const Handle<Node>& node, bool active);
    template <class T>
    static void SetActive(const Handle<T>& component, bool active) {
        if (T* c = component.Get())
            c->node().SetActive(active);
    }
    Node* Part(std::string_view path) const;
    // The first `starLevel` marks shown, lit or dark; the others hidden.
    void ShowStars(int32_t starLevel, bool lit);

    std::optional<TableCard> _data;  // a copy: the table may be released before the widget
    int32_t _ownCount = 0;
    int32_t _lastCardId = 0;
    bool _unlocked = false;
    Handle<CardTexturePool> _cardTexturePool;

  private:
    void ReleaseOwnPicture();
    SpritePtr _ownPicture;  // loaded by this widget without a pool
    bool _bound = false;
};

// A card with its extra-copy badge ("Extra", "Extra/Text": "+n") and its new mark ("New").
class CardItemBig : public CardItemBase {
  public:
    Handle<Node> extraQuantityObj;
    Handle<Text> extraQuantityText;
    Handle<Node> newObj;

    void Init(int32_t cardId) override;
    virtual void RefreshExtraCount();

  protected:
    void Bind() override;
};

}  // namespace tolvaro
