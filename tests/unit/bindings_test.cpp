// Gesture bindings: the line the binding window writes, the names of the
// actions and the window's texts in both languages, and the recording of
// a gesture in place of its action.
#include <string>
#include <vector>

#include "app/binding_window.h"
#include "app/binding_window_logic.h"
#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/gesture_actions.h"
#include "gesture/gesture_tracker.h"
#include "platform/debug_print.h"
#include "platform/process_name.h"
#include "res/resource.h"
#include "tests/unit/hook_fixture.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/ui_language.h"

namespace {

// The two languages whose resource blocks are read directly, independent of the thread's UI
// language.
const LANGID chinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// String `id` from the block of one language, as the resource holds it;
// "<none>" when that language has no such string.
std::wstring StringIn(UINT id, LANGID language) {
    // String resources are stored 16 to a block, and block n + 1 holds ids 16n..16n+15. Each entry
    // is a length unit followed by that many WCHARs with no NUL, so the loop skips id % 16
    // entries. For id 35 that means block 3, skipping 3 entries. A zero length marks an absent
    // string.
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
    // One row per action number, indexed by number, so row 0 names action 0.
    ASSERT_EQ(static_cast<size_t>(gestureActionCount), ARRAYSIZE(names));
    // Starts two below 0 and ends two past the last action, so the lookup must also refuse numbers
    // outside the table.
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
    // Collects the character after each '%'. The index skips it, so "%%" contributes one '%', and
    // a '%' in the last unit is ignored. For example, "%d of %s" gives "ds".
    std::string kinds;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == L'%') kinds += static_cast<char>(format[++i]);
    }
    return kinds;
}

TEST(BindingTexts, EveryStringIsInBothLanguagesWithTheSameArguments) {
    std::vector<UINT> ids;
    // The ids checked are every action name, the whole range from IDS_MENU_GESTURE_BINDINGS to
    // IDS_BINDING_LAST, and every app key's name.
    for (INT i = 0; i < gestureActionCount; ++i) ids.push_back(gestureActions[i].nameId);
    for (UINT id = IDS_MENU_GESTURE_BINDINGS; id <= IDS_BINDING_LAST; ++id) ids.push_back(id);
    for (INT i = 0; i < appKeyChoiceCount; ++i) ids.push_back(appKeyChoices[i].nameId);
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        std::wstring zh = StringIn(id, chinese), en = StringIn(id, english);
        EXPECT_NE(zh, L"<none>");
        EXPECT_NE(en, L"<none>");
        // The same text in both languages counts as an untranslated string.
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
    // Each control's text in template order, or "" when the text is given as an ordinal.
    std::vector<std::wstring> texts;
};

const WORD* SkipNameOrOrdinal(const WORD* at) {
    // A name-or-ordinal field is either 0xFFFF followed by a one-WORD ordinal (two WORDs in all)
    // or a NUL-terminated string.
    if (*at == 0xFFFF) return at + 2;
    while (*at != 0) ++at;
    return at + 1;
}

const WORD* Aligned(const WORD* at) {
    // Rounds the address up to the next multiple of 4, where each item template of a DIALOGEX
    // begins.
    return reinterpret_cast<const WORD*>((reinterpret_cast<ULONG_PTR>(at) + 3) & ~ULONG_PTR(3));
}

DialogTemplate ReadDialog(LANGID language) {
    DialogTemplate result;
    // A language without this dialog gives an empty template, so the caption checks fail instead
    // of reading bad memory.
    HRSRC resource = FindResourceExW(NULL, RT_DIALOG, MAKEINTRESOURCEW(IDD_BINDINGS), language);
    if (resource == NULL) return result;
    const WORD* at = static_cast<const WORD*>(LockResource(LoadResource(NULL, resource)));
    // A DIALOGEX header is dlgVer and signature, then the DWORDs helpID, exStyle and style (8
    // WORDs), so the item count is WORD 8. The four WORDs of the rectangle follow, which ends the
    // fixed part at WORD 13.
    const WORD count = at[8];
    at += 13;                      // header up to and with the rectangle
    at = SkipNameOrOrdinal(at);    // menu
    at = SkipNameOrOrdinal(at);    // class
    result.caption = reinterpret_cast<const WCHAR*>(at);
    at += result.caption.size() + 1;
    // Point size and weight take a WORD each, and italic and charset a byte each, three WORDs in
    // all. This reading assumes the template carries a font.
    at += 3;                       // point size, weight, italic and charset
    at = SkipNameOrOrdinal(at);    // typeface
    for (WORD i = 0; i < count; ++i) {
        at = Aligned(at);
        // An item starts with helpID, exStyle and style as DWORDs plus the four rectangle WORDs,
        // 10 WORDs in all. The DWORD id follows at WORD 10 and the class at WORD 12.
        DWORD id = *reinterpret_cast<const DWORD*>(at + 10);
        at = SkipNameOrOrdinal(at + 12);  // class
        result.texts.push_back(*at == 0xFFFF ? L"" : reinterpret_cast<const WCHAR*>(at));
        at = SkipNameOrOrdinal(at);       // text
        // The creation data is a byte count followed by that many bytes. Stepping 1 + count / 2
        // WORDs skips an even count exactly.
        at += 1 + *at / 2;                // creation data
        result.controls.push_back(id);
    }
    return result;
}

