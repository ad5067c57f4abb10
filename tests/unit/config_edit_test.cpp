// Editing the configuration file: the editor's command line, when the edit
// counts as over, and the watch that applies a saved file while the edit
// runs, against real change notifications of the file's folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <process.h>

#include <algorithm>
#include <string>

#include "app/config_edit.h"
#include "app/config_edit_logic.h"
#include "app/main_window.h"
#include "config/settings.h"
#include "res/resource.h"
#include "tests/unit/main_window_fixture.h"
#include "tests/unit/test_windows.h"

namespace {

// FormatEditorCommand is expected to quote the whole path after notepad.exe. It must accept the
// longest path that fits and refuse anything longer rather than cut it short.
TEST(EditorCommand, NotepadAndTheQuotedPathOrNothingWhenItDoesNotFit) {
    WCHAR command[EDITOR_COMMAND_CAPACITY];
    ASSERT_TRUE(FormatEditorCommand(L"C:\\Program Files\\pw\\Pointerwright.ini", command));
    EXPECT_STREQ(command, L"notepad.exe \"C:\\Program Files\\pw\\Pointerwright.ini\"");

    // The drive part is 3 characters and the file part is 6, so with MAX_PATH 260 the path is 3 +
    // 250 + 6 = 259 characters, one below MAX_PATH.
    std::wstring longest = L"C:\\" + std::wstring(MAX_PATH - 1 - 9, L'a') + L"\\x.ini";
    ASSERT_EQ(longest.size(), static_cast<size_t>(MAX_PATH - 1));
    ASSERT_TRUE(FormatEditorCommand(longest.c_str(), command));
    EXPECT_EQ(std::wstring(command), L"notepad.exe \"" + longest + L"\"");
    std::wstring tooLong = longest + L"i";
    EXPECT_FALSE(FormatEditorCommand(tooLong.c_str(), command)) << "a cut path names another file";
}

TEST(EditorCommand, NotepadOfTheSystemFolder) {
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(FormatEditorPath(L"C:\\WINDOWS\\system32", path));
    EXPECT_STREQ(path, L"C:\\WINDOWS\\system32\\notepad.exe");
    ASSERT_TRUE(FormatEditorPath(L"C:\\", path));
    EXPECT_STREQ(path, L"C:\\notepad.exe");
    // An empty system folder must be refused, not turned into a bare file name.
    EXPECT_FALSE(FormatEditorPath(L"", path));
    std::wstring deep = L"C:\\" + std::wstring(MAX_PATH - 10, L'a');  // 12 more do not fit
    // Here the folder is 3 + 250 = 253 characters. With the 12 added characters that makes 265,
    // which is past the 259 the buffer holds before its terminator.
    EXPECT_FALSE(FormatEditorPath(deep.c_str(), path));
}

TEST(EditWatch, EditorGoneWithinTwoSecondsHandedTheFileOn) {
    // The bound is inclusive: 2000 counts as a hand-off, 2001 does not.
    EXPECT_TRUE(EditorHandedOff(0));
    EXPECT_TRUE(EditorHandedOff(2000));
    EXPECT_FALSE(EditorHandedOff(2001));
    EXPECT_FALSE(EditorHandedOff(600000));
}

TEST(EditWatch, TimeLeftCountsAcrossTheWrapOfTheTickCount) {
    // Elapsed time is taken by unsigned subtraction. In the wrap case, 0xFFFFFF00 to 0x100 is
    // 0x200 = 512 ms, which leaves 1800000 - 512. With a limit of only 0x100, the time left clamps
    // to 0 instead of wrapping. An INFINITE limit stays INFINITE whatever the ticks are.
    const struct {
        DWORD start, now, limit, left;
    } cases[] = {
        {1000, 1000, 1800000, 1800000},
        {1000, 1801000, 1800000, 0},
        {1000, 1800999, 1800000, 1},
        {0xFFFFFF00, 0x00000100, 1800000, 1800000 - 0x200},
        {0xFFFFFF00, 0x00000100, 0x100, 0},
        {5, 7, INFINITE, INFINITE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WatchTimeLeft(c.start, c.now, c.limit), c.left) << c.start << " " << c.now;
}

// The fingerprint is chained, so feeding it in two pieces must equal feeding it whole. sizeof
// includes the trailing NUL, so the last check drops only that one byte and must still give a
// different value.
TEST(EditWatch, FingerprintTellsContentNotChunks) {
    const BYTE a[] = "[x]\r\nk=1\r\n";
    const BYTE b[] = "[x]\r\nk=2\r\n";
    DWORD whole = ContinueFingerprint(FINGERPRINT_START, a, sizeof a);
    DWORD pieces = ContinueFingerprint(ContinueFingerprint(FINGERPRINT_START, a, 4), a + 4, sizeof a - 4);
    EXPECT_EQ(whole, pieces);
    EXPECT_NE(whole, ContinueFingerprint(FINGERPRINT_START, b, sizeof b));
    EXPECT_NE(whole, ContinueFingerprint(FINGERPRINT_START, a, sizeof a - 1));
}

// A watch on the real INI file, run on a thread of its own as the
// configuration-edit thread runs it; an event stands in for the editor's
// process handle.
struct WatchRun {
    ConfigWatch watch;
    // An event that stands for the editor. StopWatch sets it; WatchWithALimit clears it to NULL
    // for a watch of the folder alone.
    HANDLE editor;
    // The bound in ms passed to WatchConfigFile. It is INFINITE unless a test sets it.
    DWORD limit;
};

unsigned __stdcall WatchThread(void* argument) {
    WatchRun& run = *static_cast<WatchRun*>(argument);
    // Blocks until the editor handle is signaled or the limit runs out.
    WatchConfigFile(run.watch, run.editor, run.limit);
    return 0;
}

class ConfigWatchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ApplySettings(window);  // writes the file with the defaults
        // Stops this timer so its messages do not mix into the pumped queues.
        KillTimer(window, VOLUME_WATCH_TIMER);
        // Baseline bytes for WithValue and for the test that writes the same bytes again.
        original = ReadFileBytes();
        ASSERT_FALSE(original.empty());
        // Manual-reset and unsignaled, so once StopWatch sets it, it stays set for every wait the
        // watch makes.
        run.editor = CreateEventW(NULL, TRUE, FALSE, NULL);
        run.limit = INFINITE;
    }
    void TearDown() override {
        StopWatch();
        CloseHandle(run.editor);
        DeleteFileW(otherPath.c_str());
        MainWindowFixture::TearDown();
    }
    void StartWatch() {
        // The change handle must be valid before the thread starts waiting on it.
        BeginConfigWatch(run.watch, iniPath, window);
        ASSERT_NE(run.watch.change, INVALID_HANDLE_VALUE);
        thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, WatchThread, &run, 0, NULL));
        ASSERT_NE(thread, (HANDLE)NULL);
    }
    // Ends the editor; TRUE when the watch ended within `ms`.
    BOOL StopWatch(DWORD ms = 3000) {
        // Nothing to stop when no watch thread was started.
        if (thread == NULL) return TRUE;
        SetEvent(run.editor);
        BOOL ended = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
        if (ended) {
            CloseHandle(thread);
            thread = NULL;
            // The watch is ended only once its thread has exited. If the wait times out, the
            // thread and the watch are left as they are.
            EndConfigWatch(run.watch);
        }
        return ended;
    }
    std::string ReadFileBytes() {
        std::string bytes;
        // FILE_SHARE_WRITE lets this open succeed while another handle has the file open for
        // writing.
        HANDLE file = CreateFileW(iniPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, 0, NULL);
        if (file == INVALID_HANDLE_VALUE) return bytes;
        char buffer[4096];
        DWORD read;
        while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0) bytes.append(buffer, read);
        CloseHandle(file);
        return bytes;
    }
    // Writes `bytes` as an editor saves: truncate, then the content in
    // `pieces` parts with `pauseMs` between them.
    void WriteAsEditor(const std::string& bytes, int pieces = 1, DWORD pauseMs = 0) {
        // CREATE_ALWAYS empties the file first, as an editor's save does. FILE_SHARE_READ lets the
        // watch read the file between pieces.
        HANDLE file = CreateFileW(iniPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Ceiling division: 10 bytes in 4 pieces gives a step of 3, so the writes are 3, 3, 3 and
        // 1 bytes.
        size_t step = (bytes.size() + pieces - 1) / pieces;
        for (size_t at = 0; at < bytes.size(); at += step) {
            if (at > 0) Sleep(pauseMs);
            DWORD written;
            WriteFile(file, bytes.data() + at, static_cast<DWORD>(std::min(step, bytes.size() - at)), &written,
                      NULL);
            // Each piece reaches the file before the pause that follows it.
            FlushFileBuffers(file);
        }
        CloseHandle(file);
    }
    // The file as SaveSettings writes it, with one switch's value replaced,
    // so the reload that follows writes nothing new.
    std::string WithValue(const std::wstring& line, const std::wstring& replacement) {
        // The bytes are taken as UTF-16, two per character, and turned back the same way. Only the
        // one replaced line differs from the saved defaults.
        std::wstring text(reinterpret_cast<const WCHAR*>(original.data()), original.size() / 2);
        size_t at = text.find(line);
        EXPECT_NE(at, std::wstring::npos);
        text.replace(at, line.size(), replacement);
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    }
    // Pumps until `done` or `ms`; counts the reloads that reached the window.
    template <typename Done>
    int PumpReloads(DWORD ms, Done done) {
        int reloads = 0;
        DWORD start = GetTickCount();
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
        while (GetTickCount() - start < ms && !done()) {
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                // Reloads are counted as they leave the queue, then dispatched so the window
                // applies them.
                if (msg.message == WM_APPLYSETTINGS) ++reloads;
                DispatchMessageW(&msg);
            }
            Sleep(5);
        }
        return reloads;
    }
    int PumpReloads(DWORD ms) {
        return PumpReloads(ms, [] { return false; });
    }

    std::wstring otherPath;
    std::string original;
    WatchRun run = {};
    HANDLE thread = NULL;
};

