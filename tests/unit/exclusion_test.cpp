// The exclusion list: matching names, adding to the file, and the test of
// a screen point against real windows of real processes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/exclusion.h"
#include "config/settings_map.h"
#include "platform/process_name.h"
#include "tests/unit/test_windows.h"

namespace {

// A section block as the profile reader returns it, from lines joined by '|'.
std::wstring Section(const std::wstring& lines) {
    // Each '|' becomes a NUL, and a non-empty block gets one closing NUL: "calc.exe|notepad.exe"
    // becomes 21 units, the last entry ended inside the length, with c_str adding the final
    // terminator.
    std::wstring block = lines;
    for (WCHAR& c : block) {
        if (c == L'|') c = L'\0';
    }
    // An empty list stays at length 0, so the reader is handed no entries at all rather than a
    // lone NUL.
    if (!block.empty()) block.push_back(L'\0');
    return block;
}

TEST(ExclusionMatching, NamesCompareFoldingOnlyAToZ) {
    const struct {
        const WCHAR* lines;
        // Subtracting this from the block's size lets a case report a length that stops before the
        // last entry's NUL.
        INT cut;  // code units cut from the end of the reported length
        const WCHAR* exe;
        BOOL listed;
    } cases[] = {
        {L"", 0, L"notepad.exe", FALSE},
        {L"notepad.exe", 0, L"notepad.exe", TRUE},
        {L"NOTEPAD.EXE", 0, L"notepad.exe", TRUE},
        {L"calc.exe|NotePad.Exe", 0, L"NOTEPAD.exe", TRUE},
        {L"C:\\Windows\\notepad.exe", 0, L"notepad.exe", FALSE},  // a folder never matches
        {L"notepad", 0, L"notepad.exe", FALSE},
        {L"notepad.exe ", 0, L"notepad.exe", FALSE},
        {L"\x00C9" L"diteur.exe", 0, L"\x00E9" L"diteur.exe", FALSE},  // only A to Z fold
        {L"\x00C9" L"diteur.exe", 0, L"\x00C9" L"DITEUR.EXE", TRUE},
        {L"name=notepad.exe", 0, L"notepad.exe", FALSE},  // the whole line is the entry
        {L"calc.exe|notepad.exe", 1, L"notepad.exe", FALSE},  // cut before its NUL
        {L"calc.exe|notepad.exe", 1, L"calc.exe", TRUE},
    };
    for (const auto& c : cases) {
        std::wstring block = Section(c.lines);
        // Example: "calc.exe|notepad.exe" gives 21 units; a cut of 1 reports 20, leaving
        // notepad.exe unterminated within the length, and the cases expect it unmatched while
        // calc.exe still matches.
        INT length = static_cast<INT>(block.size()) - c.cut;
        EXPECT_EQ(ExclusionListNames(block.c_str(), length, c.exe), c.listed)
            << "lines " << testing::PrintToString(std::wstring(c.lines)) << " exe "
            << testing::PrintToString(std::wstring(c.exe));
    }
}

TEST(ExclusionMatching, OverlongEntryNeverMatchesAndNothingOverflows) {
    // A 300-unit entry, longer than MAX_PATH, is expected not to match even the same 300-unit
    // name, while the short entry after it must still be read and match with its case folded.
    std::wstring longName(300, L'a');
    std::wstring block = Section(longName + L"|b.exe");
    EXPECT_FALSE(ExclusionListNames(block.c_str(), static_cast<INT>(block.size()),
                                    longName.c_str()));
    EXPECT_TRUE(ExclusionListNames(block.c_str(), static_cast<INT>(block.size()), L"B.EXE"));
}

TEST(ExclusionCacheLogic, AnEntryAnswersForItsRunningProcessAndItsListOnly) {
    // Going by the cases, this entry records process 40 under list generation 7; only that ID,
    // with processSame TRUE and generation 7, gets ENTRY_ANSWERS.
    const ExclusionCacheEntry entry = {40, NULL, 7, FALSE, 3};
    const struct {
        const char* name;
        DWORD processId;
        BOOL processSame;
        LONG generation;
        ExclusionEntryVerdict verdict;
    } cases[] = {
        {"the same process, the same list", 40, TRUE, 7, ENTRY_ANSWERS},
        {"another process", 41, TRUE, 7, ENTRY_OTHER_PROCESS},
        {"the held process ended: the ID may name a newcomer", 40, FALSE, 7, ENTRY_STALE},
        {"the list was replaced", 40, TRUE, 8, ENTRY_STALE},
        {"both", 40, FALSE, 8, ENTRY_STALE},
    };
    for (const auto& c : cases) {
        // A different ID is reported as another process whatever else differs; the same ID with an
        // ended process or a newer list is stale.
        EXPECT_EQ(JudgeExclusionEntry(entry, c.processId, c.processSame, c.generation), c.verdict)
            << c.name;
    }
    const ExclusionCacheEntry free = {};
    // A zeroed slot asked about ID 0 must not answer, so an empty slot can never supply a verdict.
    EXPECT_EQ(JudgeExclusionEntry(free, 0, TRUE, 0), ENTRY_OTHER_PROCESS) << "a free slot";
}

TEST(ExclusionCacheLogic, SlotsAreFoundByProcessAndReusedLeastRecentlyUsedFirst) {
    ExclusionCacheEntry entries[4] = {
        {10, NULL, 1, TRUE, 5},
        {0, NULL, 0, FALSE, 0},
        {30, NULL, 1, TRUE, 2},
        {40, NULL, 1, TRUE, 9},
    };
    // Slot 1 holds ID 0 in its zeroed fields, yet a lookup of 0 finds nothing.
    EXPECT_EQ(FindExclusionEntry(entries, 4, 30), 2);
    EXPECT_EQ(FindExclusionEntry(entries, 4, 20), -1);
    EXPECT_EQ(FindExclusionEntry(entries, 4, 0), -1) << "no process has ID 0";
    // The free slot wins although its lastUse of 0 is no smaller than what a used slot could hold.
    EXPECT_EQ(ExclusionSlotFor(entries, 4), 1) << "a free slot first";
    entries[1] = {20, NULL, 1, TRUE, 7};
    // With no free slot left, lastUse values are 5, 7, 2 and 9, so slot 2 with 2 is reused.
    EXPECT_EQ(ExclusionSlotFor(entries, 4), 2) << "then the least recently used";
    // Uses counted past the top of a DWORD: 0xFFFFFFF0 came before 3.
    entries[0].lastUse = 0xFFFFFFF0u;
    entries[1].lastUse = 3;
    entries[2].lastUse = 1;
    entries[3].lastUse = 0xFFFFFFF8u;
    // The expected slot is 0, not slot 2 with the smallest raw value 1: the counts are taken as
    // wrapped, so 0xFFFFFFF0 and 0xFFFFFFF8 come before 1 and 3, and 0xFFFFFFF0 is the oldest.
    EXPECT_EQ(ExclusionSlotFor(entries, 4), 0);
}

// The name of this test program's executable, as the system gives it.
std::wstring OwnExeName() {
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(NULL, path, MAX_PATH);
    std::wstring full = path;
    // With no separator, find_last_of returns npos, and npos + 1 wraps to 0, so the whole string
    // is returned.
    return full.substr(full.find_last_of(L"\\/") + 1);
}

class ExclusionPoints : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateTestWindow(L"PwExclusionTest", L"excluded?", NULL, TRUE,
                                  RECT{50, 50, 350, 250});
        ASSERT_NE(window, (HWND)NULL);
        child = CreateTestWindow(L"PwExclusionTest", L"child", window, TRUE, RECT{10, 10, 110, 60});
        // Top-most, so that WindowFromPoint at the chosen points reaches these windows and not
        // others on the desk.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        PumpMessages(100);
        RECT r;
        GetWindowRect(child, &r);
        childPoint = {r.left + 5, r.top + 5};
        GetWindowRect(window, &r);
        // Ten pixels in from the parent's lower right corner, well clear of the child, which
        // covers only (10,10)-(110,60) of the parent.
        windowPoint = {r.right - 10, r.bottom - 10};
        ASSERT_EQ(WindowFromPoint(childPoint), child);
        // Without these, a covering window would make IsPointAllowed judge some other process.
        ASSERT_EQ(WindowFromPoint(windowPoint), window);
    }
    void TearDown() override {
        DestroyWindow(window);
        // Destroying the parent also destroys the child; emptying the list keeps one test's list
        // from reaching the next.
        ReplaceExclusionList(L"", 0);
    }
    static void List(const std::wstring& lines) {
        std::wstring block = Section(lines);
        ReplaceExclusionList(block.c_str(), static_cast<INT>(block.size()));
    }
    HWND window = NULL, child = NULL;
    POINT windowPoint, childPoint;
};

