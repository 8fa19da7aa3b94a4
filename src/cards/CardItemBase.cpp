/*
 * Shows one card on a template's node: its face or back, name, star marks and golden frame. Init
 * binds the template's parts on first use, copies the card's table row, reads the player's island
 * and copy count, and hands the result to ShowStars and RefreshIcon. RefreshIcon picks face or
 * back; for a face, InitCardImage asks getCardSprite, which tries the pool first, then the
 * wild-card atlas for ids below 100 or the card's file for the others. CardItemBig adds the
 * extra-copy badge on top of this.
 */
#include "cards/CardItemBase.h"

#include "cards/CardManager.h"
#include "cards/CardTexturePool.h"
#include "data/AtlasLoader.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "profile/HProfileManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CardItemBase";
constexpr int32_t kGoldenGrade = 5;
constexpr int kMaxStarMarks = 9;

}  // namespace

void QKCardItemStar::Init(bool isLight) {
    if (Node* l = light.Get())
        l->SetActive(isLight);
    if (Node* d = dark.Get())
        d->SetActive(!isLight);
}

bool QKCardItemStar::IsLight() const {
    const Node* l = light.Get();
    return l != nullptr && l->activeSelf();
}

// A card's parts stand on its node or inside its scaling part ("Holder", or "Content" on a
// gained card).
Node* CardItemBase::Part(std::string_view path) const {
    if (Node* direct = node().Find(path))
        return direct;
    for (std::string_view holder : {"Holder/", "Content/"})
        if (Node* inner = node().Find(std::string(holder) + std::string(path)))
            return inner;
    return nullptr;
}

void CardItemBase::SetActive(const Handle<Node>& n, bool active) {
    if (Node* target = n.Get())
        target->SetActive(active);
}

void CardItemBase::EnsureBound() {
    // The flag goes up before Bind runs, so a Bind that reaches EnsureBound again returns at once
    // instead of looping.
    if (_bound)
        return;
    _bound = true;
    Bind();
}

void CardItemBase::Bind() {
    starsObj = Part("Stars");
    if (Node* row = starsObj.Get()) {
        // Marks are taken in order up to the first missing number: with Star0, Star1 and Star3 in
        // the template, two are bound. A mark without the star component gets one, wired to its
        // Light and Dark children.
        for (int i = 0; i < kMaxStarMarks; ++i) {
            Node* mark = row->Find("Star" + std::to_string(i));
            if (mark == nullptr)
                break;
            auto* star = mark->GetComponent<QKCardItemStar>();
            if (star == nullptr) {
                star = &mark->AddComponent<QKCardItemStar>();
                star->light = mark->Find("Light");
                star->dark = mark->Find("Dark");
            }
            stars.emplace_back(star);
        }
    }
    if (Node* n = Part("Name"))
        nameText = n->GetComponent<Text>();
    if (Node* n = Part("Icon"))
        iconImage = n->GetComponent<Image>();
    backGoldenFrame = Part("BackGoldenFrame");
    if (Node* n = Part("Back"))
        cardBackImage = n->GetComponent<Image>();
}

void CardItemBase::Init(int32_t cardId) {
    EnsureBound();
    const TableCard* row = TableManager::GetCardById(cardId);
    // An id the table doesn't know leaves the widget as it was, still holding the previous card's
    // data.
    if (row == nullptr)
        return;
    _data = *row;
    HProfileManager& profiles = HProfileManager::Instance();
    _unlocked = profiles.IslandId() >= row->unlockIslandId;
    _ownCount = profiles.GetCardCount(cardId);
    // Stars are lit for an owned card, or for a missing one when showFlag is set and the player
    // has reached its unlock island.
    ShowStars(row->starLevel, _ownCount > 0 || (showFlag && _unlocked));
    if (Text* name = nameText.Get())
        name->text = row->name;
    RefreshIcon(cardId, _ownCount > 0);
}

void CardItemBase::ShowStars(int32_t starLevel, bool lit) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (QKCardItemStar* star = stars[i].Get()) {
            // Marks count from 0, so a star level of 3 shows Star0 to Star2.
            star->node().SetActive(static_cast<int32_t>(i) < starLevel);
            star->Init(lit);
        }
    }
}

