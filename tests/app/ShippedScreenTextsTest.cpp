#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/EventGameWiring.h"
#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/ui/Widgets.h"
#include "events/battlepass/BattlePassActivity.h"
#include "events/battlepass/BattlePassBonusClaimController.h"
#include "events/battlepass/BattlePassBuyController.h"
#include "events/battlepass/BattlePassDesController.h"
#include "events/battlepass/BattlePassInfoController.h"
#include "events/battlepass/BattlePassIntroduceController.h"
#include "events/battlepass/BattlePassTestSupport.h"
#include "events/battlepass/BattlePassTextTipController.h"
#include "events/tournament/TournamentCommonDesController.h"
#include "events/tournament/TournamentCommonRewardTipController.h"
#include "events/tournament/TournamentFinalRewardController.h"
#include "events/tournament/TournamentIntroduceController.h"
#include "events/tournament/TournamentMainController.h"
#include "events/tournament/TournamentRewardController.h"
#include "events/tournament/TournamentTestSupport.h"
#include "net/messages/StoreMessages.h"
#include "store/StoreManager.h"
#include "ui/LocaleText.h"

namespace tolvaro {
namespace {

// Every text node of a shown screen that is active and shows nothing, or shows a key the
// shipped table lacks ("… is not found"), by its path from the screen's root.
void BlankTexts(const Node& node, const std::string& path, std::vector<std::string>& out) {
    if (!node.activeInHierarchy())
        return;
    if (const Text* text = node.GetComponent<Text>()) {
        if (text->text.empty())
            out.push_back(path + " is empty");
        else if (text->text.find(" is not found") != std::string::npos)
            out.push_back(path + " shows \"" + text->text + "\"");
    }
    for (size_t i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.GetChild(i);
        BlankTexts(child, path + "/" + child.name(), out);
    }
}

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
    void SetUp() override {
        TournamentTest::SetUp();
        ActivityManager::services().makeEventGameActivity = &MakeEventGameActivity;
        testing::WriteShippedEventBundle("battle_pass");
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
    }
    void TearDown() override {
        StoreManager::Release();
        TournamentTest::TearDown();
    }

  public:
    // The openers of the table below reach the fixture through a reference.
    using TournamentTest::Event;
    TournamentActivity& Tournament(int32_t rank = 3) {
        ActivityData record = Record(1, 300, rank);
        record.awardClaimStatus = 1;
        return Event(record);
    }
    static BattlePassActivity& Pass(int32_t passActive = 0, int32_t bank = 0) {
        ActivityData record = testing::PassRecord(35, passActive);
        record.bonusBankSpins = bank;
        return testing::OpenPass(record, testing::PassConfig({0, 10, 30, 40}));
    }
    static std::vector<ActivityRankInfo> Standings() {
        std::vector<ActivityRankInfo> list;
        for (int rank = 0; rank < 12; ++rank) {
            const std::string id = rank == 3 ? "p1" : "p" + std::to_string(rank + 10);
            const boost::json::value entry =
                boost::json::parse(Entry(rank, id, 1000 - rank * 10).c_str());
            if (auto info = ActivityRankInfo::Parse(&entry))
                list.push_back(*info);
        }
        return list;
    }
    void RefuseStandings() {
        ASSERT_TRUE(Reply(kRank, R"({"type":"S2CGetActivityRank","errorCode":5})"));
        Step(0);
    }
    // Opens the screen, lets its opening run, and lists its blank texts.
    std::vector<std::string> Blanks(const std::function<Component*()>& open) {
        Component* screen = open();
        if (!screen)
            return {"the screen did not open"};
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
             ActivityData record = Record(0, 150, 2);
             t.Event(record).showTournamentRewardPopup([](bool) {}, {1, 1, 0});
             return UI().FindUI<TournamentRewardController>();
         }},
        {"event icon",
         [](ShippedScreenTexts& t) -> Component* {
             Node* icon = t.Tournament().createEntrance(Node::Create("Hud"));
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

TEST_F(ShippedScreenTexts, TheBattlePassScreensFillEveryText) {
    const std::map<std::string, std::function<Component*(ShippedScreenTexts&)>> screens = {
        {"main screen",
         [](ShippedScreenTexts&) -> Component* {
             Pass().openBattlePassMain(nullptr, false);
             return UI().FindUI<BattlePassIntroduceController>();
         }},
        {"main screen with the pass, in the bank",
         [](ShippedScreenTexts&) -> Component* {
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
             StoreManager::Instance().onGetStoreResponse(catalogue);
             Pass().openBattlePassMain(nullptr, false);
             return BattlePassBuyController::createAndPopup(
                 23, UI().FindUI<BattlePassIntroduceController>());
         }},
        {"quest list",
         [](ShippedScreenTexts&) -> Component* {
             BattlePassActivity& pass = Pass();
             pass.openBattlePassMain(nullptr, false);
             auto* main = UI().FindUI<BattlePassIntroduceController>();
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

// Every key a shipped template names for its label ("LocaleText") is in the English table.
TEST(ShippedTemplateTexts, EveryKeyATemplateNamesIsShipped) {
    const std::filesystem::path root = std::filesystem::path(TOLVARO_SOURCE_DIR) / "res";
    const auto table = ResUtil::ReadFile(root / "Config/configs.bdl/locale_en.json");
    ASSERT_TRUE(table);
    const boost::json::value rows = boost::json::parse(*table);
    std::set<std::string> keys;
    for (const auto& row : rows.as_array())
        keys.insert(std::string(row.at("key").as_string()));
    size_t named = 0;
    const std::function<void(const boost::json::object&, const std::string&)> walk =
        [&](const boost::json::object& node, const std::string& where) {
            if (const auto* components = node.if_contains("components"))
                for (const auto& c : components->as_array()) {
                    const auto& component = c.as_object();
                    const auto* type = component.if_contains("type");
                    if (!type || (type->as_string() != "LocaleText" &&
                                  type->as_string() != "LocaleSuperText"))
                        continue;
                    ++named;
                    const std::string key(component.at("key").as_string());
                    EXPECT_TRUE(keys.contains(key)) << key << " (" << where << ") is not shipped";
                }
            if (const auto* children = node.if_contains("children"))
                for (const auto& child : children->as_array())
                    walk(child.as_object(), where);
        };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const auto text = ResUtil::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        boost::system::error_code error;
        const boost::json::value tree = boost::json::parse(*text, error);
        if (error || !tree.is_object() || !tree.as_object().contains("name"))
            continue;  // a table, not a screen template
        walk(tree.as_object(), entry.path().lexically_relative(root).string());
    }
    EXPECT_GT(named, 10u);
}

}  // namespace
}  // namespace tolvaro