TEST_F(ExclusionPoints, OwnWindowAndItsChildFollowTheList) {
    std::wstring own = OwnExeName();
    std::wstring upper = own;
    // Uppercase A to Z only, matching the list's folding rule: subtracting 32 maps 'a' to 'A'.
    for (WCHAR& c : upper) c = (c >= L'a' && c <= L'z') ? c - 32 : c;
    const struct {
        std::wstring lines;
        BOOL allowed;
    } cases[] = {
        {L"", TRUE},
        {L"other.exe", TRUE},
        {own, FALSE},
        {L"other.exe|" + upper, FALSE},
        {L"Z:\\somewhere\\" + own, TRUE},
    };
    for (const auto& c : cases) {
        List(c.lines);
        EXPECT_EQ(IsPointAllowed(windowPoint.x, windowPoint.y), c.allowed)
            << testing::PrintToString(c.lines);
        // The child belongs to the same process, so it must get the parent's answer in every case.
        EXPECT_EQ(IsPointAllowed(childPoint.x, childPoint.y), c.allowed) << "child control";
    }
}

TEST_F(ExclusionPoints, WindowExeNameIsTheProgramsFileName) {
    // The sentinel shows that the failed calls below leave the buffer as it was.
    WCHAR name[MAX_PATH] = L"untouched";
    ASSERT_TRUE(GetWindowExeName(child, name));
    EXPECT_STREQ(name, OwnExeName().c_str());
    HWND gone = CreateTestWindow(L"PwExclusionTest", L"gone");
    // The handle is now dead, so no process can be found for it.
    DestroyWindow(gone);
    lstrcpyW(name, L"untouched");
    EXPECT_FALSE(GetWindowExeName(gone, name));
    EXPECT_FALSE(GetWindowExeName(NULL, name));
    EXPECT_STREQ(name, L"untouched");
}

