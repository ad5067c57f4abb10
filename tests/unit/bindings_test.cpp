// Gesture bindings: the line the binding window writes, the names of the
// actions and the window's texts in both languages, and the recording of
// a gesture in place of its action.
#include <string>
#include <vector>

#include "app/binding_window.h"
#include "platform/debug_print.h"
#include "platform/process_name.h"
#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/gesture_actions.h"
#include "gesture/gesture_tracker.h"
#include "res/resource.h"
#include "tests/unit/hook_fixture.h"
#include "tests/unit/test_windows.h"

namespace {

const LANGID chinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// String `id` from the block of one language, as the resource holds it;
// "<none>" when that language has no such string.
std::wstring StringIn(UINT id, LANGID language) {
    HRSRC block = FindResourceExW(NULL, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (block == NULL) return L"<none>";
    const WCHAR* entry = static_cast<const WCHAR*>(LockResource(LoadResource(NULL, block)));
    for (UINT i = 0; i < id % 16; ++i) entry += 1 + *entry;
    return *entry == 0 ? L"<none>" : std::wstring(entry + 1, *entry);
}

TEST(ActionNames, EveryActionNumberIsNamedInBothLanguages) {
    // By number: the binding's value.
    const struct {
        const WCHAR* chinese;
        const WCHAR* english;
    } names[] = {
        {L"命令行", L"Command line"},
        {L"置顶", L"Keep on top"},
        {L"取消置顶", L"Stop keeping on top"},
        {L"最小化", L"Minimize"},
        {L"最大化", L"Maximize"},
        {L"还原", L"Restore"},
        {L"关闭", L"Close"},
        {L"关闭同类窗口", L"Close every window of its class"},
        {L"屏幕保护", L"Start the screen saver"},
        {L"关闭显示器", L"Turn the monitor off"},
        {L"退出 Pointerwright", L"Quit Pointerwright"},
        {L"排除该程序", L"Exclude its program"},
    };
    ASSERT_EQ(static_cast<size_t>(gestureActionCount), ARRAYSIZE(names));
    for (INT number = -2; number < gestureActionCount + 2; ++number) {
        SCOPED_TRACE(number);
        const GestureAction* action = FindGestureAction(number);
        if (number < 0 || number >= gestureActionCount) {
            EXPECT_EQ(action, nullptr) << "no action";
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->number, number);
        // The resources keep the names in that order.
        EXPECT_EQ(action->nameId, IDS_ACTION_NAME + static_cast<UINT>(number));
        EXPECT_EQ(StringIn(action->nameId, chinese), names[number].chinese);
        EXPECT_EQ(StringIn(action->nameId, english), names[number].english);
    }
}

// The conversions of a format, in order: a translation must take the same
// arguments as the text it translates.
std::string Conversions(const std::wstring& format) {
    std::string kinds;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == L'%') kinds += static_cast<char>(format[++i]);
    }
    return kinds;
}

TEST(BindingTexts, EveryStringIsInBothLanguagesWithTheSameArguments) {
    std::vector<UINT> ids;
    for (INT i = 0; i < gestureActionCount; ++i) ids.push_back(gestureActions[i].nameId);
    for (UINT id = IDS_MENU_GESTURE_BINDINGS; id <= IDS_BINDING_LAST; ++id) ids.push_back(id);
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        std::wstring zh = StringIn(id, chinese), en = StringIn(id, english);
        EXPECT_NE(zh, L"<none>");
        EXPECT_NE(en, L"<none>");
        EXPECT_NE(zh, en) << "translated";
        EXPECT_EQ(Conversions(zh), Conversions(en));
    }
    EXPECT_EQ(StringIn(IDS_MENU_GESTURE_BINDINGS, chinese), L"手势绑定…");
    EXPECT_EQ(StringIn(IDS_MENU_GESTURE_BINDINGS, english), L"Gesture bindings…");
}

// The caption and the control identifiers of a DIALOGEX template.
struct DialogTemplate {
    std::wstring caption;
    std::vector<DWORD> controls;
    std::vector<std::wstring> texts;
};

const WORD* SkipNameOrOrdinal(const WORD* at) {
    if (*at == 0xFFFF) return at + 2;
    while (*at != 0) ++at;
    return at + 1;
}