TEST(BindingDialog, BothLanguagesHaveTheWindowWithTheSameControls) {
    DialogTemplate zh = ReadDialog(chinese), en = ReadDialog(english);
    EXPECT_EQ(zh.caption, L"手势绑定");
    EXPECT_EQ(en.caption, L"Gesture bindings");
    // Same identifiers in the same order, so one language cannot have lost or reordered a control.
    EXPECT_EQ(zh.controls, en.controls);
    for (DWORD id : {IDC_BINDING_LIST, IDC_BINDING_ARROWS, IDC_BINDING_RECORD, IDC_BINDING_STATUS,
                     IDC_BINDING_ACTION, IDC_BINDING_COMMAND, IDC_BINDING_BROWSE,
                     IDC_BINDING_DELETE, IDC_BINDING_KEY, IDC_BINDING_SCOPE,
                     IDC_BINDING_PROGRAM, IDOK, IDCANCEL}) {
        EXPECT_NE(std::find(zh.controls.begin(), zh.controls.end(), id), zh.controls.end()) << id;
    }
    // Labels that must appear word for word in the Chinese template.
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
        // The "junk" preset shows the result for every problem row: the buffer is emptied. Command
        // lines are trimmed and may not span lines. One whose leading number is nonzero is
        // refused, because it would read back as that number: "7zip.exe" gives 7 and " 0x10 a"
        // gives 16. A leading 0 reads as the launch action, so "0 a.exe" is accepted.
        EXPECT_EQ(FormatBindingLine(c.arrows, c.action, c.commandLine, line), c.problem);
        EXPECT_STREQ(line, c.line);
    }
}

TEST(BindingLine, TakesExactlyTheNumbersOfTheActionTable) {
    // Three past each end of the table, so both the negative and the too-high refusals are
    // covered.
    for (INT number = -3; number <= 15; ++number) {
        SCOPED_TRACE(number);
        WCHAR line[BINDING_LINE_CAPACITY];
        BindingProblem problem = FormatBindingLine(L"↓", number, L"a.exe", line);
        EXPECT_EQ(problem == BINDING_OK, FindGestureAction(number) != nullptr);
        EXPECT_EQ(problem == BINDING_OK, number >= 0 && number <= 11);
        if (problem != BINDING_OK) {
            EXPECT_EQ(problem, BINDING_NO_ACTION);
        } else if (number != ACTION_LAUNCH) {
            // For ACTION_LAUNCH the line holds the command line, so only the other numbers are
            // compared with "↓=n".
            EXPECT_EQ(std::wstring(line), L"↓=" + std::to_wstring(number));
        }
    }
}

// The real window, made in this thread as the tray menu makes it.
struct OpenBindingWindow {
    // A modeless dialog with no owner, made by the same dialog procedure the program uses. The
    // destructor destroys it, so each test gets a fresh window.
    OpenBindingWindow()
        : dialog(CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_BINDINGS), NULL,
                                    BindingDlgProc, 0)) {}
    ~OpenBindingWindow() { DestroyWindow(dialog); }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    INT Choice() const {
        LRESULT index = SendMessageW(Item(IDC_BINDING_ACTION), CB_GETCURSEL, 0, 0);
        // The chosen row's item data is the choice number, and no selected row gives CHOICE_NONE.
        return index == CB_ERR ? CHOICE_NONE
                               : static_cast<INT>(SendMessageW(Item(IDC_BINDING_ACTION),
                                                               CB_GETITEMDATA, index, 0));
    }
    // Chooses the row of the action list at `index` as a user does: the
    // list tells the window of the change.
    void ChooseRow(LRESULT index) const {
        SendMessageW(Item(IDC_BINDING_ACTION), CB_SETCURSEL, index, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand, as the list
        // sends it when a user picks a row.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_BINDING_ACTION, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(IDC_BINDING_ACTION)));
    }
    std::wstring Text(int id) const {
        WCHAR text[256] = L"";
        // Reads at most 255 units of the control's text.
        GetDlgItemTextW(dialog, id, text, 256);
        return text;
    }
    HWND dialog;
};