// Two running copies of one program: both are excluded.
TEST_F(ExclusionPoints, EveryRunningCopyOfAListedProgramIsExcluded) {
    std::wstring probePath = BuiltProgramPath(L"pwprobe.exe");
    const WCHAR* probe = probePath.c_str();
    ASSERT_NE(GetFileAttributesW(probe), INVALID_FILE_ATTRIBUTES) << "the probe is built beside";

    WCHAR temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const WCHAR* names[2] = {L"excluded-one", L"excluded-two"};
    const int x[2] = {420, 720};
    PROCESS_INFORMATION processes[2] = {};
    for (int i = 0; i < 2; ++i) {
        WCHAR commandLine[1024];
        swprintf(commandLine, 1024, L"\"%ls\" open \"%lsexclusion-probe-%d.log\" 20000 %ls %d 420 200 150 40A040",
                 probe, temp, i, names[i], x[i]);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                                   &processes[i]));
    }
    HWND probes[2] = {};
    DWORD start = GetTickCount();
    // Polls for up to 15 s until both probe windows are found by class and title.
    while ((!probes[0] || !probes[1]) && GetTickCount() - start < 15000) {
        for (int i = 0; i < 2; ++i) probes[i] = FindWindowW(L"PwProbeWindow", names[i]);
        Sleep(50);
    }
    ASSERT_TRUE(probes[0] && probes[1]) << "probe windows did not open";
    POINT points[2];
    for (int i = 0; i < 2; ++i) {
        // SWP_NOACTIVATE raises the probes without taking focus.
        SetWindowPos(probes[i], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RECT r;
        GetWindowRect(probes[i], &r);
        points[i] = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    start = GetTickCount();
    // Waits up to 5 s until each centre point hits its own probe, so that the checks below judge
    // the probes.
    while ((WindowFromPoint(points[0]) != probes[0] || WindowFromPoint(points[1]) != probes[1]) &&
           GetTickCount() - start < 5000)
        Sleep(50);

    // Both copies run one executable, named here in another case, so both are refused while the
    // fixture's window stays allowed.
    List(L"calc.exe|PwProbe.exe");
    EXPECT_FALSE(IsPointAllowed(points[0].x, points[0].y));
    EXPECT_FALSE(IsPointAllowed(points[1].x, points[1].y));
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y)) << "another program's window";
    List(L"calc.exe");
    EXPECT_TRUE(IsPointAllowed(points[0].x, points[0].y)) << "a listed program not running";

    for (int i = 0; i < 2; ++i) {
        PostMessageW(probes[i], WM_CLOSE, 0, 0);
        // A probe that ignores WM_CLOSE for 5 s is terminated, so no copy outlives the test.
        if (WaitForSingleObject(processes[i].hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(processes[i].hProcess, 1);
        CloseHandle(processes[i].hProcess);
        CloseHandle(processes[i].hThread);
    }
}

// The cache of answers per process, its lookups counted through the seam.
int lookups;
// Set only after a probe has ended, to stand for a process that took the ended one's ID.
DWORD newcomerId;  // a process ID the seam names "newcomer.exe" (0: none)

// Every name lookup passes through here and is counted, so the tests can tell a cached answer from
// a fresh lookup.
BOOL CountedLookup(DWORD processId, WCHAR (&name)[MAX_PATH]) {
    ++lookups;
    if (processId != 0 && processId == newcomerId) {
        lstrcpyW(name, L"newcomer.exe");
        return TRUE;
    }
    return GetProcessExeName(processId, name);
}

class ExclusionCache : public ExclusionPoints {
protected:
    void SetUp() override {
        ExclusionPoints::SetUp();
        saved = exclusionPlatform;
        exclusionPlatform.processExeName = CountedLookup;
        lookups = 0;
        newcomerId = 0;
    }
    // The seam is restored before the base TearDown empties the list, the reverse of SetUp.
    void TearDown() override {
        exclusionPlatform = saved;
        ExclusionPoints::TearDown();
    }
    ExclusionPlatform saved;
};

TEST_F(ExclusionCache, RepeatedPressesOverOneProgramLookItUpOnce) {
    List(L"other.exe");
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));
    // The first query finds nothing cached and looks up once.
    EXPECT_EQ(lookups, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));
        // The child's point maps to the same process, so its answer also comes from the cache.
        EXPECT_TRUE(IsPointAllowed(childPoint.x, childPoint.y)) << "the same process";
    }
    EXPECT_EQ(lookups, 1) << "a remembered answer needs no lookup";

    List(L"other.exe|" + OwnExeName());
    // A new list makes the cached allow stale: one more lookup gives the new answer, and the child
    // then reuses it.
    EXPECT_FALSE(IsPointAllowed(windowPoint.x, windowPoint.y)) << "an answer of the old list";
    EXPECT_EQ(lookups, 2);
    EXPECT_FALSE(IsPointAllowed(childPoint.x, childPoint.y));
    EXPECT_EQ(lookups, 2);

    // A list replaced by the same names is still a new list.
    List(L"other.exe|" + OwnExeName());
    EXPECT_FALSE(IsPointAllowed(windowPoint.x, windowPoint.y));
    // Replacing the list counts as new even with unchanged names, costing one lookup.
    EXPECT_EQ(lookups, 3);

    List(L"");
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));
    // With nothing listed, every point is allowed without asking for any name.
    EXPECT_EQ(lookups, 3) << "an empty list needs no lookup at all";
}

