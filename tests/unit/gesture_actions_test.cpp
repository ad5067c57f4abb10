// Gesture actions against real windows: the ordinary-window test, the climb
// to the top-level window, the window commands and the launch.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gesture/gesture_actions.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "tests/unit/test_windows.h"

namespace {

// Each row gives a window's style, title and class, and whether it is ordinary. The rows show four
// rules. The title is matched ignoring case, but a trailing blank matters. Class names are matched
// whole, ignoring case, so WorkerW2 is ordinary. A visible window with no title or class is
// ordinary.
TEST(OrdinaryWindow, DesktopTaskbarTooltipsAndHiddenWindowsAreNot) {
    const struct {
        LONG style;
        const WCHAR* title;
        const WCHAR* className;
        BOOL ordinary;
    } cases[] = {
        {WS_VISIBLE, L"Untitled - Notepad", L"Notepad", TRUE},
        {0, L"Untitled - Notepad", L"Notepad", FALSE},
        {WS_VISIBLE, L"Program Manager", L"Progman", FALSE},
        {WS_VISIBLE, L"PROGRAM MANAGER", L"x", FALSE},
        {WS_VISIBLE, L"Program Manager ", L"x", TRUE},
        {WS_VISIBLE, L"", L"Shell_TrayWnd", FALSE},
        {WS_VISIBLE, L"", L"shell_traywnd", FALSE},
        {WS_VISIBLE, L"", L"tooltips_class32", FALSE},
        {WS_VISIBLE, L"", L"WorkerW", FALSE},
        {WS_VISIBLE, L"", L"WorkerW2", TRUE},
        {WS_VISIBLE, L"", L"", TRUE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOrdinaryWindowInfo(c.style, c.title, c.className), c.ordinary)
            << testing::PrintToString(std::wstring(c.title)) << " "
            << testing::PrintToString(std::wstring(c.className));
    }
}

// Numbers one past each end are probed too. Only 0 to 11 have actions, and of those only 1 to 7
// need an ordinary target.
TEST(OrdinaryWindow, OnlyWindowCommandsNeedOne) {
    for (INT number = -1; number <= 13; ++number) {
        const GestureAction* action = FindGestureAction(number);
        ASSERT_EQ(action != nullptr, number >= 0 && number <= 11) << number;
        if (action != nullptr) {
            EXPECT_EQ(action->needsOrdinaryTarget, number >= 1 && number <= 7) << number;
        }
    }
}

// Each test gets its own temporary INI file, plus a top-level target with a child button. An
// action aimed at the child can then be checked to land on the target.
class GestureActions : public ::testing::Test {
protected:
    void SetUp() override {
        loggedCommands.clear();
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempFileNameW with 0 creates an empty file with a unique name. It is then rewritten
        // to hold only the UTF-16 little-endian byte-order mark, so that the profile writes that
        // follow store wide characters.
        GetTempFileNameW(temp, L"pwg", 0, ini);
        HANDLE file = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, "\xFF\xFE", 2, &written, NULL);
        CloseHandle(file);
        target = CreateTestWindow(L"PwActionTarget", L"target");
        // A visible child at 5,5 inside target, giving a window that is not top level to aim
        // actions at.
        child = CreateTestWindow(L"Button", L"a button", target, TRUE, RECT{5, 5, 80, 30});
        ASSERT_TRUE(target && child);
    }
    void TearDown() override {
        // Windows from Window are destroyed first. Destroying target also takes child with it.
        for (HWND w : created) DestroyWindow(w);
        DestroyWindow(target);
        DeleteFileW(ini);
    }
    void Bind(const WCHAR* arrows, const WCHAR* value) {
        // Binds an arrow string in the global section, which LookUpBinding falls back to when a
        // program section gives no answer.
        WritePrivateProfileStringW(L"鼠标手势", arrows, value, ini);
    }
    HWND Window(const WCHAR* className, const WCHAR* title, HWND parent = NULL,
                BOOL visible = TRUE) {
        HWND w = CreateTestWindow(className, title, parent, visible);
        created.push_back(w);
        return w;
    }
    // Commands received by `window` after the action's posts are handled.
    std::vector<WPARAM> CommandsOf(HWND window) {
        // Pumps for 50 ms so that posted system commands reach the window procedures that record
        // them in loggedCommands. Only those for `window` are kept. loggedCommands is shared, so
        // tests clear it before an action.
        PumpMessages(50);
        std::vector<WPARAM> commands;
        for (const LoggedCommand& c : loggedCommands) {
            if (c.window == window) commands.push_back(c.command);
        }
        return commands;
    }
    static BOOL Topmost(HWND window) {
        return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }
    WCHAR ini[MAX_PATH];
    HWND target = NULL, child = NULL;
    std::vector<HWND> created;
};

