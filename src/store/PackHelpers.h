#pragma once

#include <boost/json/fwd.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The template components of the offer packs' icons and popups: they only find the parts a
// template names (paths below the component's node) and raise the presses of its buttons; the
// controllers attached when the screen opens take the parts from them. Each finds its parts
// once, on the first `Bind`, as a template's children exist only after its components.

// The icon of a special offer or trigger pack. Fields: "timeNode", "timeLabel",
// "discountNode", "discountLabel"; a press anywhere on the icon's button raises `clickEvent`.
class PackEntranceHelper : public Component, public TemplateComponent {
  public:
    Handle<Node> timeNode, discountNode;
    Handle<Text> timeLabel, discountLabel;
    UIEvent<> clickEvent;

    void ReadTemplate(const boost::json::object& fields) override;
    void Bind();

  private:
    std::string _timeNode, _timeLabel, _discountNode, _discountLabel;
    bool _bound = false;
};

// The buttons shared by both sales popups: "buyButton" raises `clickEvent`, "closeButton"
// `closeEvent`.
class PackPopupHelperBase : public Component, public TemplateComponent {
  public:
    Handle<Text> timeLabel, priceLabel, originLabel, discountLabel, availableLabel;
    UIEvent<> clickEvent, closeEvent;

    void ReadTemplate(const boost::json::object& fields) override;
    void Bind();

  protected:
    virtual void ReadMore(const boost::json::object& fields) = 0;
    virtual void BindMore() = 0;
    Handle<Text> TextAt(const std::string& path);
    std::vector<Handle<Node>> NodesAt(const std::vector<std::string>& paths);
    static std::vector<std::string> Paths(const boost::json::object& fields, const char* key);

  private:
    std::string _time, _price, _origin, _discount, _available, _buy, _close;
    bool _bound = false;
};

// The fixed layout: the template draws the goods; the helper names the count texts.
// Fields as the base, and "spinLabel", "coinLabel", "gemLabel", "cardPackLabel",
// "weaponPackLabel".
class PackMainHelper : public PackPopupHelperBase {
  public:
    Handle<Text> spinLabel, coinLabel, gemLabel, cardPackLabel, weaponPackLabel;

  protected:
    void ReadMore(const boost::json::object& fields) override;
    void BindMore() override;

  private:
    std::string _spin, _coin, _gem, _cardPack, _weaponPack;
};

// The flexible layout: the goods go into slot groups of three, four or five. Fields as the
// base, and "rewardNode" (three paths), "reward3Node", "reward4Node", "reward5Node" (paths),
// "useBig", "imageScale" (1), "fontSize" (50), "labelOffset" (-36).
class PackFlexibleMainHelper : public PackPopupHelperBase {
  public:
    std::vector<Handle<Node>> rewardNode, reward3Node, reward4Node, reward5Node;
    bool useBig = false;
    float imageScale = 1;
    int fontSize = 50;
    int labelOffset = -36;

  protected:
    void ReadMore(const boost::json::object& fields) override;
    void BindMore() override;

  private:
    std::vector<std::string> _reward, _reward3, _reward4, _reward5;
};

// Makes the three components known to the screen templates.
void RegisterPackHelpers();

// The bundle of an offer's artwork, "SpecialOffer/<name lower case>.bdl"; empty for a name
// that may not become a path.
std::string OfferBundlePath(const std::string& name);

}  // namespace tolvaro
