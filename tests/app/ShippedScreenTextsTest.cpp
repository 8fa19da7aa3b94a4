/*
 * Checks that no label meets the player blank or with a raw text key, in two ways. The fixture
 * tests open the tournament and battle pass screens one after another, let each settle and walk
 * its live nodes for bad texts. The plain tests open nothing: they read the template files under
 * res and the sources under src, collect the keys these name and compare them with the English
 * table. Screens share the UI manager, so each one is torn down before the next opens.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassBonusClaimController.h"
#include "battlepass/BattlePassBuyController.h"
#include "battlepass/BattlePassDesController.h"
#include "battlepass/BattlePassInfoController.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassTestSupport.h"
#include "battlepass/BattlePassTextTipController.h"
#include "core/EnumTextKey.h"
#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/ui/Widgets.h"
#include "net/messages/StoreMessages.h"
#include "store/StoreManager.h"
#include "tournament/TournamentCommonDesController.h"
#include "tournament/TournamentCommonRewardTipController.h"
#include "tournament/TournamentFinalRewardController.h"
#include "tournament/TournamentIntroduceController.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentRewardController.h"
#include "tournament/TournamentTestSupport.h"
#include "ui/LocaleText.h"

namespace tolvaro {
namespace {

// Every text node of a shown screen that is active and shows nothing, or shows a key the
// shipped table lacks ("… is not found"), by its path from the screen's root.
void BlankTexts(const Node& node, const std::string& path, std::vector<std::string>& out) {
    // Returning here skips the children as well, since nothing below an inactive node is on
    // screen.
    if (!node.activeInHierarchy())
        return;
    if (const Text* text = node.GetComponent<Text>()) {
        // Only a truly empty string counts as blank; a label holding a single space passes.
        if (text->text.empty())
            out.push_back(path + " is empty");
        else if (text->text.find(" is not found") != std::string::npos)
            out.push_back(path + " shows \"" + text->text + "\"");
    }
    // Children are walked whether or not this node has a text, and each adds its name to the path,
    // giving lines such as "Root/Panel/Title is empty".
    for (size_t i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.GetChild(i);
        BlankTexts(child, path + "/" + child.name(), out);
    }
}

// Each line gets its own line break and indent in front, so the list can follow the screen's name
// directly in a failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The screens of the battle pass and the tournament as the client opens them, on the shipped
// templates, event bundles and English table, with the data a player meets.
class ShippedScreenTexts : public testing::TournamentTest {
  protected:
    // The base fixture is set up first. The event makers and the shipped bundle have to be in
    // place before an opener asks for an event, as the openers do nothing to prepare them.
    void SetUp() override {
        TournamentTest::SetUp();
        RegisterEventGameMakers();
        testing::WriteShippedEventBundle("battle_pass");
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
    }
    void TearDown() override {
        // The purchase screen loads a catalogue into this singleton; releasing it keeps that
        // catalogue out of later tests.
        StoreManager::Release();
        TournamentTest::TearDown();
    }

  public:
    // The openers of the table below reach the fixture through a reference.
    using TournamentTest::Event;
    // The rank decides which final reward screen comes up: the table below uses 2 for one kind and
    // 40 for the other. Each call makes the event anew from its own record, so no opener depends
    // on an earlier one.
    TournamentActivity& Tournament(int32_t rank = 3) {
        ActivityData record = Record(1, 300, rank);
        record.awardClaimStatus = 1;
        return Event(record);
    }
    // The defaults describe a player without the pass and with an empty bank. The 35 given to the
    // record lies between the 30 and 40 of the configuration, so the pass is neither fresh nor
    // complete.
    static BattlePassActivity& Pass(int32_t passActive = 0, int32_t bank = 0) {
        ActivityData record = testing::PassRecord(35, passActive);
        record.bonusBankSpins = bank;
        return testing::OpenPass(record, testing::PassConfig({0, 10, 30, 40}));
    }
    // Twelve entries, ranks 0 to 11, with 1000 falling by 10 a rank down to 890. They go through
    // the same Parse as a server answer, and an entry it rejects is left out.
    static std::vector<ActivityRankInfo> Standings() {
        std::vector<ActivityRankInfo> list;
        for (int rank = 0; rank < 12; ++rank) {
            // Rank 3 goes to "p1", matching the default rank of Tournament(). The others run from
            // "p10" to "p21", so no id comes twice.
            const std::string id = rank == 3 ? "p1" : "p" + std::to_string(rank + 10);
            const boost::json::value entry =
                boost::json::parse(Entry(rank, id, 1000 - rank * 10).c_str());
            if (auto info = ActivityRankInfo::Parse(&entry))
                list.push_back(*info);
        }
        return list;
    }
    // Answers the pending standings request with an error. It has to be called after the screen
    // was asked for, because there is no request to answer before that. The final reward must then
    // open without standings.
    void RefuseStandings() {
        ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":5})"));
        Step(0);
    }
    // Opens the screen, lets its opening run, and lists its blank texts.
    std::vector<std::string> Blanks(const std::function<Component*()>& open) {
        Component* screen = open();
        // A null screen becomes a line of the result, so a screen that fails to open is reported
        // like a blank text and the loop goes on to the next one.
        if (!screen)
            return {"the screen did not open"};
        // The screen may close while time advances, which would leave a plain pointer dangling.
        // The handle gives null in that case, and the closing is reported.
        Handle<Node> root(&screen->node());
        Advance(1.5);
        std::vector<std::string> blanks;
        if (Node* n = root.Get())
            BlankTexts(*n, n->name(), blanks);
        else
            blanks.push_back("the screen closed by itself");
        return blanks;
    }
};

TEST_F(ShippedScreenTexts, TheTournamentsScreensFillEveryText) {
    // A map runs its entries in the order of their names, not as written here: "common final
    // reward" comes first. Every opener therefore has to build all it needs itself. It returns the
    // screen's component, or null if none came up.
    const std::map<std::string, std::function<Component*(ShippedScreenTexts&)>> screens = {
        {"introduction",
         [](ShippedScreenTexts& t) -> Component* {
             t.Tournament().onEntranceClicked();
             return UI().FindUI<TournamentIntroduceController>();
         }},
        {"points description",
         [](ShippedScreenTexts& t) -> Component* {
             t.Tournament().showDescription({0, 0, 0});
             return UI().FindUI<TournamentCommonDesController>();
         }},
        {"section tip",
         [](ShippedScreenTexts& t) -> Component* {
             // The event is kept in a reference because the tip needs one of its collect items as
             // well as the event's id.
             TournamentActivity& event = t.Tournament();
             return TournamentCommonRewardTipController::createAndPopup(
                 "UI/ActivityCommon/TournamentCommonRewardTip", kId, event.getCollectItems().at(1),
                 {0, 0, 0}, false, 5);
         }},
        {"grand tip",
         [](ShippedScreenTexts& t) -> Component* {
             TournamentActivity& event = t.Tournament();
             return TournamentCommonRewardTipController::createAndPopup(
                 "UI/ActivityCommon/TournamentCommonGrandRewardTip", kId,
                 event.getCollectItems().back(), {0, 0, 0}, true, 5);
         }},
        {"ranking board",
         [](ShippedScreenTexts& t) -> Component* {
             t.Tournament().openTournamentMain(Standings(), false, nullptr);
             return UI().FindUI<TournamentMainController>();
         }},
        {"end board",
         [](ShippedScreenTexts& t) -> Component* {
             TournamentActivity& event = t.Tournament();
             return TournamentEndController::createAndPopup(event.tournamentEndTemplatePath,
                                                            Standings(), kId, nullptr);
         }},
        {"final reward",
         [](ShippedScreenTexts& t) -> Component* {
             // The final reward asks for the standings first, so the refusal follows the call and
             // the lookup comes last.
             t.Tournament(2).showFinalReward(nullptr);
             t.RefuseStandings();
             return UI().FindUI<TournamentFinalRewardController>();
         }},
        {"common final reward",
         [](ShippedScreenTexts& t) -> Component* {
             t.Tournament(40).showFinalReward(nullptr);
             t.RefuseStandings();
             return UI().FindUI<TournamentCommonFinalNormalController>();
         }},
        {"section reward",
         [](ShippedScreenTexts& t) -> Component* {
             // This popup needs another record than Tournament() makes, so the record is built
             // here and passed to Event directly.
             ActivityData record = Record(0, 150, 2);
             t.Event(record).showTournamentRewardPopup([](bool) {}, {1, 1, 0});
             return UI().FindUI<TournamentRewardController>();
         }},
        {"event icon",
         [](ShippedScreenTexts& t) -> Component* {
             // The entrance comes back as a node, while Blanks wants a component; any component on
             // it serves, since only its node is walked.
             Node* icon = t.Tournament().createEntrance(Node::Create("Hud"));
             return icon ? icon->GetComponent<UIBase>() : nullptr;
         }},
    };
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(name);
        // The openers take the fixture as a parameter, and this lambda binds it, as Blanks calls
        // its opener without arguments.
        const std::vector<std::string> blanks = Blanks([&] { return open(*this); });
        EXPECT_TRUE(blanks.empty()) << name << ":" << Joined(blanks);
        // Without this, FindUI for the next entry could find a screen left over from this one. The
        // step afterwards lets the teardown finish before anything new opens.
        UIManager::DestroySelf();
        Step(0);
    }
}

TEST_F(ShippedScreenTexts, TheBattlePassScreensFillEveryText) {
    const std::map<std::string, std::function<Component*(ShippedScreenTexts&)>> screens = {
        {"main screen",
         [](ShippedScreenTexts&) -> Component* {
             Pass().openBattlePassMain(nullptr, false);
             return UI().FindUI<BattlePassIntroduceController>();
         }},
        {"main screen with the pass, in the bank",
         [](ShippedScreenTexts&) -> Component* {
             // With 75 the record is past 40, the last number of the configuration, and the bank
             // holds 50, so this run covers texts that the default 35 does not reach.
             ActivityData record = testing::PassRecord(75, 1);
             record.bonusBankSpins = 50;
             testing::OpenPass(record, testing::PassConfig({0, 10, 30, 40}))
                 .openBattlePassMain(nullptr, false);
             return UI().FindUI<BattlePassIntroduceController>();
         }},
        {"purchase screen",
         [](ShippedScreenTexts&) -> Component* {
             QKS2CGetStore catalogue;  // the pass as the login's store lists it
             catalogue.Parse(boost::json::parse(
                 R"({"type":"S2CGetStore","errorCode":0,"passStore":{"subStoreType":15,
                     "products":[{"id":"com.quillory.velmorastin.battlepass","price":999,
                     "priceText":"$9.99","items":[{"itemType":0,"itemCount":1}]}]}})"));
             // The catalogue has to be in the store before the purchase screen opens, since its
             // price text comes from there. It stays for the entries that run later in this test.
             StoreManager::Instance().onGetStoreResponse(catalogue);
             // The main screen is opened first because the purchase screen is handed it as its
             // owner.
             Pass().openBattlePassMain(nullptr, false);
             return BattlePassBuyController::createAndPopup(
                 23, UI().FindUI<BattlePassIntroduceController>());
         }},
        {"quest list",
         [](ShippedScreenTexts&) -> Component* {
             BattlePassActivity& pass = Pass();
             pass.openBattlePassMain(nullptr, false);
             auto* main = UI().FindUI<BattlePassIntroduceController>();
             // The quest list takes the main screen by reference, so a main screen that failed to
             // open must be caught before it is dereferenced; the null is then reported by Blanks.
             return main ? BattlePassInfoController::createAndPopup(*main, pass.getInfoPrefabPath(),
                                                                    23, {0, 0, 0}, 0)
                         : nullptr;
         }},
        {"rules",
         [](ShippedScreenTexts&) -> Component* {
             return BattlePassDesController::createAndPopup(Pass().getDesPrefabPath());
         }},
        {"lock tip",
         [](ShippedScreenTexts&) -> Component* {
             // Called only to open the pass; the tip itself is given no event.
             Pass();
             return BattlePassTextTipController::createAndPopup({0, 0, 0}, 0.3f, 0.5f);
         }},
        {"bank claim",
         [](ShippedScreenTexts&) -> Component* {
             ActivityData record = testing::PassRecord(75, 1, false);
             record.bonusBankSpins = 50;
             BattlePassActivity& pass =
                 testing::OpenPass(record, testing::PassConfig({0, 10, 30, 40}));
             return BattlePassBonusClaimController::createAndPopup(pass.getClaimPrefabPath(), 23,
                                                                   nullptr);
         }},
        {"entrance icon",
         [](ShippedScreenTexts&) -> Component* {
             Node* icon = Pass().createEntrance(Node::Create("Hud"));
             return icon ? icon->GetComponent<UIBase>() : nullptr;
         }},
    };
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(name);
        const std::vector<std::string> blanks = Blanks([&] { return open(*this); });
        EXPECT_TRUE(blanks.empty()) << name << ":" << Joined(blanks);
        UIManager::DestroySelf();
        Step(0);
    }
}

// Built from the source directory fixed at compile time, so the tests find the files from whatever
// directory they are started in.
std::filesystem::path ShippedRes() {
    return std::filesystem::path(TOLVARO_SOURCE_DIR) / "res";
}

// The keys of the shipped English table.
std::set<std::string> ShippedKeys() {
    const auto table = ResUtil::ReadFile(ShippedRes() / "Config/configs.bdl/locale_en.json");
    if (!table) {
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is added
        // by hand. With the empty set returned, every key looked up afterwards fails too.
        ADD_FAILURE() << "the English table is not shipped";
        return {};
    }
    const boost::json::value rows = boost::json::parse(*table);
    std::set<std::string> keys;
    for (const auto& row : rows.as_array())
        keys.insert(std::string(row.at("key").as_string()));
    return keys;
}

using TemplateNode = std::function<void(const boost::json::object& node, const std::string& where)>;

// Every node of every shipped screen template, by the template's file and the node's path.
void ForEachTemplateNode(const TemplateNode& visit) {
    // The walk is a std::function because a lambda has no name by which to call itself. It visits
    // a node before its children, and a node without "children" ends the branch.
    const std::function<void(const boost::json::object&, const std::string&)> walk =
        [&](const boost::json::object& node, const std::string& where) {
            visit(node, where);
            if (const auto* children = node.if_contains("children"))
                for (const auto& child : children->as_array()) {
                    // A nameless child is still walked and shows as "?" in the path.
                    const auto* name = child.as_object().if_contains("name");
                    walk(child.as_object(),
                         where + "/" + (name ? std::string(name->as_string()) : "?"));
                }
        };
    const std::filesystem::path root = ShippedRes();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const auto text = ResUtil::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        // Parsing with an error code keeps a file that is not valid JSON from throwing and ending
        // the whole walk.
        boost::system::error_code error;
        const boost::json::value tree = boost::json::parse(*text, error);
        // The English table, for one, is an array and is passed over here; an object counts as a
        // template only if its root has a name.
        if (error || !tree.is_object() || !tree.as_object().contains("name"))
            continue;  // a table, not a screen template
        // The path starts with the file relative to res, as in "UI/Shop.json: Shop/Title", so a
        // failure points to both file and node.
        walk(tree.as_object(), entry.path().lexically_relative(root).string() + ": " +
                                   std::string(tree.at("name").as_string()));
    }
}

// Both kinds of locale component count. A component without a type is simply not one of them.
bool IsLocaleComponent(const boost::json::object& component) {
    const auto* type = component.if_contains("type");
    return type && (type->as_string() == "LocaleText" || type->as_string() == "LocaleSuperText");
}

// Every key a shipped template names for its label ("LocaleText") is in the English table.
TEST(ShippedTemplateTexts, EveryKeyATemplateNamesIsShipped) {
    const std::set<std::string> keys = ShippedKeys();
    size_t named = 0;
    ForEachTemplateNode([&](const boost::json::object& node, const std::string& where) {
        if (const auto* components = node.if_contains("components"))
            for (const auto& c : components->as_array()) {
                if (!IsLocaleComponent(c.as_object()))
                    continue;
                ++named;
                // A locale component without a "key" makes at() throw, so the test fails on it and
                // does not pass over it.
                const std::string key(c.at("key").as_string());
                EXPECT_TRUE(keys.contains(key)) << key << " (" << where << ") is not shipped";
            }
    });
    // With no templates found, the checks above would never run and the test would pass; this
    // floor makes sure that a fair number was really seen.
    EXPECT_GT(named, 10u);
}

// A label's own text is what the player reads until code replaces it, so a template never
// ships a text key there (one of the table's, or anything shaped like one): the key belongs in
// the label's LocaleText.
TEST(ShippedTemplateTexts, NoLabelShipsARawKey) {
    const std::set<std::string> keys = ShippedKeys();
    // Lower case words joined by underscores, with at least one underscore: "level_2_up" fits,
    // while "level", "Level_2" and "level up" do not. The whole text has to match, so a sentence
    // that merely contains a key is fine.
    const std::regex keyShape("[a-z][a-z0-9]*(_[a-z0-9]+)+");
    size_t labels = 0;
    ForEachTemplateNode([&](const boost::json::object& node, const std::string& where) {
        const auto* components = node.if_contains("components");
        if (!components)
            return;
        // Settled over all components before any text is judged, because the locale component may
        // be listed after the label it serves.
        bool localised = false;
        for (const auto& c : components->as_array())
            localised = localised || IsLocaleComponent(c.as_object());
        for (const auto& c : components->as_array()) {
            const auto* text = c.as_object().if_contains("text");
            // An empty text is no raw key and is not counted as a label either.
            if (!text || !text->is_string() || text->as_string().empty())
                continue;
            ++labels;
            const std::string shown(text->as_string());
            // The table lookup catches one-word keys that the pattern misses, and the pattern
            // catches keys the table lacks. On a node with a locale component neither matters.
            EXPECT_FALSE(!localised && (keys.contains(shown) || std::regex_match(shown, keyShape)))
                << where << " shows the raw key \"" << shown << "\"";
        }
    });
    EXPECT_GT(labels, 10u);
}

// The written-out keys `code` hands to the text lookup: L("key"), LFormat("key", ...),
// GetStringByKey("key"); a key put together at run time ("loading_tips_" + n) is none.
std::vector<std::string> LookedUpKeys(const std::string& code) {
    constexpr std::string_view kBlank = " \t\n";
    std::vector<std::string> found;
    for (const std::string_view call : {"L(", "LFormat(", "GetStringByKey("}) {
        // The search resumes one character after each hit, so every early continue below still
        // moves on.
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            // At the very start of the text there is no character before, and a blank stands in
            // for it. In "LocaleManager::L(" the colon lets the call through, while the "L(" at
            // the end of "NULL(" is turned away.
            const char before = at > 0 ? code[at - 1] : ' ';
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '_')
                continue;  // another function's name ends so
            // Blanks and line breaks are skipped, so a key wrapped onto the next line is still
            // found. A call whose first argument is a variable ends here.
            const size_t open = code.find_first_not_of(kBlank, at + call.size());
            if (open == std::string::npos || code[open] != '"')
                continue;
            // Finds the first character that cannot belong to a key. It must be the closing quote:
            // a literal with a capital or a space stops earlier and is dropped, as is an empty
            // one.
            const size_t close =
                code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", open + 1);
            if (close == std::string::npos || close == open + 1 || code[close] != '"')
                continue;
            // What follows the quote tells a whole key from a part: L("pet_name") ends in a
            // bracket and is kept, but after "loading_tips_" comes a plus sign, so that piece is
            // left out.
            const size_t next = code.find_first_not_of(kBlank, close + 1);
            if (next != std::string::npos && (code[next] == ',' || code[next] == ')'))
                found.push_back(code.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

// Every key the code names, as a member of EnumTextKey or as a written-out key handed to the
// text lookup, is in the English table: a missing one shows "<key> is not found".
TEST(ShippedTemplateTexts, EveryKeyTheCodeNamesIsShipped) {
    const std::set<std::string> keys = ShippedKeys();
    // The enum is walked by number from 1 up to and including TextKeyCount(), so a new member is
    // covered without a change here.
    for (int n = 1; n <= TextKeyCount(); ++n) {
        const std::string key(TextKeyName(static_cast<EnumTextKey>(n)));
        EXPECT_TRUE(keys.contains(key)) << "EnumTextKey::" << key << " is not shipped";
    }
    size_t written = 0;
    const std::filesystem::path src = std::filesystem::path(TOLVARO_SOURCE_DIR) / "src";
    // Every regular file under src is read, whatever its extension, so headers count as much as
    // sources.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        const auto text = ResUtil::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        for (const std::string& key : LookedUpKeys(*text)) {
            ++written;
            EXPECT_TRUE(keys.contains(key))
                << key << " (" << entry.path().lexically_relative(src).string()
                << ") is not shipped";
        }
    }
    // Guards against a scan that silently finds nothing, for instance after the lookup functions
    // are renamed.
    EXPECT_GT(written, 10u);
}

}  // namespace
}  // namespace tolvaro
