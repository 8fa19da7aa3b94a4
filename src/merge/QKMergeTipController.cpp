/*
 * Fills and places the tip that explains one piece's level. createAndPopup hands over the piece's
 * id and a world position; Open turns the position into a local one, reads the piece's values
 * through EquipLevelTexts and picks the wording of its line. MarkIds then decides which icons the
 * row of marks shows. An id absent from the equipment table still gets the texts that depend on
 * its line alone.
 */
#include "merge/QKMergeTipController.h"

#include <algorithm>
#include <string>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "merge/EquipLevelTexts.h"
#include "merge/MergeManager.h"
#include "model/EquipInfo.h"
#include "ui/TipLayout.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMergeTipController";

}  // namespace

QKMergeTipController* QKMergeTipController::createAndPopup(int32_t weaponId, Vector3 pos) {
    return UIManager::Instance().OpenTips<QKMergeTipController>({weaponId, pos});
}

std::vector<int32_t> QKMergeTipController::MarkIds(int32_t weaponId, int32_t level) {
    // A table whose level runs past the line's first id would show the other line's pieces.
    const int32_t lineFirst = IsGunLine(weaponId) ? 1 : kLastGunId + 1;
    // The last term is the piece's position in its line, so the row cannot reach below the line's
    // first id, and an id of 0 gives no marks. The ids ascend and end at the piece itself: if n is
    // 3, id 7 gives 5, 6, 7.
    const int32_t n = std::max(0, std::min({level, kMarkCount, weaponId - lineFirst + 1}));
    std::vector<int32_t> ids;
    for (int32_t j = 0; j < n; ++j)
        ids.push_back(weaponId - n + 1 + j);
    return ids;
}

void QKMergeTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleText = bind.Get<Text>("Content/Title");
    skillText = bind.Get<Text>("Content/Skill");
    upgradeText = bind.Get<Text>("Content/Upgrade");
    nextLevelText = bind.Get<Text>("Content/NextLevel");
    // Each mark gets an entry even if its image is missing, which keeps index and name in step;
    // Open skips the empty ones.
    for (int32_t j = 0; j < kMarkCount; ++j)
        marks.emplace_back(bind.Get<Image>("Content/Marks/Mark" + std::to_string(j)));
}

void QKMergeTipController::Open(const Args& args) {
    weaponId = ArgAt<int32_t>(args, 0).value_or(0);
    const Vector3 pos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    activeTapToClose(kCanCloseTime, true);
    UITipsBase::Open(args);

    // The node's position is relative to its parent, so the parent's world position is subtracted.
    // With the parent at y 50, a target at y 200 and an offset of 40 units, the local y is 110.
    // This holds as long as the parent is neither scaled nor rotated.
    const Vector3 parent = node().parent() ? WorldPosition(*node().parent()) : Vector3{};
    node().transform().position = {pos.x - parent.x,
                                   pos.y - kOffsetY * TipLayout::UnitsPerWorldUnit - parent.y, 0};

    const EquipLevelTexts piece = EquipLevelTexts::Of(weaponId);
    if (!piece.found)
        Log::Error(kTag, "Open(): equipment " + std::to_string(weaponId) +
                             " is not in the equipment table; the tip shows its line only");
    const bool gun = piece.gun;
    const std::string percent = std::to_string(piece.property) + "%";
    if (Text* t = titleText.Get())
        t->text = gun ? LocaleManager::L("equip_c_info1") : LocaleManager::L("equip_s_info1");
    // Level and percentage are known only for a piece that was found, so the text is emptied
    // rather than left with the template's wording.
    if (Text* t = skillText.Get())
        t->text = !piece.found ? std::string()
                  : gun        ? LocaleManager::LFormat("equip_c_info2", piece.level, percent)
                               : LocaleManager::LFormat("equip_s_info2", piece.level, percent);
    if (Text* t = upgradeText.Get())
        t->text = gun ? LocaleManager::L("equip_c_info3") : LocaleManager::L("equip_s_info3");
    if (Text* t = nextLevelText.Get()) {
        // The order of the cases matters: `next` is read only for a piece that was found and is
        // not the highest.
        if (!piece.found) {
            t->text.clear();
        } else if (piece.highest) {
            t->text = LocaleManager::L("equip_info_highest");
        } else {
            const std::string next = std::to_string(piece.next->property) + "%";
            t->text = gun ? LocaleManager::LFormat("equip_c_info4", next, piece.next->starsAdd)
                          : LocaleManager::LFormat("equip_s_info4", next, piece.next->starsAdd);
        }
    }

    const std::vector<int32_t> ids = MarkIds(weaponId, piece.level);
    for (size_t j = 0; j < marks.size(); ++j) {
        Image* mark = marks[j].Get();
        if (!mark)
            continue;
        // Surplus marks are switched off, so a piece with two ids shows two icons and no gaps.
        mark->node().SetActive(j < ids.size());
        if (j < ids.size())
            mark->sprite = MergeManager::getWeaponIconName(ids[j]);
    }
}

}  // namespace tolvaro
