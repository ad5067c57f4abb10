// Which windows our posts and sends can reach: the class table of the
// modern-app hosts with its walk over the ancestors, the integrity
// decision, and when passthrough adds nothing to the system's own routing.
#include <gtest/gtest.h>
#include <windows.h>

#include "input/wheel_route_logic.h"
#include "platform/window_reach.h"
#include "tests/unit/test_windows.h"

namespace {

TEST(WindowReach, ModernAppHostsAreKnownByTheirExactClass) {
    const struct {
        const WCHAR* className;
        BOOL ignoresPosts;
    } cases[] = {
        {L"Windows.UI.Core.CoreWindow", TRUE},
        {L"ApplicationFrameWindow", TRUE},
        {L"Windows.UI.Input.InputSite.WindowClass", TRUE},
        {L"Microsoft.UI.Content.DesktopChildSiteBridge", TRUE},
        {L"WinUIDesktopWin32WindowClass", TRUE},
        {L"Notepad", FALSE},
        {L"Windows.UI.Core.CoreWindow2", FALSE},
        {L"ApplicationFrame", FALSE},
        {L"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPostIgnoringClass(c.className), c.ignoresPosts)
            << testing::PrintToString(std::wstring(c.className));
}

TEST(WindowReach, AHostAnywhereAboveAWindowMakesItIgnorePosts) {
    // A UWP app: the frame holds the core window, which holds the content.
    HWND frame = CreateTestWindow(L"ApplicationFrameWindow", L"app frame");
    HWND core = CreateTestWindow(L"Windows.UI.Core.CoreWindow", L"core", frame);
    HWND content = CreateTestWindow(L"PwXamlContent", L"content", core);
    HWND plain = CreateTestWindow(L"PwPlainTopLevel", L"plain");
    HWND plainChild = CreateTestWindow(L"PwPlainChild", L"plain child", plain);
    // A WinUI 3 desktop app: an ordinary frame hosting the bridge.
    HWND desktopFrame = CreateTestWindow(L"PwDesktopFrame", L"desktop frame");
    HWND bridge = CreateTestWindow(L"Microsoft.UI.Content.DesktopChildSiteBridge", L"bridge",
                                   desktopFrame);

    EXPECT_TRUE(IgnoresPostedInput(frame));
    EXPECT_TRUE(IgnoresPostedInput(core));
    EXPECT_TRUE(IgnoresPostedInput(content)) << "two levels below the host";
    EXPECT_TRUE(IgnoresPostedInput(bridge));
    EXPECT_FALSE(IgnoresPostedInput(desktopFrame)) << "only what lies within the host";
    EXPECT_FALSE(IgnoresPostedInput(plain));
    EXPECT_FALSE(IgnoresPostedInput(plainChild));

    for (HWND w : {frame, plain, desktopFrame}) DestroyWindow(w);
}

TEST(WindowReach, OnlyAHigherOrUnreadableLevelDropsOurMessages) {
    const DWORD LOW = 0x1000, MEDIUM = 0x2000, HIGH = 0x3000, SYSTEM = 0x4000;
    const struct {
        const char* name;
        DWORD own, target;
        BOOL above;
    } cases[] = {
        {"an administrator's window", MEDIUM, HIGH, TRUE},
        {"a service's window", MEDIUM, SYSTEM, TRUE},
        {"the same level", MEDIUM, MEDIUM, FALSE},
        {"a lower level (a sandboxed browser)", MEDIUM, LOW, FALSE},
        {"we run as administrator", HIGH, MEDIUM, FALSE},
        {"a level that cannot be read", MEDIUM, INTEGRITY_UNKNOWN, TRUE},
        {"our own level unknown", INTEGRITY_UNKNOWN, HIGH, FALSE},
        {"a system without levels (XP)", INTEGRITY_NONE, INTEGRITY_NONE, FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetRunsAboveUs(c.own, c.target), c.above) << c.name;
}

TEST(WheelRouting, PassthroughStepsAsideOnlyWhenTheSystemAlreadyDoesItAll) {
    const struct {
        const char* name;
        INT routing, multiplier;
        BYTE raise;
        BOOL addsNothing;
    } cases[] = {
        {"scroll inactive windows on, nothing to add", WHEEL_ROUTING_MOUSE_TRACKED, 1, 0, TRUE},
        {"hybrid routing scrolls only modern apps", WHEEL_ROUTING_HYBRID, 1, 0, FALSE},
        {"a multiplier to apply", WHEEL_ROUTING_MOUSE_TRACKED, 3, 0, FALSE},
        {"a window to raise", WHEEL_ROUTING_MOUSE_TRACKED, 1, 1, FALSE},
        {"routed to the focus", WHEEL_ROUTING_FOCUS, 1, 0, FALSE},
        {"a system without the setting", WHEEL_ROUTING_UNKNOWN, 1, 0, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassthroughAddsNothing(c.routing, c.multiplier, c.raise), c.addsNothing) << c.name;
}

}  // namespace
