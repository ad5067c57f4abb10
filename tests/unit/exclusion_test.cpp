// The exclusion list: matching names, adding to the file, and the test of
// a screen point against real windows of real processes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/exclusion.h"
#include "platform/process_name.h"
#include "config/settings_map.h"
#include "tests/unit/test_windows.h"

namespace {

// A section block as the profile reader returns it, from lines joined by '|'.
std::wstring Section(const std::wstring& lines) {
    std::wstring block = lines;
    for (WCHAR& c : block) {
        if (c == L'|') c = L'\0';
    }
    if (!block.empty()) block.push_back(L'\0');
    return block;
}

TEST(ExclusionMatching, NamesCompareFoldingOnlyAToZ) {
    const struct {
        const WCHAR* lines;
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
        INT length = static_cast<INT>(block.size()) - c.cut;
        EXPECT_EQ(ExclusionListNames(block.c_str(), length, c.exe), c.listed)
            << "lines " << testing::PrintToString(std::wstring(c.lines)) << " exe "
            << testing::PrintToString(std::wstring(c.exe));
    }
}

TEST(ExclusionMatching, OverlongEntryNeverMatchesAndNothingOverflows) {
    std::wstring longName(300, L'a');
    std::wstring block = Section(longName + L"|b.exe");
    EXPECT_FALSE(ExclusionListNames(block.c_str(), static_cast<INT>(block.size()),
                                    longName.c_str()));
    EXPECT_TRUE(ExclusionListNames(block.c_str(), static_cast<INT>(block.size()), L"B.EXE"));
}

TEST(ExclusionBlock, KeepsTheListedNamesAndAddsANewOneOnce) {
    WCHAR block[EXCLUSION_CAPACITY];
    std::wstring current = Section(L"calc.exe|notepad.exe");
    ASSERT_TRUE(BuildExclusionBlock(current.c_str(), static_cast<INT>(current.size()),
                                    L"paint.exe", block));
    EXPECT_EQ(std::wstring(block, current.size() + 11), Section(L"calc.exe|notepad.exe|paint.exe") + L'\0');
    EXPECT_FALSE(BuildExclusionBlock(current.c_str(), static_cast<INT>(current.size()),
                                     L"NOTEPAD.EXE", block))
        << "a listed name is not listed twice";
    ASSERT_TRUE(BuildExclusionBlock(L"", 0, L"one.exe", block));
    EXPECT_EQ(std::wstring(block, 9), std::wstring(L"one.exe\0\0", 9));
}

TEST(ExclusionBlock, WhatIsReadBackMustFitTheList) {
    WCHAR block[EXCLUSION_CAPACITY];
    // 100 names of 10 units with their NULs: 1000 units listed.
    std::wstring lines;
    for (int i = 0; i < 100; ++i) lines += (i ? L"|" : L"") + std::wstring(L"p") + std::to_wstring(1000 + i) + L".exe";
    std::wstring current = Section(lines);
    ASSERT_EQ(current.size(), 1000u);
    EXPECT_TRUE(BuildExclusionBlock(current.c_str(), 1000, L"abcdefghijklm.exe", block));
    EXPECT_FALSE(BuildExclusionBlock(current.c_str(), 1000, L"abcdefghijklmnopqrstu.exe", block));
}

// The name of this test program's executable, as the system gives it.
std::wstring OwnExeName() {
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(NULL, path, MAX_PATH);
    std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

class ExclusionPoints : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateTestWindow(L"PwExclusionTest", L"excluded?", NULL, TRUE,
                                  RECT{50, 50, 350, 250});
        ASSERT_NE(window, (HWND)NULL);
        child = CreateTestWindow(L"PwExclusionTest", L"child", window, TRUE, RECT{10, 10, 110, 60});
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        PumpMessages(100);
        RECT r;
        GetWindowRect(child, &r);
        childPoint = {r.left + 5, r.top + 5};
        GetWindowRect(window, &r);
        windowPoint = {r.right - 10, r.bottom - 10};
        ASSERT_EQ(WindowFromPoint(childPoint), child);
        ASSERT_EQ(WindowFromPoint(windowPoint), window);
    }
    void TearDown() override {
        DestroyWindow(window);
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
        EXPECT_EQ(IsPointAllowed(childPoint.x, childPoint.y), c.allowed) << "child control";
    }
}