const WORD* Aligned(const WORD* at) {
    return reinterpret_cast<const WORD*>((reinterpret_cast<ULONG_PTR>(at) + 3) & ~ULONG_PTR(3));
}

DialogTemplate ReadDialog(LANGID language) {
    DialogTemplate result;
    HRSRC resource = FindResourceExW(NULL, RT_DIALOG, MAKEINTRESOURCEW(IDD_BINDINGS), language);
    if (resource == NULL) return result;
    const WORD* at = static_cast<const WORD*>(LockResource(LoadResource(NULL, resource)));
    const WORD count = at[8];
    at += 13;                      // header up to and with the rectangle
    at = SkipNameOrOrdinal(at);    // menu
    at = SkipNameOrOrdinal(at);    // class
    result.caption = reinterpret_cast<const WCHAR*>(at);
    at += result.caption.size() + 1;
    at += 3;                       // point size, weight, italic and charset
    at = SkipNameOrOrdinal(at);    // typeface
    for (WORD i = 0; i < count; ++i) {
        at = Aligned(at);
        DWORD id = *reinterpret_cast<const DWORD*>(at + 10);
        at = SkipNameOrOrdinal(at + 12);  // class
        result.texts.push_back(*at == 0xFFFF ? L"" : reinterpret_cast<const WCHAR*>(at));
        at = SkipNameOrOrdinal(at);       // text
        at += 1 + *at / 2;                // creation data
        result.controls.push_back(id);
    }
    return result;
}

TEST(BindingDialog, BothLanguagesHaveTheWindowWithTheSameControls) {
    DialogTemplate zh = ReadDialog(chinese), en = ReadDialog(english);
    EXPECT_EQ(zh.caption, L"手势绑定");
    EXPECT_EQ(en.caption, L"Gesture bindings");
    EXPECT_EQ(zh.controls, en.controls);
    for (DWORD id : {IDC_BINDING_LIST, IDC_BINDING_ARROWS, IDC_BINDING_RECORD, IDC_BINDING_STATUS,
                     IDC_BINDING_ACTION, IDC_BINDING_COMMAND, IDC_BINDING_BROWSE,
                     IDC_BINDING_DELETE, IDOK, IDCANCEL}) {
        EXPECT_NE(std::find(zh.controls.begin(), zh.controls.end(), id), zh.controls.end()) << id;
    }
    for (const WCHAR* text : {L"录制(&R)", L"保存", L"删除", L"浏览…"})
        EXPECT_NE(std::find(zh.texts.begin(), zh.texts.end(), text), zh.texts.end());
}

