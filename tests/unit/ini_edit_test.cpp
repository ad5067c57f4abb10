// The one writer of the INI file: a line added, a key replaced or removed
// within a section, every other line kept; and the file rewritten in its
// own encoding, as the profile reader then reads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/ini_file.h"
#include "config/settings_map.h"
#include "gesture/binding_logic.h"
#include "tests/unit/test_files.h"

namespace {

// Sizes the output with EditedIniCapacity, lets EditIniText fill it and keeps only the returned
// length. A negative length means the edit was refused, and it comes back as "<overflow>" so a
// refusal shows up as a failed comparison rather than as text.
std::wstring Edited(const std::wstring& before, const IniEdit& edit, BOOL* changed) {
    INT capacity = EditedIniCapacity(static_cast<INT>(before.size()), edit);
    std::wstring out(capacity, L'#');
    INT length = EditIniText(before.data(), static_cast<INT>(before.size()), edit, &out[0],
                             capacity, changed);
    return length < 0 ? L"<overflow>" : out.substr(0, length);
}

// Section name shared by the binding edits and by the profile lookups in the file tests, so both
// sides address the same section.
const WCHAR gestures[] = L"鼠标手势";

// An edit with a NULL key adds its line after the section's last non-blank line, counting
// comments. That puts it before a trailing blank line or the next header. A missing section is
// added at the end, and a missing final break is supplied first.
TEST(IniEditText, ExclusionLineGoesAtTheEndOfItsSection) {
    const struct {
        const WCHAR* before;
        const WCHAR* after;
    } cases[] = {
        {L"", L"[排除列表]\r\nnew.exe\r\n"},
        {L"[a]\r\nk=1\r\n", L"[a]\r\nk=1\r\n[排除列表]\r\nnew.exe\r\n"},
        {L"[a]\r\nk=1", L"[a]\r\nk=1\r\n[排除列表]\r\nnew.exe\r\n"},
        {L"[排除列表]\r\none.exe\r\n\r\n[b]\r\nk=2\r\n",
         L"[排除列表]\r\none.exe\r\nnew.exe\r\n\r\n[b]\r\nk=2\r\n"},
        {L"; note\r\n [排除列表] \r\none.exe\r\n;two.exe\r\n",
         L"; note\r\n [排除列表] \r\none.exe\r\n;two.exe\r\nnew.exe\r\n"},
        {L"[排除列表]\r\none.exe", L"[排除列表]\r\none.exe\r\nnew.exe\r\n"},
        {L"[排除列表]\r\n[c]\r\n", L"[排除列表]\r\nnew.exe\r\n[c]\r\n"},
    };
    // The NULL key makes the line itself the entry, as an exclusion list holds bare names rather
    // than key=value pairs.
    IniEdit edit = {exclusionSection, NULL, L"new.exe"};
    for (const auto& c : cases) {
        BOOL changed = FALSE;
        EXPECT_EQ(Edited(c.before, edit, &changed), c.after)
            << testing::PrintToString(std::wstring(c.before));
        EXPECT_TRUE(changed);
    }
}

// An entry counts as listed only when the whole line matches after trimming blanks and folding
// case. sectionLimit counts each section line plus its NUL: one.exe is 7+1 and new.exe is 7+1, so
// 16 passes and 15 refuses. Blank lines and surrounding blanks are not counted, but ";c" adds 3,
// giving 19 against a limit of 16.
TEST(IniEditText, ExclusionLineAlreadyListedOrPastTheLimitIsNotAdded) {
    const struct {
        const char* name;
        const WCHAR* before;
        INT limit;
        BOOL added;
    } cases[] = {
        {"listed as it is", L"[排除列表]\r\nnew.exe\r\n", 0, FALSE},
        {"listed in capitals, with blanks", L"[排除列表]\r\none.exe\r\n  NEW.EXE \r\n", 0, FALSE},
        {"only A to Z fold", L"[排除列表]\r\nnew.\x00C9XE\r\n", 0, TRUE},
        {"a comment is no entry", L"[排除列表]\r\n;new.exe\r\n", 0, TRUE},
        {"listed in another section only", L"[b]\r\nnew.exe\r\n[排除列表]\r\none.exe\r\n", 0,
         TRUE},
        {"a key=value line is the whole line", L"[排除列表]\r\nnew.exe=1\r\n", 0, TRUE},
        // one.exe and new.exe with their NULs: 16 units.
        {"within the limit", L"[排除列表]\r\n one.exe \r\n\r\n", 16, TRUE},
        {"one unit past it", L"[排除列表]\r\none.exe\r\n", 15, FALSE},
        {"a comment counts against it", L"[排除列表]\r\n;c\r\none.exe\r\n", 16, FALSE},
        {"an empty section", L"", 8, TRUE},
        {"a name alone past it", L"", 7, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniEdit edit = {exclusionSection, NULL, L"new.exe"};
        edit.sectionLimit = c.limit;
        // Starts changed at the opposite of the expected value, so a call that never sets it fails
        // the check.
        BOOL changed = !c.added;
        std::wstring after = Edited(c.before, edit, &changed);
        EXPECT_EQ(changed, c.added);
        // When nothing is added, the output must equal the input exactly.
        if (!c.added) {
            EXPECT_EQ(after, c.before);
        } else {
            EXPECT_NE(after.find(L"new.exe\r\n"), std::wstring::npos)
                << testing::PrintToString(after);
        }
    }
}

// A key matches after trimming blanks, only as a whole key and only in the first section of that
// name. The first match is replaced in place and later copies there are dropped. A missing key
// goes after the section's last non-blank line. A NULL line removes every copy in that section,
// and the file's own line breaks are kept.
TEST(IniEditText, BindingIsSetReplacedOrRemovedAndEveryOtherLineKept) {
    const struct {
        const char* name;
        const WCHAR* key;
        const WCHAR* line;  // NULL: remove
        const WCHAR* before;
        const WCHAR* after;
        BOOL changed;
    } cases[] = {
        {"empty section", L"↓→", L"↓→=3", L"[鼠标手势]\r\n", L"[鼠标手势]\r\n↓→=3\r\n", TRUE},
        {"no section", L"↓→", L"↓→=3", L"[功能设置]\r\n鼠标手势=1\r\n",
         L"[功能设置]\r\n鼠标手势=1\r\n[鼠标手势]\r\n↓→=3\r\n", TRUE},
        {"existing key replaced in place", L"↓→", L"↓→=3",
         L"[鼠标手势]\r\n快捷键=1\r\n↓→=6\r\n↑=4\r\n", L"[鼠标手势]\r\n快捷键=1\r\n↓→=3\r\n↑=4\r\n",
         TRUE},
        {"key written with blanks", L"↓→", L"↓→=3", L"[鼠标手势]\r\n ↓→ = 6  \r\n",
         L"[鼠标手势]\r\n↓→=3\r\n", TRUE},
        {"a longer gesture is another key", L"↓→", L"↓→=3", L"[鼠标手势]\r\n↓→↓=5\r\n",
         L"[鼠标手势]\r\n↓→↓=5\r\n↓→=3\r\n", TRUE},
        {"the same key in another section stays", L"↓→", L"↓→=3",
         L"[其他]\r\n↓→=6\r\n[鼠标手势]\r\n↑=4\r\n\r\n[功能设置]\r\n鼠标手势=1\r\n",
         L"[其他]\r\n↓→=6\r\n[鼠标手势]\r\n↑=4\r\n↓→=3\r\n\r\n[功能设置]\r\n鼠标手势=1\r\n", TRUE},
        {"comments and blank lines kept", L"↓→", L"↓→=3",
         L"; 我的设置\r\n\r\n[鼠标手势]\r\n; 下面是绑定\r\n↑=4\r\n\r\n\r\n[b]\r\n; 结尾\r\n",
         L"; 我的设置\r\n\r\n[鼠标手势]\r\n; 下面是绑定\r\n↑=4\r\n↓→=3\r\n\r\n\r\n[b]\r\n; 结尾\r\n",
         TRUE},
        {"a commented-out binding is no binding", L"↓→", L"↓→=3", L"[鼠标手势]\r\n;↓→=6\r\n",
         L"[鼠标手势]\r\n;↓→=6\r\n↓→=3\r\n", TRUE},
        {"later copies of the key go", L"↓→", L"↓→=3",
         L"[鼠标手势]\r\n↓→=6\r\n↑=4\r\n↓→=7\r\n", L"[鼠标手势]\r\n↓→=3\r\n↑=4\r\n", TRUE},
        {"line feeds alone stay line feeds", L"↓→", L"↓→=3", L"[鼠标手势]\n↓→=6\n↑=4\n",
         L"[鼠标手势]\n↓→=3\n↑=4\n", TRUE},
        {"last line without a break", L"↓→", L"↓→=3", L"[鼠标手势]\r\n↓→=6",
         L"[鼠标手势]\r\n↓→=3", TRUE},
        {"command line value", L"↑→", L"↑→=notepad.exe", L"[鼠标手势]\r\n↑→=4\r\n",
         L"[鼠标手势]\r\n↑→=notepad.exe\r\n", TRUE},
        {"removed, with every copy", L"↓→", NULL,
         L"[鼠标手势]\r\n↓→=6\r\n↑=4\r\n↓→=7\r\n[b]\r\n↓→=1\r\n",
         L"[鼠标手势]\r\n↑=4\r\n[b]\r\n↓→=1\r\n", TRUE},
        {"removing a missing key changes nothing", L"↓→", NULL, L"[鼠标手势]\r\n↑=4\r\n",
         L"[鼠标手势]\r\n↑=4\r\n", FALSE},
        {"only the first section of the name counts", L"↓→", NULL,
         L"[鼠标手势]\r\n↓→=6\r\n[b]\r\n[鼠标手势]\r\n↓→=5\r\n",
         L"[鼠标手势]\r\n[b]\r\n[鼠标手势]\r\n↓→=5\r\n", TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The aggregate order is section, key, then the full line to write, or NULL to remove.
        IniEdit edit = {gestures, c.key, c.line};
        BOOL changed = !c.changed;
        EXPECT_EQ(Edited(c.before, edit, &changed), c.after);
        EXPECT_EQ(changed, c.changed);
    }
}

// No change is reported only when the exact line already stands once. Rewriting "k = 1" as "k=1"
// or dropping a duplicate copy both count as changes.
TEST(IniEditText, AKeyAlreadyAsWrittenIsNoChange) {
    const struct {
        const char* name;
        const WCHAR* before;
        BOOL changed;
    } cases[] = {
        {"as written", L"[a]\r\nk=1\r\nj=2\r\n", FALSE},
        {"last line without a break", L"[a]\r\nk=1", FALSE},
        {"another value", L"[a]\r\nk=7\r\n", TRUE},
        {"blanks around it", L"[a]\r\nk = 1\r\n", TRUE},
        {"a later copy goes", L"[a]\r\nk=1\r\nk=1\r\n", TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniEdit edit = {L"a", L"k", L"k=1"};
        BOOL changed = !c.changed;
        std::wstring after = Edited(c.before, edit, &changed);
        EXPECT_EQ(changed, c.changed);
        if (!c.changed) {
            EXPECT_EQ(after, c.before);
        }
    }
}

// EditIniTexts needs two buffers of the same capacity, sized by the overload that takes the whole
// list of edits. The result is always returned in out.
std::wstring EditedAll(const std::wstring& before, const IniEdit* edits, INT count,
                       BOOL* changed) {
    INT capacity = EditedIniCapacity(static_cast<INT>(before.size()), edits, count);
    std::wstring out(capacity, L'#'), scratch(capacity, L'#');
    INT length = EditIniTexts(before.data(), static_cast<INT>(before.size()), edits, count, &out[0],
                              &scratch[0], capacity, changed);
    return length < 0 ? L"<overflow>" : out.substr(0, length);
}

// Traced: 单击=7 is replaced in place, 释放=0 goes after 单击=1 and before the blank line, and 滚动=1 is
// already as written. The missing 设备选择 section is appended at the end with its keys in edit order.
TEST(IniEditText, SeveralEditsApplyInTurnAndAddMissingKeysInTheirOrder) {
    // As the save of the switches: two sections, one of them missing, one
    // key present with another value, one present as written.
    const IniEdit edits[] = {
        {L"修复功能", L"单击", L"单击=1"}, {L"修复功能", L"释放", L"释放=0"},
        {L"修复功能", L"滚动", L"滚动=1"}, {L"设备选择", L"左键", L"左键=0"},
        {L"设备选择", L"右键", L"右键=1"},
    };
    const std::wstring before =
        L"; 我的\r\n[修复功能]\r\n滚动=1\r\n单击=7\r\n\r\n[排除列表]\r\ncalc.exe\r\n";
    BOOL changed = FALSE;
    EXPECT_EQ(EditedAll(before, edits, 5, &changed),
              L"; 我的\r\n[修复功能]\r\n滚动=1\r\n单击=1\r\n释放=0\r\n\r\n[排除列表]\r\ncalc.exe\r\n"
              L"[设备选择]\r\n左键=0\r\n右键=1\r\n");
    EXPECT_TRUE(changed);

    // Applying the same edits to their own result must change nothing, so the edits are
    // idempotent.
    const std::wstring settled = EditedAll(before, edits, 5, &changed);
    EXPECT_EQ(EditedAll(settled, edits, 5, &changed), settled);
    EXPECT_FALSE(changed) << "a text that holds every value already";
    // Applying the edits one at a time must match applying them together. Counts 1, 2 and 4 check
    // that the result lands in out whether the count is odd or even.
    for (INT count : {1, 2, 4}) {
        SCOPED_TRACE(count);
        // Odd and even counts end in the same buffer.
        std::wstring one = before;
        for (INT i = 0; i < count; ++i) one = Edited(one, edits[i], &changed);
        EXPECT_EQ(EditedAll(before, edits, count, &changed), one);
    }
    // With zero edits the text is copied unchanged and changed is FALSE.
    EXPECT_EQ(EditedAll(before, edits, 0, &changed), before);
    EXPECT_FALSE(changed);
}

// The buffers are 32 long but passed as 16. The result needs 20 units
// ("[a]\r\nk=1\r\n[b]\r\nj=2\r\n"), so the call returns -1, and the markers at index 16 prove
// neither buffer was written past the stated capacity.
TEST(IniEditText, SeveralEditsInTooSmallABufferAreRefused) {
    const IniEdit edits[] = {{L"a", L"k", L"k=1"}, {L"b", L"j", L"j=2"}};
    const WCHAR before[] = L"[a]\r\n";
    WCHAR out[32], scratch[32];
    out[16] = scratch[16] = L'#';
    BOOL changed;
    EXPECT_EQ(EditIniTexts(before, lstrlenW(before), edits, 2, out, scratch, 16, &changed), -1);
    EXPECT_EQ(out[16], L'#');
    EXPECT_EQ(scratch[16], L'#');
}

// The edited text would need 8+5+6 = 19 units against a capacity of 12, so the call returns -1 and
// leaves out[12] untouched.
TEST(IniEditText, TooSmallABufferIsRefusedNotOverrun) {
    const WCHAR before[] = L"[鼠标手势]\r\n↑=4\r\n";
    IniEdit edit = {gestures, L"↓→", L"↓→=3"};
    WCHAR out[20];
    out[12] = L'#';
    BOOL changed;
    EXPECT_EQ(EditIniText(before, lstrlenW(before), edit, out, 12, &changed), -1);
    EXPECT_EQ(out[12], L'#');
}

// A file in a folder of its own, written and read as bytes.
class IniFileEdit : public testing::Test {
protected:
    // The file is deleted before and after each test, so every test starts with no file at this
    // path.
    void SetUp() override {
        GetTempPathW(MAX_PATH, path);
        lstrcatW(path, L"pw-ini-edit-test.ini");
        DeleteFileW(path);
    }
    void TearDown() override { DeleteFileW(path); }

    // CREATE_ALWAYS truncates, so the file holds exactly these bytes, with no mark added.
    void Write(const std::string& bytes) {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
        CloseHandle(file);
    }
    // Returns "<missing>" when the file cannot be opened, which keeps a missing file apart from an
    // empty one.
    std::string Read() {
        std::string bytes;
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        if (file == INVALID_HANDLE_VALUE) return "<missing>";
        char buffer[4096];
        DWORD read;
        while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
            bytes.append(buffer, read);
        CloseHandle(file);
        return bytes;
    }
    std::wstring Value(const WCHAR* section, const WCHAR* key) {
        WCHAR value[COMMAND_LINE_CAPACITY + 1];
        GetPrivateProfileStringW(section, key, L"<none>", value, ARRAYSIZE(value), path);
        return value;
    }
    WCHAR path[MAX_PATH];
};

// Little-endian mark FF FE followed by the raw UTF-16 units, two bytes each, as WCHAR is on
// Windows.
std::string Utf16(const std::wstring& text) {
    return std::string("\xFF\xFE") +
           std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The usual two-call conversion: first the byte count, then the bytes. No mark is added.
std::string Bytes(const std::wstring& text, UINT codePage) {
    int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), NULL,
                                   0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                        NULL, NULL);
    return bytes;
}

// Each encoding must come back with its mark and only the edited line changed. The profile reader
// must still find both the edited key and an untouched one.
TEST_F(IniFileEdit, EachEncodingIsReadAndKept) {
    const std::wstring before =
        L"; comment\r\n[功能设置]\r\n鼠标手势=1\r\n\r\n[鼠标手势]\r\n↓→=6\r\n↑=4\r\n";
    const std::wstring after =
        L"; comment\r\n[功能设置]\r\n鼠标手势=1\r\n\r\n[鼠标手势]\r\n↓→=3\r\n↑=4\r\n";
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"UTF-16 with its mark", Utf16(before), Utf16(after)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Bytes(before, CP_UTF8),
         "\xEF\xBB\xBF" + Bytes(after, CP_UTF8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.before);
        IniEdit edit = {gestures, L"↓→", L"↓→=3"};
        EXPECT_EQ(EditIniFile(path, edit), INI_EDITED);
        EXPECT_EQ(Read(), c.after);
        EXPECT_EQ(Value(gestures, L"↓→"), L"3") << "the profile reader sees the binding";
        EXPECT_EQ(Value(L"功能设置", L"鼠标手势"), L"1");
    }
}

// The expected bytes depend on the machine's ANSI code page, so the test chooses between them with
// AnsiHolds.
TEST_F(IniFileEdit, AnsiFileStaysAnsiUnlessItsCodePageCannotHoldTheEdit) {
    // Plain ASCII fits every code page and stays byte for byte.
    Write("; mine\r\n[a]\r\nk=1\r\n\r\n[b]\r\nx=2\r\n");
    IniEdit plain = {L"a", L"k", L"k=7"};
    EXPECT_EQ(EditIniFile(path, plain), INI_EDITED);
    EXPECT_EQ(Read(), "; mine\r\n[a]\r\nk=7\r\n\r\n[b]\r\nx=2\r\n");

    // Arrows in a code page without them (a Western one): the file turns to
    // UTF-16, so nothing becomes "?"; in one with them, it stays ANSI.
    IniEdit binding = {gestures, L"↓→", L"↓→=3"};
    EXPECT_EQ(EditIniFile(path, binding), INI_EDITED);
    std::wstring expected = L"; mine\r\n[a]\r\nk=7\r\n\r\n[b]\r\nx=2\r\n[鼠标手势]\r\n↓→=3\r\n";
    EXPECT_EQ(Read(), AnsiHolds(expected) ? Bytes(expected, CP_ACP) : Utf16(expected));
    EXPECT_EQ(Value(gestures, L"↓→"), L"3");
    EXPECT_EQ(Value(L"a", L"k"), L"7");
}

// A missing file is created as UTF-16 with its mark. Removing a key that is not there then leaves
// the file alone and reports INI_UNCHANGED.
TEST_F(IniFileEdit, MissingFileIsCreatedAsUtf16) {
    IniEdit edit = {gestures, L"↓→", L"↓→=3"};
    EXPECT_EQ(EditIniFile(path, edit), INI_EDITED);
    EXPECT_EQ(Read(), Utf16(L"[鼠标手势]\r\n↓→=3\r\n"));
    IniEdit removal = {gestures, L"↑", NULL};
    EXPECT_EQ(EditIniFile(path, removal), INI_UNCHANGED);
}

// FormatBindingLine accepts a 254-character command and refuses 255 with BINDING_COMMAND_TOO_LONG,
// emptying the line. Value's buffer of COMMAND_LINE_CAPACITY+1 must hold all 254 characters read
// back.
TEST_F(IniFileEdit, CommandLineOf254CharactersIsWrittenWhole255IsRefused) {
    Write(Utf16(L"[鼠标手势]\r\n"));
    std::wstring longest(254, L'a'), tooLong(255, L'a');
    WCHAR line[BINDING_LINE_CAPACITY];
    ASSERT_EQ(FormatBindingLine(L"↑→", ACTION_LAUNCH, longest.c_str(), line), BINDING_OK);
    IniEdit edit = {gestures, L"↑→", line};
    EXPECT_EQ(EditIniFile(path, edit), INI_EDITED);
    // Read as the launch action reads it: all 254 characters arrive.
    EXPECT_EQ(Value(gestures, L"↑→"), longest);

    EXPECT_EQ(FormatBindingLine(L"↑→", ACTION_LAUNCH, tooLong.c_str(), line),
              BINDING_COMMAND_TOO_LONG);
    EXPECT_STREQ(line, L"");
    // The refused line is never written, so the stored value is still the 254-character one.
    EXPECT_EQ(Value(gestures, L"↑→"), longest) << "the file is as it was";
}

// Globals, because the callback is a plain function with no context; the test resets the count
// before use.
int followUps;
WCHAR followedPath[MAX_PATH];
void NoteFollowUp(const WCHAR* path) {
    ++followUps;
    lstrcpynW(followedPath, path, MAX_PATH);
}

// Both edits reach the file in one rewrite. The callback runs once, with the file's path, and only
// when the file changed: the repeat returns INI_UNCHANGED and leaves the count at 1.
TEST_F(IniFileEdit, SeveralEditsAreOneRewriteAndTheFollowUpRunsOnlyAfterAChange) {
    Write(Utf16(L"[a]\r\nk=0\r\n"));
    const IniEdit edits[] = {{L"a", L"k", L"k=1"}, {L"b", L"j", L"j=2"}};
    followUps = 0;
    EXPECT_EQ(EditIniFile(path, edits, 2, NoteFollowUp), INI_EDITED);
    EXPECT_EQ(Read(), Utf16(L"[a]\r\nk=1\r\n[b]\r\nj=2\r\n"));
    EXPECT_EQ(followUps, 1);
    EXPECT_STREQ(followedPath, path);
    EXPECT_EQ(EditIniFile(path, edits, 2, NoteFollowUp), INI_UNCHANGED);
    EXPECT_EQ(followUps, 1);
}

// An empty file is treated like a missing one and written as UTF-16 with its mark.
TEST_F(IniFileEdit, EmptyFileBecomesUtf16) {
    Write("");
    IniEdit edit = {gestures, L"↓→", L"↓→=3"};
    EXPECT_EQ(EditIniFile(path, edit), INI_EDITED);
    EXPECT_EQ(Read(), Utf16(L"[鼠标手势]\r\n↓→=3\r\n"));
}

// Seven bytes: a 2-byte mark plus 5 bytes, leaving half a UTF-16 unit. The edit reports INI_FAILED
// and the bytes stay as they were.
TEST_F(IniFileEdit, UnreadableFileIsLeftAlone) {
    // UTF-16 cut in the middle of a unit: no text to edit.
    Write(std::string("\xFF\xFE[\0a\0]", 7));
    IniEdit edit = {gestures, L"↓→", L"↓→=3"};
    EXPECT_EQ(EditIniFile(path, edit), INI_FAILED);
    EXPECT_EQ(Read(), std::string("\xFF\xFE[\0a\0]", 7));
}

}  // namespace