TEST_F(ExclusionCache, WarmUpAnswersTheNextPressOverTheWindowUnderTheCursor) {
    List(L"other.exe|" + OwnExeName());
    // WarmExclusionCache is expected to judge the window under the cursor, so the cursor is placed
    // over the fixture's window first.
    SetCursorPos(windowPoint.x, windowPoint.y);
    WarmExclusionCache();
    int warmed = lookups;
    EXPECT_GE(warmed, 1) << "the window under the cursor was looked up";
    EXPECT_FALSE(IsPointAllowed(windowPoint.x, windowPoint.y));
    EXPECT_EQ(lookups, warmed) << "the press found its answer waiting";
    WarmExclusionCache();
    EXPECT_EQ(lookups, warmed) << "a warm answer is not looked up again";
}

// A child process that opens one probe window; ended by the test.
struct ProbeProcess {
    PROCESS_INFORMATION info = {};
    HWND window = NULL;

    // Launches the probe and polls up to 15 s for its window; it returns FALSE if none appears
    // even though the process may be running, which End and the destructor still stop.
    BOOL Start(const WCHAR* title) {
        std::wstring probe = BuiltProgramPath(L"pwprobe.exe");
        WCHAR temp[MAX_PATH], commandLine[1024];
        GetTempPathW(MAX_PATH, temp);
        swprintf(commandLine, 1024, L"\"%ls\" open \"%ls%ls.log\" 20000 %ls 420 200 150 100 40A040",
                 probe.c_str(), temp, title, title);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
            return FALSE;
        DWORD start = GetTickCount();
        while (!window && GetTickCount() - start < 15000) {
            window = FindWindowW(L"PwProbeWindow", title);
            Sleep(50);
        }
        return window != NULL;
    }
    void End() {
        // End may run twice, explicitly and from the destructor; zeroing info below makes the
        // second call return here.
        if (info.hProcess == NULL) return;
        TerminateProcess(info.hProcess, 0);
        WaitForSingleObject(info.hProcess, 5000);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        info = PROCESS_INFORMATION();
    }
    ~ProbeProcess() { End(); }
};