void CardItemBase::RefreshIcon(int32_t cardId, bool own) {
    EnsureBound();
    // The golden frame goes with the back: hiding it first lets the face branch return early, and
    // the back branch below shows it again from grade 5 up.
    SetActive(backGoldenFrame, false);
    // Ids below 100 show their face even when the player has none.
    if (own || cardId < 100 || (showFlag && _unlocked)) {
        SetActive(cardBackImage, false);
        SetActive(iconImage, true);
        InitCardImage(cardId);
        return;
    }
    SetActive(cardBackImage, true);
    SetActive(iconImage, false);
    SetActive(backGoldenFrame, _data && _data->grade >= kGoldenGrade);
}

void CardItemBase::InitCardImage(int32_t cardId) {
    EnsureBound();
    if (cardId != _lastCardId)
        releaseCacheTexture(cardId);
    // Both picture fields are overwritten even when the lookup finds nothing, so the icon doesn't
    // keep the previous card's face.
    const CardPicture picture = getCardSprite(cardId);
    if (Image* icon = iconImage.Get()) {
        icon->sprite = picture.atlasSprite;
        icon->picture = picture.picture;
        icon->color = Color{};
    }
    _lastCardId = cardId;
}

CardPicture CardItemBase::getCardSprite(int32_t cardId) {
    CardTexturePool* pool = _cardTexturePool.Get();
    if (pool != nullptr)
        if (SpritePtr stored = pool->getCardSprite(cardId))
            return {{}, stored};
    if (cardId < 100) {
        // Only the plain wild card has art of its own in the game.
        if (cardId != 1)
            return {};
        const std::string name = "card_" + std::to_string(cardId);
        if (AtlasLoader::HasInstance())
            if (auto atlas = AtlasLoader::Instance().GetAtlas(AtlasName::WildCard);
                atlas && atlas->HasSprite(name))
                return {name, nullptr};
        Log::Warning(kTag, "getCardSprite(): no sprite " + name + " in wildcard_atlas");
        return {};
    }
    auto file = ResUtil::JoinSafe(ResUtil::PersistDataPath(),
                                  CardManager::GetCardImageSubPath(cardId), kTag);
    if (!file)
        return {};
    auto bytes = ResUtil::ReadFile(*file);
    if (!bytes)
        return {};  // not downloaded (yet): the face stays empty
    auto texture = UIUtil::createTexture2D();
    if (!texture->LoadImage(*bytes)) {
        Log::Error(kTag, "getCardSprite(): " + file->string() + " is not a PNG picture");
        return {};
    }
    SpritePtr sprite = Sprite::Whole(std::move(texture));
    // With a pool the sprite is stored there for the next request; without one, _ownPicture marks
    // it as this widget's to release.
    if (pool != nullptr)
        pool->setSprite(cardId, sprite);
    else
        _ownPicture = sprite;
    return {{}, sprite};
}

void CardItemBase::releaseCacheTexture(int32_t cardId) {
    if (cardId != _lastCardId)
        ReleaseOwnPicture();
}

void CardItemBase::ReleaseOwnPicture() {
    if (!_ownPicture)
        return;
    // The icon is cleared only while it still shows this widget's own picture; a picture from
    // elsewhere stays.
    if (Image* icon = iconImage.Get(); icon && icon->picture == _ownPicture)
        icon->picture.reset();
    _ownPicture.reset();
}

void CardItemBase::setCardTexturePool(CardTexturePool* pool) {
    _cardTexturePool = pool;
}

int32_t CardItemBase::getCardId() const {
    return _data ? _data->id : 0;
}

std::string CardItemBase::getCardName() const {
    return _data ? _data->name : std::string();
}

void CardItemBase::OnDestroy() {
    ReleaseOwnPicture();
}

void CardItemBig::Bind() {
    CardItemBase::Bind();
    extraQuantityObj = Part("Extra");
    if (Node* n = Part("Extra/Text"))
        extraQuantityText = n->GetComponent<Text>();
    newObj = Part("New");
}

void CardItemBig::Init(int32_t cardId) {
    CardItemBase::Init(cardId);
    RefreshExtraCount();
}

void CardItemBig::RefreshExtraCount() {
    EnsureBound();
    // The first copy isn't extra: 1 copy hides the badge, 3 copies show "+2".
    const bool extra = _ownCount > 1;
    SetActive(extraQuantityObj, extra);
    if (Text* text = extraQuantityText.Get(); text && extra)
        text->text = "+" + std::to_string(_ownCount - 1);
}

}  // namespace tolvaro