// Numbers 3 to 6 are bound in turn to the down and right arrows and aimed at the child. Each
// command must reach target exactly once and never reach the child.
TEST_F(GestureActions, WindowCommandsHitTheTopLevelWindowOfTheTarget) {
    const struct {
        const WCHAR* value;
        WPARAM command;
    } cases[] = {
        {L"3", SC_MINIMIZE}, {L"4", SC_MAXIMIZE}, {L"5", SC_RESTORE}, {L"6", SC_CLOSE},
    };
    for (const auto& c : cases) {
        loggedCommands.clear();
        Bind(L"\x2193\x2192", c.value);
        PerformGestureAction(L"\x2193\x2192", child, ini);
        EXPECT_EQ(CommandsOf(target), std::vector<WPARAM>{c.command}) << "value " << c.value;
        EXPECT_TRUE(CommandsOf(child).empty());
    }
}

// 1 sets topmost and 2 clears it. Set through the child and cleared through target, both reach
// target.
TEST_F(GestureActions, TopmostOnAndOff) {
    Bind(L"\x2192\x2190", L"1");
    Bind(L"\x2190\x2192", L"2");
    PerformGestureAction(L"\x2192\x2190", child, ini);
    EXPECT_TRUE(Topmost(target));
    PerformGestureAction(L"\x2190\x2192", target, ini);
    EXPECT_FALSE(Topmost(target));
}

// 12 lies past the last action and -3 before the first. The up-left and up-right pair has no
// binding, and the close gets NULL as its window. None of them may post a command or make target
// topmost.
TEST_F(GestureActions, NothingHappensForUnboundOrUnknownNumbersOrNoWindow) {
    Bind(L"\x2191", L"12");
    Bind(L"\x2193", L"-3");
    PerformGestureAction(L"\x2191", target, ini);
    PerformGestureAction(L"\x2193", target, ini);
    PerformGestureAction(L"\x2196\x2197", target, ini);  // no binding
    Bind(L"\x2192", L"6");
    PerformGestureAction(L"\x2192", NULL, ini);
    EXPECT_TRUE(CommandsOf(target).empty());
    EXPECT_FALSE(Topmost(target));
}

TEST_F(GestureActions, WindowCommandsRefuseTheDesktopTaskbarAndHiddenWindows) {
    HWND refused[] = {
        Window(L"PwActionTarget", L"Program Manager"),
        Window(L"Shell_TrayWnd", L""),
        Window(L"WorkerW", L""),
        Window(L"PwActionTarget", L"hidden", NULL, FALSE),
    };
    // Every window command, 1 to 7, is tried on each of four windows that are not ordinary. None
    // may be commanded or made topmost.
    for (int action = 1; action <= 7; ++action) {
        WCHAR value[4];
        // The numbers 1 to 7 fit in 4 units with their terminator.
        swprintf(value, 4, L"%d", action);
        Bind(L"\x2198", value);
        for (HWND w : refused) {
            PerformGestureAction(L"\x2198", w, ini);
            EXPECT_TRUE(CommandsOf(w).empty()) << "action " << action;
            EXPECT_FALSE(Topmost(w)) << "action " << action;
        }
    }
    // Action 7 closes a whole class. Refusing a window must also stop the close from reaching
    // target, which shares the class of two of the refused windows.
    EXPECT_TRUE(CommandsOf(target).empty()) << "closing a refused window's class hit others";
}