TEST(BindingDialog, ListsTheWindowActionsTheCommandLineAKeyAndTheAppKeys) {
    OpenBindingWindow window;
    ASSERT_NE(window.dialog, (HWND)NULL);
    HWND combo = window.Item(IDC_BINDING_ACTION);
    std::vector<INT> choices;
    std::vector<std::wstring> texts;
    for (LRESULT i = 0, count = SendMessageW(combo, CB_GETCOUNT, 0, 0); i < count; ++i) {
        choices.push_back(static_cast<INT>(SendMessageW(combo, CB_GETITEMDATA, i, 0)));
        WCHAR text[256] = L"";
        // A row too long for the buffer stays empty, and then fails the text comparison, instead
        // of overflowing.
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }

    std::vector<INT> expected;
    std::vector<UINT> names;
    // The expected order is actions 1..count - 1, then the command line (ACTION_LAUNCH), then the
    // typed key, then every app key.
    for (INT n = 1; n < gestureActionCount; ++n) {
        expected.push_back(n);
        names.push_back(FindGestureAction(n)->nameId);
    }
    expected.push_back(ACTION_LAUNCH);
    names.push_back(FindGestureAction(ACTION_LAUNCH)->nameId);
    expected.push_back(CHOICE_KEY);
    names.push_back(IDS_BINDING_KEY_CHOICE);
    for (INT i = 0; i < appKeyChoiceCount; ++i) {
        expected.push_back(CHOICE_APP_KEY + i);
        names.push_back(appKeyChoices[i].nameId);
    }
    EXPECT_EQ(choices, expected);
    ASSERT_EQ(texts.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        WCHAR name[256];
        LoadText(names[i], name, 256);
        EXPECT_EQ(texts[i], name) << "row " << i;
    }
    EXPECT_EQ(appKeyChoiceCount, 13);
}

TEST(BindingDialog, SaveWaitsUntilAnActionIsChosen) {
    OpenBindingWindow window;
    ASSERT_NE(window.dialog, (HWND)NULL);
    EXPECT_EQ(window.Choice(), CHOICE_NONE) << "nothing chosen when the window opens";
    EXPECT_FALSE(IsWindowEnabled(window.Item(IDOK)));
    EXPECT_FALSE(IsWindowEnabled(window.Item(IDC_BINDING_COMMAND)));
    EXPECT_FALSE(IsWindowEnabled(window.Item(IDC_BINDING_PROGRAM)));

    // Rows begin at action 1, so row 2 is action 3.
    window.ChooseRow(2);  // minimise
    EXPECT_EQ(window.Choice(), 3);
    EXPECT_TRUE(IsWindowEnabled(window.Item(IDOK)));

    // A gesture recorded anew clears the choice: Enter cannot bind it to
    // what the list showed before.
    BYTE trail = settings.gestureTrail;
    // The trail is off while the gesture is drawn by hand, and restored right after. Nine 10-pixel
    // steps down give the single arrow "↓".
    settings.gestureTrail = 0;
    StartGestureRecording(window.dialog);
    BeginGesture(POINT{400, 300}, 1000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{400, 300 + 10 * i}, 1000 + i);
    EndGesture(1100);
    settings.gestureTrail = trail;
    MSG msg;
    // No message loop runs here, so the posted WM_GESTURE_RECORDED is taken and dispatched by
    // hand.
    ASSERT_TRUE(PeekMessageW(&msg, window.dialog, WM_GESTURE_RECORDED, WM_GESTURE_RECORDED,
                             PM_REMOVE));
    DispatchMessageW(&msg);
    EXPECT_EQ(window.Text(IDC_BINDING_ARROWS), L"↓");
    EXPECT_EQ(window.Choice(), CHOICE_NONE) << "nothing chosen after a recording";
    EXPECT_FALSE(IsWindowEnabled(window.Item(IDOK)));

    // A chord pressed in the key field is a choice too.
    BYTE keys[256], held[256];
    GetKeyboardState(keys);
    memcpy(held, keys, sizeof keys);
    // Both the generic and the left-hand codes are marked held, so the chord reads Ctrl and Shift
    // however the field queries the modifiers. The saved state is put back right after the key is
    // sent.
    held[VK_CONTROL] = held[VK_LCONTROL] = held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
    SetKeyboardState(held);
    SendMessageW(window.Item(IDC_BINDING_KEY), WM_KEYDOWN, 'T', 0);
    SetKeyboardState(keys);
    EXPECT_EQ(window.Text(IDC_BINDING_KEY), L"Ctrl+Shift+T");
    EXPECT_EQ(window.Choice(), CHOICE_KEY);
    EXPECT_TRUE(IsWindowEnabled(window.Item(IDOK)));
}