TEST(BindingLine, ActionNumberOrCommandLine) {
    std::wstring longest(254, L'x');
    const struct {
        const char* name;
        const WCHAR* arrows;
        INT action;
        const WCHAR* commandLine;
        BindingProblem problem;
        const WCHAR* line;
    } cases[] = {
        {"minimise", L"↓→", 3, L"ignored", BINDING_OK, L"↓→=3"},
        {"exclude", L"←↓", 11, L"", BINDING_OK, L"←↓=11"},
        {"command line, blanks trimmed", L"↑→", ACTION_LAUNCH, L"  notepad.exe  ", BINDING_OK,
         L"↑→=notepad.exe"},
        {"quoted path", L"↗", ACTION_LAUNCH, L"\"C:\\Program Files\\a.exe\" -x", BINDING_OK,
         L"↗=\"C:\\Program Files\\a.exe\" -x"},
        {"nothing recorded", L"", 3, L"", BINDING_NO_ARROWS, L""},
        {"not arrows", L"快捷键", 3, L"", BINDING_NO_ARROWS, L""},
        {"no such action", L"↓", 12, L"", BINDING_NO_ACTION, L""},
        {"empty command line", L"↓", ACTION_LAUNCH, L"   ", BINDING_NO_COMMAND, L""},
        {"two lines", L"↓", ACTION_LAUNCH, L"a.exe\r\n[x]", BINDING_NO_COMMAND, L""},
        {"would read as action 7", L"↓", ACTION_LAUNCH, L"7zip.exe", BINDING_COMMAND_NUMBER, L""},
        {"would read as 16", L"↓", ACTION_LAUNCH, L" 0x10 a", BINDING_COMMAND_NUMBER, L""},
        {"zero is the command line itself", L"↓", ACTION_LAUNCH, L"0 a.exe", BINDING_OK,
         L"↓=0 a.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WCHAR line[BINDING_LINE_CAPACITY] = L"junk";
        EXPECT_EQ(FormatBindingLine(c.arrows, c.action, c.commandLine, line), c.problem);
        EXPECT_STREQ(line, c.line);
    }
}

TEST(BindingLine, TakesExactlyTheNumbersOfTheActionTable) {
    for (INT number = -3; number <= 15; ++number) {
        SCOPED_TRACE(number);
        WCHAR line[BINDING_LINE_CAPACITY];
        BindingProblem problem = FormatBindingLine(L"↓", number, L"a.exe", line);
        EXPECT_EQ(problem == BINDING_OK, FindGestureAction(number) != nullptr);
        EXPECT_EQ(problem == BINDING_OK, number >= 0 && number <= 11);
        if (problem != BINDING_OK) {
            EXPECT_EQ(problem, BINDING_NO_ACTION);
        } else if (number != ACTION_LAUNCH) {
            EXPECT_EQ(std::wstring(line), L"↓=" + std::to_wstring(number));
        }
    }
}

TEST(BindingDialog, ListsTheActionsOfTheTableByNumberThenTheCommandLine) {
    HWND dialog = CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_BINDINGS), NULL,
                                     BindingDlgProc, 0);
    ASSERT_NE(dialog, (HWND)NULL);
    HWND combo = GetDlgItem(dialog, IDC_BINDING_ACTION);
    std::vector<INT> numbers;
    std::vector<std::wstring> texts;
    for (LRESULT i = 0, count = SendMessageW(combo, CB_GETCOUNT, 0, 0); i < count; ++i) {
        numbers.push_back(static_cast<INT>(SendMessageW(combo, CB_GETITEMDATA, i, 0)));
        WCHAR text[256] = L"";
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    BOOL commandEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_BINDING_COMMAND));
    DestroyWindow(dialog);

    std::vector<INT> expected;
    for (INT n = 1; n < gestureActionCount; ++n) expected.push_back(n);
    expected.push_back(ACTION_LAUNCH);
    EXPECT_EQ(numbers, expected);
    for (size_t i = 0; i < numbers.size() && i < texts.size(); ++i) {
        const GestureAction* action = FindGestureAction(numbers[i]);
        ASSERT_NE(action, nullptr) << numbers[i];
        WCHAR name[256];
        LoadText(action->nameId, name, 256);
        EXPECT_EQ(texts[i], name) << "row " << i;
    }
    EXPECT_EQ(selected, 0) << "the first action is chosen";
    EXPECT_FALSE(commandEnabled) << "no command line for a window action";
}

TEST(BindingLine, LeadingNumberReadsAsTheProfileReaderDoes) {
    // The reader's results on Wine, as measured: "7"→7, " 12"→12, "abc"→0,
    // "-5"→-5, "0x10"→16, "12abc"→12, "  +8 "→8.
    const struct {
        const WCHAR* value;
        INT number;
    } cases[] = {{L"7", 7},     {L" 12", 12},     {L"abc", 0},      {L"-5", -5},
                 {L"0x10", 16}, {L"12abc", 12},   {L"  +8 ", 8},    {L"notepad.exe", 0},
                 {L"0", 0},     {L"0xg", 0},      {L"", 0}};
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.value), c.number) << c.value;
}

TEST(BindingLine, SectionLinesSplitIntoGesturesAndValues) {
    const struct {
        const WCHAR* line;
        BOOL binding;
        const WCHAR* arrows;
        const WCHAR* value;
    } cases[] = {
        {L"↓→=3", TRUE, L"↓→", L"3"},
        {L" ↑→ = notepad.exe", TRUE, L"↑→", L"notepad.exe"},
        {L"↖=", TRUE, L"↖", L""},
        {L"快捷键=1", FALSE, NULL, NULL},
        {L"显示轨迹=1", FALSE, NULL, NULL},
        {L";↓=3", FALSE, NULL, NULL},
        {L"↓→", FALSE, NULL, NULL},
        {L"↓x=3", FALSE, NULL, NULL},
        {L"↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓=3", FALSE, NULL, NULL},  // 26 arrows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        WCHAR arrows[GESTURE_TEXT_CAPACITY];
        const WCHAR* value = NULL;
        ASSERT_EQ(SplitBindingLine(c.line, arrows, &value), c.binding);
        if (!c.binding) continue;
        EXPECT_STREQ(arrows, c.arrows);
        EXPECT_STREQ(value, c.value);
    }
}