// Action 7, sent through the child, reaches each visible top-level window of target's class, here
// target and second. It does not reach a hidden one, one of another class, or a child of that
// class.
TEST_F(GestureActions, CloseTheClassClosesVisibleTopLevelWindowsOfThatClassOnly) {
    HWND second = Window(L"PwActionTarget", L"second");
    HWND hidden = Window(L"PwActionTarget", L"hidden", NULL, FALSE);
    HWND other = Window(L"PwOtherClass", L"other");
    HWND nested = Window(L"PwActionTarget", L"nested", other);
    Bind(L"\x2198", L"7");
    PerformGestureAction(L"\x2198", child, ini);
    EXPECT_EQ(CommandsOf(target), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(CommandsOf(second), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_TRUE(CommandsOf(hidden).empty());
    EXPECT_TRUE(CommandsOf(other).empty());
    EXPECT_TRUE(CommandsOf(nested).empty());
}

// The probe beside this test program, as a command line of `length`
// units that opens a window titled `name`.  The log file's name takes up
// the slack (the profile reader would trim trailing blanks).
std::wstring ProbeCommand(const WCHAR* name, size_t length) {
    std::wstring path = BuiltProgramPath(L"pwprobe.exe");
    WCHAR temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Pads with x in the middle of the log file's name, so the line is exactly `length` units. If
    // head and tail alone are longer, no padding is added and the line is longer than asked, which
    // the callers' size assertions catch.
    std::wstring head = std::wstring(L"\"") + path + L"\" open \"" + temp + L"launch";
    std::wstring tail = std::wstring(L".log\" 15000 ") + name + L" 500 300 200 150 3060C0";
    size_t used = head.size() + tail.size();
    return head + std::wstring(length > used ? length - used : 0, L'x') + tail;
}

// Polls every 50 ms for a probe window titled `name` until it appears or `ms` milliseconds pass,
// and returns NULL on timeout. Unsigned tick subtraction keeps the elapsed time right across a
// GetTickCount wrap.
HWND WaitForProbe(const WCHAR* name, DWORD ms) {
    DWORD start = GetTickCount();
    HWND w;
    while ((w = FindWindowW(L"PwProbeWindow", name)) == NULL && GetTickCount() - start < ms)
        Sleep(50);
    return w;
}

TEST_F(GestureActions, CommandLineStartsTheProgramAndRaisesItsWindow) {
    // 254 units is the longest line expected to launch; the next test shows that 255 is refused.
    std::wstring line = ProbeCommand(L"launched-by-gesture", 254);
    ASSERT_EQ(line.size(), 254u);
    Bind(L"\x2191\x2192", line.c_str());
    PerformGestureAction(L"\x2191\x2192", NULL, ini);  // needs no target
    HWND launched = WaitForProbe(L"launched-by-gesture", 15000);
    ASSERT_NE(launched, (HWND)NULL);
    DWORD start = GetTickCount();
    while (!Topmost(launched) && GetTickCount() - start < 5000) Sleep(50);
    EXPECT_TRUE(Topmost(launched));
    // Closes the probe so that it does not outlive the test.
    PostMessageW(launched, WM_CLOSE, 0, 0);
}

TEST_F(GestureActions, CommandLineTooLongForItsBufferStartsNothing) {
    std::wstring line = ProbeCommand(L"never-launched", 255);
    ASSERT_EQ(line.size(), 255u);
    Bind(L"\x2191\x2192", line.c_str());
    PerformGestureAction(L"\x2191\x2192", NULL, ini);
    // Waits 3 seconds to be sure that no probe window shows up for the over-long line.
    EXPECT_EQ(WaitForProbe(L"never-launched", 3000), (HWND)NULL);
    // LaunchCommandLine returns zero for the over-long line, for an empty line, and for a program
    // that cannot be found.
    EXPECT_EQ(LaunchCommandLine(line.c_str()), 0u);
    EXPECT_EQ(LaunchCommandLine(L""), 0u);
    EXPECT_EQ(LaunchCommandLine(L"no-such-program-anywhere.exe"), 0u);
}

// Windows that note the app commands they are handed, as a browser would
// act on them.
std::vector<std::pair<HWND, UINT>> appCommands;

// Records the app command carried in lParam and reports it handled with TRUE. System commands are
// logged with the low four bits masked off and return 0 without reaching DefWindowProcW, so the
// window is never really minimised or closed.
LRESULT CALLBACK AppCommandWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APPCOMMAND) {
        appCommands.push_back({hwnd, GET_APPCOMMAND_LPARAM(lParam)});
        return TRUE;
    }
    if (message == WM_SYSCOMMAND) {
        loggedCommands.push_back({hwnd, wParam & 0xFFF0});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The name of action `number` as the program shows it.
std::wstring ActionName(INT number) {
    // Loads the action's display name from the string resources into a buffer of
    // BINDING_NAME_CAPACITY units. The callers pass only numbers that have an action.
    WCHAR name[BINDING_NAME_CAPACITY];
    LoadResourceText(FindGestureAction(number)->nameId, name);
    return name;
}

// Adds a top-level browser window whose class records app commands, a static child page to aim at,
// and this process's executable name for the program sections.
class KeyBindings : public GestureActions {
protected:
    void SetUp() override {
        GestureActions::SetUp();
        appCommands.clear();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = AppCommandWndProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"PwAppCommandTarget";
        RegisterClassW(&wc);  // fails harmlessly once registered
        browser = CreateWindowExW(0, wc.lpszClassName, L"browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  100, 100, 300, 200, NULL, NULL, wc.hInstance, NULL);
        page = CreateTestWindow(L"Static", L"page", browser, TRUE, RECT{5, 5, 80, 30});
        ASSERT_TRUE(browser && page);
        // Pushed onto created so that the inherited TearDown destroys it, and the page with it.
        created.push_back(browser);
        // Actions aimed at the page look up this test program's own section, so its executable
        // name is needed.
        ASSERT_TRUE(GetProcessExeName(GetCurrentProcessId(), ownExe));
    }
    void BindIn(const std::wstring& section, const WCHAR* arrows, const WCHAR* value) {
        ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), arrows, value, ini));
    }
    std::vector<UINT> AppCommandsOf(HWND window) {
        PumpMessages(50);
        std::vector<UINT> commands;
        for (const auto& c : appCommands) {
            if (c.first == window) commands.push_back(c.second);
        }
        return commands;
    }
    // The section of this test program, its name in capitals: names of
    // programs are compared folding A to Z.
    std::wstring OwnSection() {
        // Folds only a to z. For instance, an executable named tests.exe would give the global
        // section name, a colon and TESTS.EXE.
        std::wstring name(ownExe);
        for (WCHAR& c : name) {
            if (c >= L'a' && c <= L'z') c = static_cast<WCHAR>(c - L'a' + L'A');
        }
        return L"鼠标手势:" + name;
    }
    HWND browser = NULL, page = NULL;
    WCHAR ownExe[MAX_PATH];
};

