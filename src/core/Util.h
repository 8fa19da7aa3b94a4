#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Timer.h"

namespace tolvaro {

class Node;
class Text;
struct Vector3;

// Stateless helpers shared by every screen. Texts are culture-independent: the group separator
// is always "," and the decimal mark ".".
class Util {
  public:
    // Short count for the HUD: "9,999", "10K", "1.2M", "1,000M", "25B". The value is scaled in
    // single precision, taken to 7 significant digits and rounded half away from zero.
    static std::string formatNumber(int64_t num);
    // The whole number with group separators: 1234567 gives "1,234,567".
    static std::string toThreeParts(int64_t num);

    // A player name is valid when it holds neither an emoji nor a forbidden punctuation mark.
    // Text that is not valid UTF-8 is never a valid name.
    static bool isValidName(std::string_view text);
    static bool containEmoj(std::string_view text);
    // Any of !"#$%&()*+,./:;<=>?@[\]^_`{|}~ or U+00A0..U+00BF; the apostrophe and the hyphen pass.
    static bool containPunctuation(std::string_view text);

    // True only for equal values (differences below the smallest positive float); false for NaN.
    static bool isFloatEqual(float a, float b);
    // MD5 of the bytes of `msg` as 32 lower-case hexadecimal digits.
    static std::string getMd5(std::string_view msg);
    // 1, 0 or -1 comparing dot-separated decimal parts; with equal shared parts the version with
    // fewer parts is smaller ("1.2" < "1.2.0"). A part that is not a decimal number is logged
    // and counts as 0.
    static int compareVersion(std::string_view version1, std::string_view version2);

    // Uniform in [min, max); `min` when the range is empty.
    static int getRandomNum(int min, int max);
    // Like getRandomNum, but never `last` unless the range holds nothing else.
    static int getRandomNumNoRepeating(int min, int max, int last);

    // Depth first, children in order: a child of that name is returned before its own
    // children are searched. Null when there is none.
    static Node* FindChildRecursively(Node& parent, std::string_view childName);
    // The endless loading animation of a label: `txt` with three spaces, then every
    // `interval` seconds `txt` with one, two and three dots (padded to the same length), and
    // around again. Cancelling or dropping the handle stops it; a label that goes first is
    // left alone. An empty handle for a missing label.
    [[nodiscard]] static TimerHandle labelLoadingAnim(Text* label, std::string txt, float interval);
    // One cubic Bezier segment for moving effects, as (end point, control 1, control 2); the
    // controls bend the path clockwise or counter-clockwise and have z = 1.
    static std::array<Vector3, 3> getAverageBezierPath(const Vector3& startPos,
                                                       const Vector3& endPos, bool clockwise);

    // Received protocol texts are not kept: they may hold tokens.
    static void LongStrLog(std::string_view) {}

    // Native dialogs, notifications and the installed-app test go to the platform services
    // (stand-ins in src/sdk). Button handlers run on a later frame, as the platform's do.
    //
    // A dialog whose one button shows it again at once and then calls `btnCallback`, so it never
    // goes away (the forced update).
    static void ShowSystemDialog(const std::string& title, const std::string& message,
                                 const std::string& btnTitle, std::function<void()> btnCallback);
    // The privacy consent: the neutral button shows the dialog again and opens `linkUrl`; the
    // positive one calls `agreeCallback` and lets the dialog close.
    static void showSystemGdpr(const std::string& title, const std::string& message,
                               const std::string& linkTitle, const std::string& agreeTitle,
                               const std::string& linkUrl, std::function<void()> agreeCallback);
    static bool androidInstalledApp(std::string_view appName);
    // `notifyId` is accepted for the callers' sake; the platform keys nothing by it.
    static void scheduleLocalNotification(int notifyId, int notifySeconds, const std::string& title,
                                          const std::string& content);
    static void unscheduleAllLocalNotification();

    // Captures the screen (or `rect` of it) at the end of the current frame into a PNG file and
    // then calls `callBack` when one is given.
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    static void ScreenCapture(Rect rect, const std::string& fileName,
                              std::function<void()> callBack);
    static void ScreenShotTex(const std::string& fileName, std::function<void()> callBack);
};

}  // namespace tolvaro