// Recording: the next gesture goes to the binding window, not to an action.
class GestureRecording : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        settings.gestureTrail = 0;
        gestureState.active = 0;
        recorder = CreateTestWindow(L"PwRecorderTest", L"recorder", NULL, FALSE);
    }
    void TearDown() override {
        StopGestureRecording(recorder);
        DestroyWindow(recorder);
        HookFixture::TearDown();
    }
    // Right-button drag with Alt held: `strokes` of nine samples, released
    // `duration` ms after the press.
    static void Draw(std::vector<POINT> strokes, DWORD start, DWORD duration) {
        FakeInput::Hold(VK_MENU);
        POINT at = {400, 300};
        EXPECT_TRUE(Send(start, WM_RBUTTONDOWN, 0, at));
        DWORD tick = start;
        for (POINT step : strokes) {
            for (int i = 0; i < 9; ++i) {
                at.x += step.x * 10;
                at.y += step.y * 10;
                Send(++tick, WM_MOUSEMOVE, 0, at);
            }
        }
        EXPECT_TRUE(Send(start + duration, WM_RBUTTONUP, 0, at));
    }
    // The WM_GESTURE_RECORDED waiting for the recorder: its wParam, or -1.
    LONG_PTR Recorded() {
        MSG msg;
        if (!PeekMessageW(&msg, recorder, WM_GESTURE_RECORDED, WM_GESTURE_RECORDED, PM_REMOVE))
            return -1;
        return static_cast<LONG_PTR>(msg.wParam);
    }
    HWND recorder;
};

TEST_F(GestureRecording, NextGestureIsHandedToTheRecorderOnce) {
    StartGestureRecording(recorder);
    EXPECT_TRUE(IsRecordingGesture(recorder));
    Draw({{0, 1}, {1, 0}}, 1000, 300);
    EXPECT_EQ(Recorded(), 2);
    WCHAR arrows[GESTURE_TEXT_CAPACITY];
    CopyRecordedGesture(arrows);
    EXPECT_STREQ(arrows, L"↓→");
    EXPECT_FALSE(IsRecordingGesture(recorder)) << "recording ends with the gesture";

    Draw({{0, 1}}, 3000, 300);
    EXPECT_EQ(Recorded(), -1) << "the next gesture is the user's again";
}

TEST_F(GestureRecording, RecordingYieldsNoTextForAnAction) {
    StartGestureRecording(recorder);
    FakeInput::Hold(VK_MENU);
    BeginGesture(POINT{400, 300}, 1000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{400, 300 + 10 * i}, 1000 + i);
    EXPECT_STREQ(EndGesture(1100), L"") << "nothing to perform";
    EXPECT_EQ(Recorded(), 1);

    BeginGesture(POINT{400, 300}, 2000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{400, 300 + 10 * i}, 2000 + i);
    EXPECT_STREQ(EndGesture(2100), L"↓") << "not recording: the text is the action's";
}

TEST_F(GestureRecording, GestureWithoutArrowsRecordsNothingAndSaysSo) {
    const struct {
        const char* name;
        std::vector<POINT> strokes;
        DWORD duration;
    } cases[] = {
        {"a click", {}, 100},
        {"over the time budget", {{0, 1}}, GESTURE_BUDGET_MS + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGestureRecording(recorder);
        Draw(c.strokes, 1000, c.duration);
        EXPECT_EQ(Recorded(), 0) << "told, with no arrows";
        EXPECT_FALSE(IsRecordingGesture(recorder));
    }
}

TEST_F(GestureRecording, StoppedRecordingHandsNothing) {
    StartGestureRecording(recorder);
    StopGestureRecording(recorder);
    Draw({{0, 1}}, 1000, 300);
    EXPECT_EQ(Recorded(), -1);
}

}  // namespace

