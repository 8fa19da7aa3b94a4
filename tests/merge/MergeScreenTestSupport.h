#pragma once

#include <cstdint>

#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "merge/MergeTestSupport.h"
#include "merge/QKMergeMainController.h"
#include "model/EquipInfo.h"
#include "net/LoginManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro::testing {

// The merge tests' player with the texts loaded and the board's manager made, for tests that
// open the board screen; the screens, effects and the tutorial's widgets go with each test.
class MergeScreenTestBase : public MergeTest {
  protected:
    void SetUp() override {
        MergeTest::SetUp();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Init();
    }
    void TearDown() override {
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Step(0);
        UIGuider::Release();
        AudioManager::Release();
        LocaleManager::Release();
        MergeTest::TearDown();
    }
    static Vector2 At(const Node& n) {
        const Vector3 p = WorldPosition(n);
        return {p.x, p.y};
    }
    static Vector2 CellPoint(QKMergeMainController& screen, int32_t index) {
        return At(*screen.gridItemLDic.at(index).Get());
    }
    static bool InputForbidden() {
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    // A merged piece (guid above 100000) on a cell whose cool-down ends `seconds` from now.
    static EquipInfo Cooling(int64_t guid, int32_t itemId, int64_t seconds) {
        return EquipInfo(guid, itemId, 1,
                         LoginManager::Instance().getServerTime() + seconds * 1000);
    }
};

}  // namespace tolvaro::testing