TEST(BindingDialog, KeyFieldTakesAltAndFunctionKeysAndLetsTabAndEscGo) {
    OpenBindingWindow window;
    ASSERT_NE(window.dialog, (HWND)NULL);
    HWND field = window.Item(IDC_BINDING_KEY);
    BYTE keys[256];
    // Each row starts again from this saved state, so modifiers held for one row do not leak into
    // the next.
    GetKeyboardState(keys);
    const struct {
        UINT message;
        WORD key;
        std::vector<int> held;
        const WCHAR* text;  // the field afterwards
    } cases[] = {
        {WM_KEYDOWN, VK_F5, {}, L"F5"},
        {WM_SYSKEYDOWN, VK_LEFT, {VK_MENU, VK_LMENU}, L"Alt+Left"},
        {WM_KEYDOWN, VK_SHIFT, {VK_SHIFT}, L"Alt+Left"},  // a modifier alone changes nothing
        {WM_KEYDOWN, 'D', {VK_LWIN}, L"Win+D"},
        {WM_SYSKEYDOWN, VK_F4, {VK_MENU}, L"Alt+F4"},
        {WM_KEYDOWN, VK_BROWSER_BACK, {}, L"BrowserBack"},
        {WM_KEYDOWN, VK_BACK, {}, L""},  // Backspace alone empties the field
        {WM_KEYDOWN, VK_BACK, {VK_CONTROL}, L"Ctrl+Backspace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        BYTE held[256];
        memcpy(held, keys, sizeof keys);
        // The high bit 0x80 marks a key as down in a keyboard state array.
        for (int key : c.held) held[key] = 0x80;
        SetKeyboardState(held);
        // Alt combinations come as WM_SYSKEYDOWN, the message the system sends while Alt is held.
        SendMessageW(field, c.message, c.key, 0);
        SetKeyboardState(keys);
        EXPECT_EQ(window.Text(IDC_BINDING_KEY), c.text);
    }
    // Lets any queued message (a close, for instance) arrive before the window is checked.
    PumpMessages(50);
    EXPECT_TRUE(IsWindow(window.dialog)) << "Alt+F4 in the field left the window alone";
}

// The list's row for `text` drawn into a bitmap as the list would draw it;
// the dark pixels of its arrows column, cell by cell, and the height of a
// line of the dialog's text.
struct DrawnRow {
    std::vector<INT> darkPerCell;
    INT cellSize = 0;
    INT textHeight = 0;
};

DrawnRow DrawRow(HWND dialog, const WCHAR* text, INT cells) {
    // The list is reset to the one row, and the row's own rectangle sizes a top-down 32-bit bitmap
    // (negative height). WM_DRAWITEM goes to the dialog as an owner-drawn list would send it.
    // GdiFlush makes sure the drawing is in the bits before they are read.
    DrawnRow drawn;
    HWND list = GetDlgItem(dialog, IDC_BINDING_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    RECT item = {};
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    INT width = item.right - item.left, height = item.bottom - item.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw = {ODT_LISTBOX, IDC_BINDING_LIST, 0, ODA_DRAWENTIRE, 0, list, dc,
                           {0, 0, width, height}, 0};
    SendMessageW(dialog, WM_DRAWITEM, IDC_BINDING_LIST, reinterpret_cast<LPARAM>(&draw));
    GdiFlush();
    TEXTMETRICW metrics = {};
    // The dialog's font, put into the same DC, gives the height a line of its text takes.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    drawn.textHeight = metrics.tmHeight;
    // 3 dialog units across, converted to pixels, mark where the arrows column begins.
    RECT start = {3, 0, 0, 0};
    MapDialogRect(dialog, &start);
    // Each arrow cell is a square 4 pixels less than the row height.
    drawn.cellSize = height - 4;
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    for (INT cell = 0; cell < cells; ++cell) {
        INT dark = 0;
        for (INT y = 0; y < height; ++y) {
            for (INT x = start.left + cell * drawn.cellSize;
                 x < start.left + (cell + 1) * drawn.cellSize && x < width; ++x) {
                DWORD p = pixels[y * width + x];
                // A pixel is dark when its three channels sum below 288, an average under 96. For
                // example, 0x404040 sums 192 and counts as dark.
                dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96;
            }
        }
        drawn.darkPerCell.push_back(dark);
    }
    // The old bitmap goes back into the DC before the bitmap is deleted, and the DC is freed
    // before the screen DC is released.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return drawn;
}

TEST(BindingDialog, ListDrawsEachArrowLargeAndDarkInBothLanguages) {
    for (LANGID language : {LANGID_ZH_CN, LANGID_EN_US}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        OpenBindingWindow window;
        ASSERT_NE(window.dialog, (HWND)NULL);
        DrawnRow row = DrawRow(window.dialog, L"↖↓→\tnotepad.exe\tKey Ctrl+W", 4);
        // Taller than a line of text, and every arrow solid: a thick shaft
        // and a filled head cover a good share of its square.
        EXPECT_GE(row.cellSize * 4, row.textHeight * 5) << "arrows no larger than the text";
        for (INT cell = 0; cell < 3; ++cell)
            EXPECT_GE(row.darkPerCell[cell] * 12, row.cellSize * row.cellSize) << "arrow " << cell;
        // The fourth cell must hold no dark pixel, so the drawing stops after the row's three
        // arrows.
        EXPECT_EQ(row.darkPerCell[3], 0) << "three arrows, three cells";
    }
}

// Only plain Tab, Shift+Tab, plain Esc and plain Enter leave the field. With any other modifier
// they are chords. A modifier alone is no chord, an app key takes no modifiers, and a key with no
// name gives nothing. The return value is TRUE exactly when a chord text was written.
TEST(KeyField, WhichPressesLeaveTheFieldAndWhichAreChords) {
    const struct {
        WORD key;
        UINT modifiers;
        BOOL leaves;
        const WCHAR* chord;  // "" when no chord
    } cases[] = {
        {VK_TAB, 0, TRUE, L"Tab"},
        {VK_TAB, CHORD_SHIFT, TRUE, L"Shift+Tab"},
        {VK_TAB, CHORD_CTRL, FALSE, L"Ctrl+Tab"},
        {VK_ESCAPE, 0, TRUE, L"Esc"},
        {VK_ESCAPE, CHORD_SHIFT, FALSE, L"Shift+Esc"},
        {VK_RETURN, 0, TRUE, L"Enter"},
        {VK_RETURN, CHORD_ALT, FALSE, L"Alt+Enter"},
        {'T', CHORD_CTRL | CHORD_SHIFT, FALSE, L"Ctrl+Shift+T"},
        {VK_F5, 0, FALSE, L"F5"},
        {VK_LEFT, CHORD_ALT, FALSE, L"Alt+Left"},
        {'E', CHORD_WIN, FALSE, L"Win+E"},
        {VK_CONTROL, CHORD_CTRL, FALSE, L""},
        {VK_MENU, CHORD_ALT, FALSE, L""},
        {VK_LWIN, CHORD_WIN, FALSE, L""},
        {VK_MEDIA_PLAY_PAUSE, 0, FALSE, L"MediaPlayPause"},
        {VK_VOLUME_UP, CHORD_CTRL, FALSE, L""},  // an app key takes no modifiers
        {VK_NUMPAD5, 0, FALSE, L""},             // no name of ours
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.chord)) + " " + std::to_string(c.key));
        EXPECT_EQ(KeyLeavesKeyField(c.key, c.modifiers), c.leaves);
        // The preset proves the buffer is emptied when no chord results.
        WCHAR chord[CHORD_TEXT_CAPACITY] = L"junk";
        EXPECT_EQ(ChordOfKeyPress(c.key, c.modifiers, chord), c.chord[0] != L'\0');
        EXPECT_STREQ(chord, c.chord);
    }
}