namespace {

// What the debug console shows of gestures, caught in a file that stands
// in for the console.
class GestureDebugLines : public testing::Test {
protected:
    void SetUp() override {
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        wsprintfW(output, L"%spw-debug-%lu.txt", temp, GetCurrentProcessId());
        wsprintfW(ini, L"%spw-debug-%lu.ini", temp, GetCurrentProcessId());
        file = CreateFileW(output, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
        savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_OUTPUT_HANDLE, file);
        StartDebugPrinter();
        // UTF-16, as the program's files are: an ANSI file could not hold
        // the Chinese section name on a Western system.
        WCHAR exe[MAX_PATH];
        ASSERT_TRUE(GetProcessExeName(GetCurrentProcessId(), exe));
        char utf8[MAX_PATH * 3];
        WideCharToMultiByte(CP_UTF8, 0, exe, -1, utf8, sizeof utf8, NULL, NULL);
        exeUtf8 = utf8;
        std::wstring bindings = std::wstring(L"\xFEFF[鼠标手势]\r\n↓→=3\r\n↑=20\r\n↓=4\r\n←←=5\r\n") +
                                L"[鼠标手势:" + exe + L"]\r\n↓=\r\n←←=6\r\n" +
                                L"[鼠标手势:other.exe]\r\n→→=6\r\n";
        HANDLE iniFile = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(iniFile, bindings.c_str(), static_cast<DWORD>(bindings.size() * sizeof(WCHAR)),
                  &written, NULL);
        CloseHandle(iniFile);
        target = CreateTestWindow(L"PwDebugTarget", L"debug target");
        loggedCommands.clear();
    }
    void TearDown() override {
        DestroyWindow(target);
        SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
        CloseHandle(file);
        DeleteFileW(output);
        DeleteFileW(ini);
    }
    // Waits until the output holds `line`; returns all of it.
    std::string WaitFor(const std::string& line) {
        std::string text;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; Sleep(20)) {
            HANDLE in = CreateFileW(output, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, 0, NULL);
            char buffer[8192];
            DWORD read = 0;
            ReadFile(in, buffer, sizeof buffer, &read, NULL);
            CloseHandle(in);
            text.assign(buffer, read);
            if (text.find(line) != std::string::npos) break;
        }
        return text;
    }
    WCHAR output[MAX_PATH], ini[MAX_PATH];
    std::string exeUtf8;  // this test program's executable name
    HANDLE file, savedOutput;
    HWND target;
};

TEST_F(GestureDebugLines, EachGestureTellsItsArrowsTargetAndWhatItRan) {
    const struct {
        const WCHAR* arrows;
        std::string line;
    } cases[] = {
        {L"↓→", "Gesture:\t↓→\tPwDebugTarget\t[鼠标手势] ran action 3\n"},
        {L"←", "Gesture:\t←\tPwDebugTarget\tno binding\n"},
        {L"↑", "Gesture:\t↑\tPwDebugTarget\t[鼠标手势] value 20 is no action\n"},
        {L"↓", "Gesture:\t↓\tPwDebugTarget\t[鼠标手势:" + exeUtf8 + "] off\n"},
        {L"←←", "Gesture:\t←←\tPwDebugTarget\t[鼠标手势:" + exeUtf8 + "] ran action 6\n"},
        {L"→→", "Gesture:\t→→\tPwDebugTarget\tno binding\n"},
    };
    for (const auto& c : cases) {
        PerformGestureAction(c.arrows, target, ini);
        std::string text = WaitFor(c.line);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
    PumpMessages(100);
    ASSERT_EQ(loggedCommands.size(), 2u) << "actions 3 and 6 ran, and nothing else";
    EXPECT_EQ(loggedCommands[0].command, static_cast<WPARAM>(SC_MINIMIZE));
    EXPECT_EQ(loggedCommands[1].command, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(GestureDebugLines, GesturesThatRunNothingSayWhy) {
    RECT r;
    GetWindowRect(target, &r);
    POINT inside = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    BeginGesture(inside, 1000);
    EndGesture(1100);
    std::string line = "Gesture:\t(none)\tPwDebugTarget\tno arrows\n";
    EXPECT_NE(WaitFor(line).find(line), std::string::npos);

    BeginGesture(inside, 2000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{inside.x, inside.y + 10 * i}, 2000 + i);
    EndGesture(2000 + GESTURE_BUDGET_MS + 1);
    std::string budget = "Gesture:\t(none)\tPwDebugTarget\tover budget (1501 ms)\n";
    EXPECT_NE(WaitFor(budget).find(budget), std::string::npos);
}

}  // namespace