TEST_F(ConfigWatchTest, SaveIsAppliedWhileTheEditorStillRuns) {
    StartWatch();
    // Defaults have this switch on.
    ASSERT_EQ(settings.mouseGesture, 1);
    WriteAsEditor(WithValue(L"鼠标手势=1", L"鼠标手势=0"));
    int reloads = PumpReloads(5000, [] { return settings.mouseGesture == 0; });
    EXPECT_EQ(settings.mouseGesture, 0);
    // A single save must lead to exactly one reload.
    EXPECT_EQ(reloads, 1);
    // Signaling the editor must end the watch within the default 3 seconds.
    EXPECT_TRUE(StopWatch()) << "the watch outlived the editor";
}

TEST_F(ConfigWatchTest, FileWrittenInPiecesIsReadOnceAfterTheLastPiece) {
    StartWatch();
    // Pauses shorter than the settling time: one reload, of the whole file.
    WriteAsEditor(WithValue(L"滚轮穿透=1", L"滚轮穿透=0"), 4, EDIT_SETTLE_MS / 3);
    int reloads = PumpReloads(EDIT_SETTLE_MS * 6);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(settings.wheelPassthrough, 0);
    // The other switches keep their defaults only if the whole file was read.
    EXPECT_EQ(settings.mouseGesture, 1) << "a half-written file was read";
    EXPECT_EQ(settings.showIcon, 1) << "a half-written file was read";
}