TEST(BindingChoice, EachKindOfChoiceWritesItsLineIntoItsSection) {
    const WCHAR* all = L"鼠标手势";
    const struct {
        const char* name;
        INT choice;
        const WCHAR* commandLine;
        const WCHAR* chord;
        BindingScope scope;
        const WCHAR* recorded;
        const WCHAR* typed;
        ChoiceProblem problem;
        const WCHAR* section;
        const WCHAR* line;
    } cases[] = {
        {"window action", 3, L"", L"", SCOPE_EVERY_PROGRAM, L"notepad.exe", L"", CHOICE_OK, all,
         L"↓→=3"},
        {"command line", ACTION_LAUNCH, L" calc.exe ", L"", SCOPE_EVERY_PROGRAM, L"", L"",
         CHOICE_OK, all, L"↓→=calc.exe"},
        {"app key", CHOICE_APP_KEY + 0, L"", L"", SCOPE_EVERY_PROGRAM, L"", L"", CHOICE_OK, all,
         L"↓→=按键:BrowserBack"},
        {"last app key", CHOICE_APP_KEY + 12, L"", L"", SCOPE_EVERY_PROGRAM, L"", L"", CHOICE_OK,
         all, L"↓→=按键:VolumeDown"},
        {"chord, spelt canonically", CHOICE_KEY, L"", L"shift+ctrl+t", SCOPE_EVERY_PROGRAM, L"",
         L"", CHOICE_OK, all, L"↓→=按键:Ctrl+Shift+T"},
        {"chord for the recorded program", CHOICE_KEY, L"", L"Ctrl+Shift+T",
         SCOPE_RECORDED_PROGRAM, L"notepad.exe", L"chrome.exe", CHOICE_OK,
         L"鼠标手势:notepad.exe", L"↓→=按键:Ctrl+Shift+T"},
        {"action for a typed program", 6, L"", L"", SCOPE_NAMED_PROGRAM, L"notepad.exe",
         L"  chrome.exe ", CHOICE_OK, L"鼠标手势:chrome.exe", L"↓→=6"},
        {"nothing chosen", CHOICE_NONE, L"", L"", SCOPE_EVERY_PROGRAM, L"", L"",
         CHOICE_NO_ACTION, L"", L""},
        {"key chosen, none pressed", CHOICE_KEY, L"", L"", SCOPE_EVERY_PROGRAM, L"", L"",
         CHOICE_NO_CHORD, L"", L""},
        {"modifiers alone", CHOICE_KEY, L"", L"Ctrl+Shift", SCOPE_EVERY_PROGRAM, L"", L"",
         CHOICE_NO_CHORD, L"", L""},
        {"no recorded program", 3, L"", L"", SCOPE_RECORDED_PROGRAM, L"", L"",
         CHOICE_NO_RECORDED_PROGRAM, L"", L""},
        {"typed path", 3, L"", L"", SCOPE_NAMED_PROGRAM, L"", L"C:\\x\\chrome.exe",
         CHOICE_BAD_PROGRAM_NAME, L"", L""},
        {"typed nothing", 3, L"", L"", SCOPE_NAMED_PROGRAM, L"notepad.exe", L"  ",
         CHOICE_BAD_PROGRAM_NAME, L"", L""},
        {"command line read as a number", ACTION_LAUNCH, L"7zip.exe", L"", SCOPE_EVERY_PROGRAM,
         L"", L"", CHOICE_COMMAND_NUMBER, L"", L""},
        {"no such action", 12, L"", L"", SCOPE_EVERY_PROGRAM, L"", L"", CHOICE_NO_ACTION, L"",
         L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BindingChoice choice = {L"↓→", c.choice, c.commandLine, c.chord, c.scope, c.recorded,
                                c.typed};
        WCHAR section[SECTION_NAME_CAPACITY] = L"junk", line[BINDING_LINE_CAPACITY] = L"junk";
        // The section is the global one for every program, the recorded program's when scoped to
        // it (the typed name is ignored), or the trimmed typed name. The line holds a number, a
        // trimmed command line, an app key name, or the chord in canonical order. Any problem
        // leaves both buffers empty.
        EXPECT_EQ(FormatBindingChoice(choice, section, line), c.problem);
        EXPECT_STREQ(section, c.section);
        EXPECT_STREQ(line, c.line);
    }
    // Every row above has arrows, so an empty recording is checked on its own.
    BindingChoice unrecorded = {L"", 3, L"", L"", SCOPE_EVERY_PROGRAM, L"", L""};
    WCHAR section[SECTION_NAME_CAPACITY], line[BINDING_LINE_CAPACITY];
    EXPECT_EQ(FormatBindingChoice(unrecorded, section, line), CHOICE_NO_ARROWS);
}

TEST(BindingChoice, TypedProgramNamesAreBareFileNames) {
    const struct {
        const WCHAR* name;
        BOOL valid;
    } cases[] = {
        {L"chrome.exe", TRUE},      {L"Notepad.EXE", TRUE},   {L"my app.exe", TRUE},
        {L"记事本.exe", TRUE},      {L"noext", TRUE},         {L"", FALSE},
        {L"C:\\x\\a.exe", FALSE},   {L"x/a.exe", FALSE},      {L"c:a.exe", FALSE},
        {L"*.exe", FALSE},          {L"a?.exe", FALSE},       {L"a]b.exe", FALSE},
        {L"a\r\n[x]", FALSE},       {L" a.exe", FALSE},       {L"a.exe ", FALSE},
        {L".", FALSE},              {L"..", FALSE},           {L"a<b", FALSE},
    };
    // Accepted names have no folder separators, drive colon, wildcards, ']', '<', line breaks, or
    // blanks at either end, and are neither "." nor "..". Inner blanks, non-ASCII letters and a
    // missing extension are allowed.
    for (const auto& c : cases)
        EXPECT_EQ(IsProgramName(c.name), c.valid) << testing::PrintToString(std::wstring(c.name));
    // MAX_PATH units of letters is already refused as too long.
    EXPECT_FALSE(IsProgramName(std::wstring(MAX_PATH, L'a').c_str())) << "too long";
}

TEST(BindingChoice, SectionsOfBindingsAndTheirPrograms) {
    const struct {
        const WCHAR* section;
        BOOL bindings;
        const WCHAR* program;  // NULL: every program's
    } cases[] = {
        {L"鼠标手势", TRUE, NULL},
        {L"鼠标手势:chrome.exe", TRUE, L"chrome.exe"},
        {L"鼠标手势:", FALSE, NULL},
        {L"鼠标手势x", FALSE, NULL},
        {L"排除列表", FALSE, NULL},
        {L"鼠标", FALSE, NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.section)));
        const WCHAR* program = L"junk";
        // Only the bare global section and "鼠标手势:" followed by a name are binding sections. An
        // empty name after the colon and any other suffix are not.
        ASSERT_EQ(ProgramOfSection(c.section, &program), c.bindings);
        // The program out-parameter is checked only for binding sections.
        if (!c.bindings) continue;
        EXPECT_STREQ(program, c.program);
        WCHAR section[SECTION_NAME_CAPACITY];
        // The section must be rebuilt the same from its program: NULL gives the global section
        // back.
        FormatBindingSection(program, section);
        EXPECT_STREQ(section, c.section) << "written back the same";
    }
}