TEST_F(ExclusionCache, ProcessThatEndedIsLookedUpAfreshAndItsAnswerNotInherited) {
    ProbeProcess probe;
    ASSERT_TRUE(probe.Start(L"cache-probe")) << "the probe window did not open";
    DWORD probeId = probe.info.dwProcessId;
    List(L"PwProbe.exe");
    EXPECT_FALSE(IsProcessAllowed(probeId));
    EXPECT_FALSE(IsProcessAllowed(probeId));
    // Two queries about one running process cost a single lookup.
    EXPECT_EQ(lookups, 1);

    probe.End();
    // Whatever has this ID from now on is another process: here the seam
    // plays a newcomer that took the ID over.
    newcomerId = probeId;
    EXPECT_TRUE(IsProcessAllowed(probeId)) << "the ended probe's answer was inherited";
    EXPECT_EQ(lookups, 2);
}

TEST_F(ExclusionCache, EveryProcessKeepsItsOwnAnswer) {
    ProbeProcess probe;
    ASSERT_TRUE(probe.Start(L"cache-probe-2")) << "the probe window did not open";
    List(L"PwProbe.exe");
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(IsProcessAllowed(probe.info.dwProcessId));
        // The two processes alternate; each keeps its own cached answer, so six queries need
        // exactly two lookups.
        EXPECT_TRUE(IsProcessAllowed(GetCurrentProcessId()));
    }
    EXPECT_EQ(lookups, 2);
}

class AddExclusionFile : public ExclusionPoints {
protected:
    void SetUp() override {
        ExclusionPoints::SetUp();
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Creates an empty file with a unique name, deleted in TearDown.
        GetTempFileNameW(temp, L"pwx", 0, ini);
    }
    void TearDown() override {
        DeleteFileW(ini);
        ExclusionPoints::TearDown();
    }
    // The file as the program writes it: UTF-16 with a byte-order mark.
    void WriteIni(const std::wstring& text) {
        // Size times 2 gives the byte count, since WCHAR is two bytes on Windows.
        std::wstring content = L"\xFEFF" + text;
        HANDLE file = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size() * 2), &written, NULL);
        CloseHandle(file);
    }
    std::wstring ReadSection() {
        WCHAR text[EXCLUSION_CAPACITY];
        // The entries come back NUL-separated, in the same form Section builds, so the two can be
        // compared directly.
        DWORD length = GetPrivateProfileSectionW(exclusionSection, text, EXCLUSION_CAPACITY, ini);
        return std::wstring(text, length);
    }
    WCHAR ini[MAX_PATH];
};