TEST_F(ExclusionPoints, WindowExeNameIsTheProgramsFileName) {
    WCHAR name[MAX_PATH] = L"untouched";
    ASSERT_TRUE(GetWindowExeName(child, name));
    EXPECT_STREQ(name, OwnExeName().c_str());
    HWND gone = CreateTestWindow(L"PwExclusionTest", L"gone");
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
    while ((!probes[0] || !probes[1]) && GetTickCount() - start < 15000) {
        for (int i = 0; i < 2; ++i) probes[i] = FindWindowW(L"PwProbeWindow", names[i]);
        Sleep(50);
    }
    ASSERT_TRUE(probes[0] && probes[1]) << "probe windows did not open";
    POINT points[2];
    for (int i = 0; i < 2; ++i) {
        SetWindowPos(probes[i], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RECT r;
        GetWindowRect(probes[i], &r);
        points[i] = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    start = GetTickCount();
    while ((WindowFromPoint(points[0]) != probes[0] || WindowFromPoint(points[1]) != probes[1]) &&
           GetTickCount() - start < 5000)
        Sleep(50);

    List(L"calc.exe|PwProbe.exe");
    EXPECT_FALSE(IsPointAllowed(points[0].x, points[0].y));
    EXPECT_FALSE(IsPointAllowed(points[1].x, points[1].y));
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y)) << "another program's window";
    List(L"calc.exe");
    EXPECT_TRUE(IsPointAllowed(points[0].x, points[0].y)) << "a listed program not running";

    for (int i = 0; i < 2; ++i) {
        PostMessageW(probes[i], WM_CLOSE, 0, 0);
        if (WaitForSingleObject(processes[i].hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(processes[i].hProcess, 1);
        CloseHandle(processes[i].hProcess);
        CloseHandle(processes[i].hThread);
    }
}

class AddExclusionFile : public ExclusionPoints {
protected:
    void SetUp() override {
        ExclusionPoints::SetUp();
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        GetTempFileNameW(temp, L"pwx", 0, ini);
    }
    void TearDown() override {
        DeleteFileW(ini);
        ExclusionPoints::TearDown();
    }
    // The file as the program writes it: UTF-16 with a byte-order mark.
    void WriteIni(const std::wstring& text) {
        std::wstring content = L"\xFEFF" + text;
        HANDLE file = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size() * 2), &written, NULL);
        CloseHandle(file);
    }
    std::wstring ReadSection() {
        WCHAR text[EXCLUSION_CAPACITY];
        DWORD length = GetPrivateProfileSectionW(exclusionSection, text, EXCLUSION_CAPACITY, ini);
        return std::wstring(text, length);
    }
    WCHAR ini[MAX_PATH];
};

TEST_F(AddExclusionFile, KeepsEarlierEntriesAddsTheProgramOnceAndTakesEffect) {
    WriteIni(L"[排除列表]\r\ncalc.exe\r\npaint.exe\r\n[功能设置]\r\n鼠标手势=1\r\n");
    List(L"calc.exe|paint.exe");
    ASSERT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));

    AddExclusionTo(ini, window);
    EXPECT_EQ(ReadSection(), Section(L"calc.exe|paint.exe|" + OwnExeName()));
    EXPECT_EQ(GetPrivateProfileIntW(L"功能设置", L"鼠标手势", 7, ini), 1u) << "other sections kept";
    EXPECT_FALSE(IsPointAllowed(windowPoint.x, windowPoint.y)) << "the new list is in use";

    AddExclusionTo(ini, child);  // the same program again
    EXPECT_EQ(ReadSection(), Section(L"calc.exe|paint.exe|" + OwnExeName()));
}

TEST_F(AddExclusionFile, FileWithoutTheSectionGetsIt) {
    WriteIni(L"[功能设置]\r\n鼠标手势=1\r\n");
    AddExclusionTo(ini, child);
    EXPECT_EQ(ReadSection(), Section(OwnExeName()));
    EXPECT_FALSE(IsPointAllowed(childPoint.x, childPoint.y));
}

TEST_F(AddExclusionFile, WindowWithoutAProcessChangesNothing) {
    WriteIni(L"[排除列表]\r\ncalc.exe\r\n");
    List(L"calc.exe");
    HWND gone = CreateTestWindow(L"PwExclusionTest", L"gone");
    DestroyWindow(gone);
    AddExclusionTo(ini, gone);
    EXPECT_EQ(ReadSection(), Section(L"calc.exe"));
    EXPECT_TRUE(IsPointAllowed(windowPoint.x, windowPoint.y));
}

}  // namespace
