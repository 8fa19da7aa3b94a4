/*
 * Reads the coupon's percentage and products from the event's config, tells the store what an
 * applied coupon adds, and shows the coupon's introduction. Whether it is applied is kept in the
 * player's local storage as an event id, not in the record, so the store helpers first look up the
 * current coupon and then ask isApplied(). checkCoupon() puts the introduction in front of an
 * action; that action travels with the popup and runs when it goes, unless Close() hands it to the
 * gifts inbox.
 */
#include "events/CouponActivity.h"

#include <algorithm>
#include <cstdio>

#include "core/CallOnce.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "social/QKGiftsController.h"
#include "ui/UIColor.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CouponActivity";

std::string Hex(UIColorValue c) {
    char text[7];
    // Padding to two digits keeps the code six long: 255, 128, 0 gives FF8000. The seventh byte is
    // the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

std::string Coloured(UIColorValue c, const std::string& text) {
    return "<color=#" + Hex(c) + ">" + text + "</color>";
}

}  // namespace

CouponActivity* CouponActivity::getOpenCoupon() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<CouponActivity*>(
        ActivityManager::Instance().getActivityByType(ActivityType::COUPON));
}

// 0 stands for no addition: no coupon, one not applied, or a product it does not list. One
// percentage covers the whole coupon, so the first list that holds the product settles it.
int32_t CouponActivity::getAppliedPercent(const std::string& productId) {
    const CouponActivity* coupon = getOpenCoupon();
    if (!coupon || !coupon->isApplied())
        return 0;
    for (const auto& [kind, products] : coupon->couponProducts)
        if (std::find(products.begin(), products.end(), productId) != products.end())
            return coupon->couponPercent;
    return 0;
}

std::optional<std::string> CouponActivity::getAppliedStoreTitle(ItemType itemType) {
    const CouponActivity* coupon = getOpenCoupon();
    if (!coupon || !coupon->isApplied() || !coupon->getCouponProducts(itemType))
        return std::nullopt;
    // The last branch serves spins alone: onInit() files products under coins, gems or spins, and
    // an uncovered kind has already returned.
    const char* key = itemType == ItemType::Coin  ? "coupon_store_coin"
                      : itemType == ItemType::Gem ? "coupon_store_gem"
                                                  : "coupon_store_spin";
    return LocaleManager::LFormat(key, "<color=#" + std::string(CouponTexts::kValueColor) + ">" +
                                           std::to_string(coupon->couponPercent) + "%</color>");
}

// Without a coupon, or with one already applied, the action runs at once; otherwise the
// introduction takes it over, so the caller must not run it too.
void CouponActivity::checkCoupon(std::function<void()> next) {
    CouponActivity* coupon = getOpenCoupon();
    if (coupon && !coupon->isApplied()) {
        coupon->openIntroducePopup(std::move(next));
        return;
    }
    if (next)
        next();
}

ItemType CouponActivity::ItemTypeOfSubStore(int32_t subStoreType) {
    if (subStoreType == 1)
        return ItemType::Coin;
    if (subStoreType == 6)
        return ItemType::Gem;
    return ItemType::Spins;
}

std::string CouponActivity::getItemDes(ItemType itemType) {
    switch (itemType) {
        case ItemType::Coin:
            return Coloured(UIColor::CoinColor, LocaleManager::L("common_coins"));
        case ItemType::Spins:
            return Coloured(UIColor::SpinColor, LocaleManager::L("common_spins"));
        case ItemType::Gem:
            return LocaleManager::L("reward_gems");
        default:
            return {};
    }
}

void CouponActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, kTag);
    // Held to 0 to 100: 150 becomes 100 and -5 becomes 0.
    couponPercent = std::clamp(r.Int32("couponPercent"), 0, 100);
    couponCountLimit = r.Int32("couponCountLimit");
    // Cleared before the early return, so a config without the array leaves a coupon that covers
    // nothing, not the products of an earlier config.
    couponProducts.clear();
    const json::array* entries = r.Array("couponProducts");
    if (!entries)
        return;
    for (const json::value& v : *entries) {
        const json::object* entry = v.if_object();
        if (!entry) {
            Log::Error(kTag, "onInit(): skipped a product entry that is no object");
            continue;
        }
        json::Reader e(*entry, kTag);
        std::vector<std::string> ids;
        if (const json::array* list = e.Array("products"))
            for (const json::value& id : *list) {
                if (const boost::json::string* s = id.if_string())
                    ids.emplace_back(*s);
                else
                    Log::Error(kTag, "onInit(): skipped a product id that is no text");
            }
        // Kinds stay unique in the list: a repeated one keeps its place and takes the later ids.
        // Types 1, 3 and 9 end as coins and spins, the spins holding the ids of type 9. An entry
        // without ids is filed too and counts as a covered kind.
        const ItemType kind = ItemTypeOfSubStore(e.Int32("subStoreType"));
        auto same = std::find_if(couponProducts.begin(), couponProducts.end(),
                                 [kind](const auto& p) { return p.first == kind; });
        if (same != couponProducts.end())
            same->second = std::move(ids);
        else
            couponProducts.emplace_back(kind, std::move(ids));
    }
}

bool CouponActivity::isOpen() const {
    // The coupon has no icon whose end query would close its record: its own end closes it, so
    // that an applied coupon adds nothing to the store after it.
    return ActivityBase::isOpen() && getLeftTime() > 0 &&
           _activityData->buyCount < couponCountLimit;
}

// Counts purchases and not time: with a limit of 3 it holds for 0 to 2 purchases, even after the
// end at which isOpen() turns false.
bool CouponActivity::isAvaliable() const {
    return _activityData && _activityData->buyCount < couponCountLimit;
}