TEST(BindingChoice, StoredValuesShowAsTheChoiceThatWroteThem) {
    const struct {
        const WCHAR* value;
        INT choice;
        const WCHAR* chord;
    } cases[] = {
        {L"3", 3, NULL},
        {L"notepad.exe", ACTION_LAUNCH, NULL},
        {L"按键:BrowserBack", CHOICE_APP_KEY + 0, NULL},
        {L"按键:volumedown", CHOICE_APP_KEY + 12, NULL},
        {L"按键:Ctrl+W", CHOICE_KEY, L"Ctrl+W"},
        {L"", CHOICE_NONE, NULL},
        {L"20", CHOICE_NONE, NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        const WCHAR* chord = L"junk";
        // The reverse of FormatBindingChoice: a number gives that action and other text a command
        // line. App key names match in any case ("volumedown" is app key 12). Other "按键:" values
        // are chords, with chord set to the text after the prefix. An empty value or a number of
        // no action gives CHOICE_NONE.
        EXPECT_EQ(ChoiceOfValue(c.value, &chord), c.choice);
        EXPECT_STREQ(chord, c.chord);
    }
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
    // Blanks are skipped and a sign is taken. "0x" reads hex, reading stops at the first
    // non-digit, and "0xg" or text gives 0.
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
        // Blanks around both sides are trimmed and the value may be empty. A key that is not made
        // only of arrows, a line without '=', a ';' comment and a run of 26 arrows are all
        // refused.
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
        // The trail is off and no gesture is in progress at the start, so each test begins from a
        // clean tracker.
        settings.gestureTrail = 0;
        gestureState.active = 0;
        recorder = CreateTestWindow(L"PwRecorderTest", L"recorder", NULL, FALSE);
    }
    void TearDown() override {
        // Stops any recording a test left running before its window goes away.
        StopGestureRecording(recorder);
        DestroyWindow(recorder);
        HookFixture::TearDown();
    }
    // Right-button drag with Alt held: `strokes` of nine samples, released
    // `duration` ms after the press.
    static void Draw(std::vector<POINT> strokes, DWORD start, DWORD duration) {
        // Each step is nine 10-pixel moves, one tick apart. The release comes at start + duration
        // whatever the number of moves, so the duration alone sets the gesture's time.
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
        // The tests expect wParam to equal the number of arrows recorded: 2 for "↓→", 0 when there
        // were none.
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
    // The target is the window under the press point, (400, 300), where Draw starts.
    EXPECT_EQ(RecordedGestureTarget(), WindowFromPoint(POINT{400, 300}))
        << "the window under the press, for the binding window to name its program";
    EXPECT_FALSE(IsRecordingGesture(recorder)) << "recording ends with the gesture";

    // No new StartGestureRecording comes before this gesture, so no message may follow.
    Draw({{0, 1}}, 3000, 300);
    EXPECT_EQ(Recorded(), -1) << "the next gesture is the user's again";
}

TEST_F(GestureRecording, RecordingYieldsNoTextForAnAction) {
    StartGestureRecording(recorder);
    FakeInput::Hold(VK_MENU);
    BeginGesture(POINT{400, 300}, 1000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{400, 300 + 10 * i}, 1000 + i);
    // While recording, EndGesture gives "", so no action runs. The same gesture afterwards gives
    // its arrows.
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
    // A click and a gesture over the time budget both end the recording and post 0.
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
    // Stopping before any gesture leaves nothing posted for the next one.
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
        // The file names carry the process id, so test processes running at the same time do not
        // share files.
        wsprintfW(output, L"%spw-debug-%lu.txt", temp, GetCurrentProcessId());
        wsprintfW(ini, L"%spw-debug-%lu.ini", temp, GetCurrentProcessId());
        file = CreateFileW(output, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
        savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        // Standard output is pointed at the file before StartDebugPrinter is called, and TearDown
        // points it back before closing the file.
        SetStdHandle(STD_OUTPUT_HANDLE, file);
        StartDebugPrinter();
        // UTF-16, as the program's files are: an ANSI file could not hold
        // the Chinese section name on a Western system.
        WCHAR exe[MAX_PATH];
        ASSERT_TRUE(GetProcessExeName(GetCurrentProcessId(), exe));
        char utf8[MAX_PATH * 3];
        // At most 3 UTF-8 bytes per UTF-16 unit (a surrogate pair becomes 4 bytes from 2 units),
        // so MAX_PATH * 3 bytes holds any name of MAX_PATH units.
        WideCharToMultiByte(CP_UTF8, 0, exe, -1, utf8, sizeof utf8, NULL, NULL);
        exeUtf8 = utf8;
        // U+FEFF written first marks the file as UTF-16 little-endian. In the global section
        // "↑=20" names no action. This program's own section turns "↓" off and rebinds "←←" from 5
        // to 6. The other.exe section binds "→→" only for that program, so here it is unbound.
        std::wstring bindings = std::wstring(L"\xFEFF[鼠标手势]\r\n↓→=3\r\n↑=20\r\n↓=4\r\n←←=5\r\n") +
                                L"[鼠标手势:" + exe + L"]\r\n↓=\r\n←←=6\r\n" +
                                L"[鼠标手势:other.exe]\r\n→→=6\r\n";
        HANDLE iniFile = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(iniFile, bindings.c_str(), static_cast<DWORD>(bindings.size() * sizeof(WCHAR)),
                  &written, NULL);
        CloseHandle(iniFile);
        target = CreateTestWindow(L"PwDebugTarget", L"debug target");
        // Commands logged by earlier tests are dropped, so the count later covers only this test.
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
        // Polls every 20 ms for up to 3 s, reopening with read and write sharing because the
        // fixture still holds the file open for writing. At most 8192 bytes are read, and the last
        // text read is returned even when the line never appeared, so a failure shows it.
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
    // Lets the posted commands arrive before they are counted.
    PumpMessages(100);
    ASSERT_EQ(loggedCommands.size(), 2u) << "actions 3 and 6 ran, and nothing else";
    // Action 3 runs as SC_MINIMIZE and action 6 as SC_CLOSE. Global action 5 on "←←" never runs,
    // since the program's section overrides it.
    EXPECT_EQ(loggedCommands[0].command, static_cast<WPARAM>(SC_MINIMIZE));
    EXPECT_EQ(loggedCommands[1].command, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(GestureDebugLines, GesturesThatRunNothingSayWhy) {
    RECT r;
    GetWindowRect(target, &r);
    POINT inside = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // A press and release with no move in between is a click, which has no arrows.
    BeginGesture(inside, 1000);
    EndGesture(1100);
    std::string line = "Gesture:\t(none)\tPwDebugTarget\tno arrows\n";
    EXPECT_NE(WaitFor(line).find(line), std::string::npos);

    BeginGesture(inside, 2000);
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{inside.x, inside.y + 10 * i}, 2000 + i);
    EndGesture(2000 + GESTURE_BUDGET_MS + 1);
    // The time in the line is EndGesture's tick minus BeginGesture's: 2000 + GESTURE_BUDGET_MS + 1
    // - 2000.
    std::string budget = "Gesture:\t(none)\tPwDebugTarget\tover budget (1501 ms)\n";
    EXPECT_NE(WaitFor(budget).find(budget), std::string::npos);
}

}  // namespace