TEST_F(ConfigWatchTest, OtherFilesAndTheSameBytesAgainChangeNothing) {
    StartWatch();
    // A sibling file in the watched folder raises folder notifications that must not cause a
    // reload.
    otherPath = std::wstring(iniPath) + L".other";
    HANDLE other = CreateFileW(otherPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(other, "x", 1, &written, NULL);
    CloseHandle(other);
    // Rewriting the same bytes must not reload either.
    WriteAsEditor(original);
    EXPECT_EQ(PumpReloads(EDIT_SETTLE_MS * 5), 0);
}

TEST_F(ConfigWatchTest, WatchWithALimitEndsByItself) {
    // After a hand-off there is no editor to wait for: the folder alone.
    HANDLE editor = run.editor;
    // With no editor handle, the watch runs on the folder alone until its 400 ms limit.
    run.editor = NULL;
    run.limit = 400;
    DWORD start = GetTickCount();
    StartWatch();
    WriteAsEditor(WithValue(L"音量控制=1", L"音量控制=0"));
    // Pumps until the watch thread exits.
    int reloads = PumpReloads(3000, [&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    DWORD took = GetTickCount() - start;
    // A reload posted just before the thread ended may still be queued.
    reloads += PumpReloads(200);  // posted just before the end
    // Puts the event back so TearDown can set it and close it.
    run.editor = editor;
    EXPECT_EQ(WaitForSingleObject(thread, 0), (DWORD)WAIT_OBJECT_0) << "still watching";
    // The watch must last at least its limit, and it must not run far past it.
    EXPECT_GE(took, 400u);
    EXPECT_LT(took, 2000u);
    EXPECT_EQ(reloads, 1) << "a save during the watch";
    EXPECT_EQ(settings.volumeControl, 0);
}

}  // namespace