// Storage holds a single id, so applying a coupon replaces an earlier one, and an event with
// another id starts unapplied.
bool CouponActivity::isApplied() const {
    return LocalStorage::GetInt(LocalStorage::Key::CouponAppliedId, 0,
                                LocalStorage::Scope::Player) == _activityId;
}

void CouponActivity::applyCoupon() {
    LocalStorage::SetInt(LocalStorage::Key::CouponAppliedId, _activityId,
                         LocalStorage::Scope::Player);
}

// Null means the kind is not covered, while an empty list means it is covered without products.
// The pointer leads into couponProducts, so it must not be kept across an onInit().
const std::vector<std::string>* CouponActivity::getCouponProducts(ItemType itemType) const {
    for (const auto& [kind, products] : couponProducts)
        if (kind == itemType)
            return &products;
    return nullptr;
}

void CouponActivity::openIntroducePopup(std::function<void()> callback) {
    // Without a template path no popup can come, so the action runs at once and is not lost.
    if (!_introducePrefabPath.empty()) {
        CouponIntroduceController::createAndPopup(_introducePrefabPath, _activityId,
                                                  std::move(callback));
        return;
    }
    if (callback)
        callback();
}

void CouponActivity::onEntranceClicked() {
    if (checkAppVersion())
        openIntroducePopup(nullptr);
}

// ---- texts ----

CouponTexts CouponTexts::For(const CouponActivity& coupon) {
    CouponTexts t;
    t.percent = std::to_string(coupon.getCouponPercent()) + "%";
    const std::string marked = "<color=#" + std::string(kValueColor) + ">" + t.percent + "</color>";
    std::vector<std::string> d;
    for (const auto& [kind, products] : coupon.getCouponProducts())
        d.push_back(CouponActivity::getItemDes(kind));
    // The number of kinds picks the text, which has a place for each. Three is the most there can
    // be, since onInit() merges repeats of coins, gems and spins; with none, just the percentage
    // is set. A 20 percent coupon for coins and gems takes the texts ending in 2, with "20%"
    // coloured in the gift text alone.
    switch (d.size()) {
        case 1:
            t.content = LocaleManager::LFormat("coupon_popup_desc_purchase1", t.percent, d[0]);
            t.value = LocaleManager::LFormat("coupon_popup_desc_more1", "\n" + d[0]);
            t.gift = LocaleManager::LFormat("coupon_gift_desc_more1", marked, d[0]);
            break;
        case 2:
            t.content =
                LocaleManager::LFormat("coupon_popup_desc_purchase2", t.percent, d[0], d[1]);
            t.value = LocaleManager::LFormat("coupon_popup_desc_more2", "\n" + d[0], d[1]);
            t.gift = LocaleManager::LFormat("coupon_gift_desc_more2", marked, d[0], d[1]);
            break;
        case 3:
            t.content =
                LocaleManager::LFormat("coupon_popup_desc_purchase3", t.percent, d[0], d[1], d[2]);
            t.value = LocaleManager::LFormat("coupon_popup_desc_more3", "\n" + d[0], d[1], d[2]);
            t.gift = LocaleManager::LFormat("coupon_gift_desc_more3", marked, d[0], d[1], d[2]);
            break;
        default:
            break;
    }
    return t;
}

// ---- the introduction ----

CouponIntroduceController* CouponIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> callback) {
    // Shared by the popup and this call: whichever way the popup goes (or fails to come), the
    // action runs once.
    std::function<void()> once = CallOnce(std::move(callback));
    CouponIntroduceController* popup = nullptr;
    if (!path.empty()) {
        UIPathHelper::setUIPath(ClassName, path);
        popup = UIManager::Instance().OpenPopup<CouponIntroduceController>(
            Args{std::any(activityId), std::any(once)});
    }
    // Should the popup have run its copy before the open failed, `once` makes this call do
    // nothing.
    if (!popup)
        once();
    return popup;
}

void CouponIntroduceController::Open(const Args& args) {
    // Taken before the base Open(), so that a close during it already finds the action.
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    ActivityIntroducePopup::Open(args);
}

void CouponIntroduceController::initLocale() {
    SetText("TipLabel", LocaleManager::L("coupon_popup_desc_got"));
    SetText("Button/Label", LocaleManager::L("coupon_button_claim"));
}

void CouponIntroduceController::fillContent() {
    const auto* coupon = dynamic_cast<const CouponActivity*>(activity());
    if (!coupon)
        return;
    const CouponTexts texts = CouponTexts::For(*coupon);
    SetText("PercentLabel", texts.percent);
    SetText("ContentLabel", texts.content);
    SetText("ValueLabel", texts.value);
}

void CouponIntroduceController::Close() {
    // A second Close() skips the hand-over, so the inbox opens once. The exchange empties
    // `callback`, which keeps DestroySelf() from running an action the inbox now holds; in the
    // other cases it stays and runs there.
    if (!_closing) {
        _closing = true;
        const auto* coupon = dynamic_cast<const CouponActivity*>(activity());
        // A coupon not applied yet waits in the gifts inbox, which takes the action over; an
        // applied one (or one the registry dropped) has nowhere further to lead.
        if (coupon && !coupon->isApplied() && UIManager::HasInstance())
            QKGiftsController::createAndPopup(std::exchange(callback, nullptr));
    }
    ActivityIntroducePopup::Close();
}

void CouponIntroduceController::DestroySelf() {
    // Read before the base call: a popup already destroyed on entry does not run its callback.
    const bool destroyed = IsDestroyed();
    ActivityIntroducePopup::DestroySelf();
    if (!destroyed)
        runCallback();
}

void CouponIntroduceController::runCallback() {
    // Emptied before the call, so an action that leads back here finds nothing to run.
    if (std::function<void()> cb = std::exchange(callback, nullptr))
        cb();
}

}  // namespace tolvaro
