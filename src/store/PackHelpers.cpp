/*
 * Lets a template say where its parts are, so that popups and icons need not know its layout.
 * ReadTemplate stores the paths from the JSON fields, and Bind later turns them into handles and
 * ties the buttons to events, so reading must come first. For popups the base class handles the
 * shared parts and calls ReadMore and BindMore for those of each kind. OfferBundlePath stands
 * apart and builds the path of an offer's bundle file.
 */
#include "store/PackHelpers.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cctype>
#include <utility>

#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"

namespace tolvaro {
namespace {

Handle<Text> TextBelow(Node& root, const std::string& path) {
    // An empty path means that the template has no such part. It gives an empty handle, as does a
    // node that is not found or has no Text.
    if (path.empty())
        return {};
    Node* found = root.Find(path);
    return Handle<Text>(found ? found->GetComponent<Text>() : nullptr);
}

// The event is passed as a pointer to a member, so the same code serves the buy and the close
// button. Without a button at the path, nothing is bound and the event is not raised from there.
template <class Owner>
void RaiseOnPress(Node& root, const std::string& path, Owner* owner, UIEvent<> Owner::*event) {
    Node* at = path.empty() ? nullptr : root.Find(path);
    Button* button = at ? at->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    BindClick(button, owner, [event](Owner& alive) { (alive.*event).Invoke(); });
}

}  // namespace

void PackEntranceHelper::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "PackEntranceHelper");
    _timeNode = r.String("timeNode");
    _timeLabel = r.String("timeLabel");
    _discountNode = r.String("discountNode");
    _discountLabel = r.String("discountLabel");
}

void PackEntranceHelper::Bind() {
    // A second call must stop here, or the button would be bound twice and one tap would raise the
    // event twice.
    if (std::exchange(_bound, true))
        return;
    if (!_timeNode.empty())
        timeNode = node().Find(_timeNode);
    if (!_discountNode.empty())
        discountNode = node().Find(_discountNode);
    timeLabel = TextBelow(node(), _timeLabel);
    discountLabel = TextBelow(node(), _discountLabel);
    // The button is sought on the helper's own node, not at a path, so the icon as a whole takes
    // the tap.
    if (Button* button = node().GetComponent<Button>()) {
        BindClick(button, this, [](PackEntranceHelper& owner) { owner.clickEvent.Invoke(); });
    }
}

void PackPopupHelperBase::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "PackPopupHelper");
    _time = r.String("timeLabel");
    _price = r.String("priceLabel");
    _origin = r.String("originLabel");
    _discount = r.String("discountLabel");
    _available = r.String("availableLabel");
    _buy = r.String("buyButton");
    _close = r.String("closeButton");
    // The derived class reads its own fields from the same JSON object.
    ReadMore(fields);
}

void PackPopupHelperBase::Bind() {
    if (std::exchange(_bound, true))
        return;
    timeLabel = TextAt(_time);
    priceLabel = TextAt(_price);
    originLabel = TextAt(_origin);
    discountLabel = TextAt(_discount);
    availableLabel = TextAt(_available);
    RaiseOnPress(node(), _buy, this, &PackPopupHelperBase::clickEvent);
    RaiseOnPress(node(), _close, this, &PackPopupHelperBase::closeEvent);
    BindMore();
}

Handle<Text> PackPopupHelperBase::TextAt(const std::string& path) {
    return TextBelow(node(), path);
}

std::vector<Handle<Node>> PackPopupHelperBase::NodesAt(const std::vector<std::string>& paths) {
    // Each path gives one entry, even when it is empty or finds nothing, so positions match the
    // template's list: three paths with an empty second one give three handles, the second of them
    // empty.
    std::vector<Handle<Node>> nodes;
    for (const std::string& path : paths)
        nodes.emplace_back(path.empty() ? nullptr : node().Find(path));
    return nodes;
}

std::vector<std::string> PackPopupHelperBase::Paths(const boost::json::object& fields,
                                                    const char* key) {
    std::vector<std::string> paths;
    // An entry that is not a string becomes an empty path instead of being dropped, which keeps
    // the later entries in place for NodesAt. Without an array under the key, the list is empty.
    if (const boost::json::array* list = json::Reader(fields, "PackPopupHelper").Array(key))
        for (const boost::json::value& v : *list)
            paths.push_back(v.is_string() ? std::string(v.get_string()) : std::string());
    return paths;
}

void PackMainHelper::ReadMore(const boost::json::object& fields) {
    json::Reader r(fields, "PackMainHelper");
    _spin = r.String("spinLabel");
    _coin = r.String("coinLabel");
    _gem = r.String("gemLabel");
    _cardPack = r.String("cardPackLabel");
    _weaponPack = r.String("weaponPackLabel");
}

void PackMainHelper::BindMore() {
    spinLabel = TextAt(_spin);
    coinLabel = TextAt(_coin);
    gemLabel = TextAt(_gem);
    cardPackLabel = TextAt(_cardPack);
    weaponPackLabel = TextAt(_weaponPack);
}

void PackFlexibleMainHelper::ReadMore(const boost::json::object& fields) {
    json::Reader r(fields, "PackFlexibleMainHelper");
    _reward = Paths(fields, "rewardNode");
    _reward3 = Paths(fields, "reward3Node");
    _reward4 = Paths(fields, "reward4Node");
    _reward5 = Paths(fields, "reward5Node");
    useBig = r.Bool("useBig");
    imageScale = static_cast<float>(r.Double("imageScale", 1));
    fontSize = r.Int32("fontSize", 50);
    labelOffset = r.Int32("labelOffset", -36);
}

void PackFlexibleMainHelper::BindMore() {
    // The four lists stay separate and keep the template's order.
    rewardNode = NodesAt(_reward);
    reward3Node = NodesAt(_reward3);
    reward4Node = NodesAt(_reward4);
    reward5Node = NodesAt(_reward5);
}

void RegisterPackHelpers() {
    // The names registered here are the ones by which templates ask for these classes, so renaming
    // one means changing the templates too.
    ScreenTemplate::Register<PackEntranceHelper>("PackEntranceHelper");
    ScreenTemplate::Register<PackMainHelper>("PackMainHelper");
    ScreenTemplate::Register<PackFlexibleMainHelper>("PackFlexibleMainHelper");
}

std::string OfferBundlePath(const std::string& name) {
    // An empty or unsafe name gives an empty path, which callers must be ready for.
    if (name.empty() || !ResUtil::IsSafeName(name))
        return {};
    std::string file = name + ResManager::ABPattern;
    // Only the file name with its suffix is lowered, so "PackA" becomes "packa"; the folder in
    // front keeps its case. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF.
    for (char& c : file)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ResManager::SpecialOfferPath + file;
}

}  // namespace tolvaro