TEST_F(KeyBindings, AppKeyGoesToTheTopLevelWindowAsItsAppCommand) {
    // The key prefix followed by a key name binds a gesture to a key. These two go to the page's
    // top-level window as back and forward app commands, in the order performed.
    Bind(L"\x2190", L"按键:BrowserBack");
    Bind(L"\x2192", L"按键:BrowserForward");
    PerformGestureAction(L"\x2190", page, ini);
    PerformGestureAction(L"\x2192", page, ini);
    EXPECT_EQ(AppCommandsOf(browser),
              (std::vector<UINT>{APPCOMMAND_BROWSER_BACKWARD, APPCOMMAND_BROWSER_FORWARD}));
    EXPECT_TRUE(AppCommandsOf(page).empty());
    EXPECT_TRUE(CommandsOf(browser).empty()) << "a key binding is no action number 0";
}

// Four global bindings are set. Three are overridden in this program's section, and one override
// sits in another program's section and must be ignored. So left runs forward instead of back, up
// runs Home instead of maximising, down's empty value turns it off instead of minimising, and
// right keeps the global back.
TEST_F(KeyBindings, ProgramSectionOverridesTheGlobalBindingOrTurnsItOff) {
    Bind(L"\x2190", L"按键:BrowserBack");
    Bind(L"\x2191", L"4");
    Bind(L"\x2193", L"3");
    Bind(L"\x2192", L"按键:BrowserBack");
    BindIn(OwnSection(), L"\x2190", L"按键:BrowserForward");  // another key
    BindIn(OwnSection(), L"\x2191", L"按键:BrowserHome");     // a key for a number
    BindIn(OwnSection(), L"\x2193", L"");                     // off here
    BindIn(L"鼠标手势:someone-else.exe", L"\x2192", L"6");    // not ours
    PerformGestureAction(L"\x2190", page, ini);
    PerformGestureAction(L"\x2191", page, ini);
    PerformGestureAction(L"\x2193", page, ini);
    PerformGestureAction(L"\x2192", page, ini);
    EXPECT_EQ(AppCommandsOf(browser),
              (std::vector<UINT>{APPCOMMAND_BROWSER_FORWARD, APPCOMMAND_BROWSER_HOME,
                                 APPCOMMAND_BROWSER_BACKWARD}));
    EXPECT_TRUE(CommandsOf(browser).empty()) << "neither maximised, minimised nor closed";
}

// A number in the program section beats a global key, so down minimises and sends no app command.
// The same section can also hold a command line, here 200 units long.
TEST_F(KeyBindings, ProgramSectionRunsActionNumbersAndCommandLines) {
    Bind(L"\x2193", L"按键:BrowserBack");
    BindIn(OwnSection(), L"\x2193", L"3");
    PerformGestureAction(L"\x2193", page, ini);
    EXPECT_EQ(CommandsOf(browser), std::vector<WPARAM>{SC_MINIMIZE});
    EXPECT_TRUE(AppCommandsOf(browser).empty());

    std::wstring line = ProbeCommand(L"launched-for-program", 200);
    BindIn(OwnSection(), L"\x2191\x2192", line.c_str());
    PerformGestureAction(L"\x2191\x2192", page, ini);
    HWND launched = WaitForProbe(L"launched-for-program", 15000);
    ASSERT_NE(launched, (HWND)NULL);
    PostMessageW(launched, WM_CLOSE, 0, 0);
}