TEST_F(AddExclusionFile, KeepsEarlierEntriesAddsTheProgramOnceAndTakesEffect) {
    WriteIni(L"[排除列表]\r\ncalc.exe\r\npaint.exe\r\n[功能设置]\r\n鼠标手势=1\r\n");
    List(L"calc.exe|paint.exe");
    ASSERT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));

    // The program's own name is appended after the old entries, and the in-memory list is
    // replaced, as the following check shows.
    AddExclusionTo(ini, window);
    EXPECT_EQ(ReadSection(), Section(L"calc.exe|paint.exe|" + OwnExeName()));
    EXPECT_EQ(GetPrivateProfileIntW(L"功能设置", L"鼠标手势", 7, ini), 1u) << "other sections kept";
    EXPECT_FALSE(IsPointAllowed(windowPoint.x, windowPoint.y)) << "the new list is in use";

    AddExclusionTo(ini, child);  // the same program again
    // The child's program is already listed, so the section must stay unchanged.
    EXPECT_EQ(ReadSection(), Section(L"calc.exe|paint.exe|" + OwnExeName()));
}

TEST_F(AddExclusionFile, FileWithoutTheSectionGetsIt) {
    WriteIni(L"[功能设置]\r\n鼠标手势=1\r\n");
    AddExclusionTo(ini, child);
    EXPECT_EQ(ReadSection(), Section(OwnExeName()));
    EXPECT_FALSE(IsPointAllowed(childPoint.x, childPoint.y));
}

TEST_F(AddExclusionFile, NameIsAddedOnlyWhileTheSectionReadBackFitsTheList) {
    // 100 names of 10 units with their NULs, and one more line: the own
    // name and its NUL then take the section to 1021 units (the most the
    // reader returns whole from 1024), or one unit past.
    std::wstring own = OwnExeName();
    std::wstring lines;
    for (int i = 0; i < 100; ++i) lines += L"p" + std::to_wstring(1000 + i) + L".exe\r\n";
    // The names fill 1000 units with their NULs, the last line takes extra units, the own name
    // takes size + 1: 1000 + room + size + 1 = 1021. For a 14-unit name, room is 6 and the last
    // line is 5 x's.
    const INT room = 1021 - 1000 - static_cast<INT>(own.size()) - 1;
    // At least 2, so the last line keeps at least one character.
    ASSERT_GE(room, 2);
    for (INT extra : {room, room + 1}) {
        SCOPED_TRACE(extra);
        std::wstring last(extra - 1, L'x');
        WriteIni(L"[排除列表]\r\n" + lines + last + L"\r\n");
        List(L"calc.exe");
        AddExclusionTo(ini, window);
        std::wstring section = ReadSection();
        BOOL added = section.size() > own.size() &&
                     section.substr(section.size() - own.size() - 1) == own + L'\0';
        EXPECT_EQ(added, extra == room);
        // GetPrivateProfileSectionW reports size - 2 when it truncates, so a shorter length shows
        // the section came back whole.
        EXPECT_LT(section.size(), static_cast<size_t>(EXCLUSION_CAPACITY - 2))
            << "what the reader returns is whole";
        // The window is refused only when the name went in, so a name that would not fit also
        // leaves the in-memory list without it.
        EXPECT_EQ(IsPointAllowed(windowPoint.x, windowPoint.y), extra != room);
    }
}

TEST_F(AddExclusionFile, ProgramListedInAnotherCaseLeavesTheFileAsItWas) {
    std::wstring upper = OwnExeName();
    for (WCHAR& c : upper) c = (c >= L'a' && c <= L'z') ? c - 32 : c;
    // Already listed in upper case between spaces, followed by a comment line, so the file must be
    // left byte for byte.
    std::wstring text = L"[排除列表]\r\n  " + upper + L" \r\n; mine\r\n";
    WriteIni(text);
    AddExclusionTo(ini, window);
    HANDLE file = CreateFileW(ini, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WCHAR buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, NULL);
    CloseHandle(file);
    // The byte count is halved to get WCHARs; the BOM is expected to be kept unchanged at the
    // front.
    EXPECT_EQ(std::wstring(buffer, read / 2), L"\xFEFF" + text);
}

TEST_F(AddExclusionFile, WindowWithoutAProcessChangesNothing) {
    WriteIni(L"[排除列表]\r\ncalc.exe\r\n");
    List(L"calc.exe");
    HWND gone = CreateTestWindow(L"PwExclusionTest", L"gone");
    DestroyWindow(gone);
    // No process can be found for a destroyed window, so neither the file nor the list may change.
    AddExclusionTo(ini, gone);
    EXPECT_EQ(ReadSection(), Section(L"calc.exe"));
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));
}

}  // namespace