// LookUpBinding fills `found` with where the answer came from, that section's name, and the value.
// An empty value in the program section is reported as off there, not as a fall back to the global
// value. An unknown or empty program name falls back to the global section. When nothing is bound,
// the section comes back empty.
TEST_F(KeyBindings, LookupNamesTheSectionThatAnswered) {
    Bind(L"\x2190", L"5");
    Bind(L"\x2192", L"按键:F5");
    BindIn(OwnSection(), L"\x2192", L"");
    BindIn(OwnSection(), L"\x2191", L"按键:Ctrl+W");
    FoundBinding found;
    LookUpBinding(L"\x2190", ownExe, ini, &found);
    EXPECT_EQ(found.source, BINDING_FROM_GLOBAL);
    EXPECT_STREQ(found.section, L"鼠标手势");
    EXPECT_STREQ(found.value, L"5");
    LookUpBinding(L"\x2191", ownExe, ini, &found);
    EXPECT_EQ(found.source, BINDING_FROM_PROGRAM);
    EXPECT_EQ(std::wstring(found.section), OwnSection()) << "as the file spells it";
    EXPECT_STREQ(found.value, L"按键:Ctrl+W");
    LookUpBinding(L"\x2192", ownExe, ini, &found);
    EXPECT_EQ(found.source, BINDING_OFF_IN_PROGRAM);
    EXPECT_STREQ(found.value, L"");
    LookUpBinding(L"\x2192", L"other.exe", ini, &found);
    EXPECT_EQ(found.source, BINDING_FROM_GLOBAL);
    EXPECT_STREQ(found.value, L"按键:F5");
    LookUpBinding(L"\x2192", L"", ini, &found);
    EXPECT_EQ(found.source, BINDING_FROM_GLOBAL);
    LookUpBinding(L"\x2193", ownExe, ini, &found);
    EXPECT_EQ(found.source, BINDING_NONE);
    EXPECT_STREQ(found.section, L"");
}

// The expected names show four rules. A number gives the action's resource name. A key gives its
// key name, with modifiers rewritten as capitalised words and the spaces dropped. A command line
// gives just the program's file name. An off, unknown, unbound or keyless binding gives an empty
// string.
TEST_F(KeyBindings, HintNamesWhatTheArrowsRunForTheProgram) {
    Bind(L"\x2193", L"3");
    Bind(L"\x2190", L"按键:BrowserBack");
    Bind(L"\x2191", L"按键: ctrl + shift+t");
    Bind(L"\x2192", L"\"C:\\Program Files\\Tool\\tool.exe\" /x");
    Bind(L"\x2193\x2192", L"12");
    Bind(L"\x2193\x2190", L"按键:Ctrl+");
    BindIn(OwnSection(), L"\x2193", L"6");
    BindIn(OwnSection(), L"\x2190", L"");
    const struct {
        const WCHAR* arrows;
        const WCHAR* exe;
        std::wstring name;
    } cases[] = {
        {L"\x2193", L"other.exe", ActionName(3)},
        {L"\x2193", ownExe, ActionName(6)},
        {L"\x2190", L"other.exe", L"BrowserBack"},
        {L"\x2190", ownExe, L""},  // off here
        {L"\x2191", L"", L"Ctrl+Shift+T"},
        {L"\x2192", L"", L"tool.exe"},
        {L"\x2193\x2192", L"", L""},  // no action
        {L"\x2193\x2190", L"", L""},  // a chord that types nothing
        {L"\x2196", L"", L""},         // bound nowhere
    };
    for (const auto& c : cases) {
        // Filled with "untouched" first, so that a row expecting an empty name proves NameBinding
        // wrote an empty string rather than leaving the buffer as it was.
        WCHAR name[BINDING_NAME_CAPACITY] = L"untouched";
        NameBinding(c.arrows, c.exe, ini, name);
        EXPECT_EQ(std::wstring(name), c.name)
            << testing::PrintToString(std::wstring(c.arrows)) << " for "
            << testing::PrintToString(std::wstring(c.exe));
    }
}

}  // namespace
