// pwprobe: a stand-in for "some other program" in the end-to-end tests.
//
//   pwprobe open LOGFILE TIMEOUT_MS NAME X Y W H RRGGBB [NAME X Y W H RRGGBB]...
//       Opens one visible top-level window per group, each titled NAME and
//       filled with the colour RRGGBB, and appends one line per mouse or
//       focus message they receive to LOGFILE ("NAME WM_LBUTTONDOWN ...").
//       Key messages log as "NAME WM_KEYDOWN vk=0x57 alt=0 up=0 t=..."
//       (also WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR and WM_SYSCHAR,
//       whose vk is the character).
//       Each window shows its NAME in black at its top left and writes
//       "NAME ready hwnd=0x... client=X,Y,W,H" (client area in screen
//       coordinates) once shown.  Runs until every window is
//       closed (exit 0) or TIMEOUT_MS passes (exit 3).  A NAME of the form
//       TITLE@CLASS opens a window of class CLASS titled TITLE (and logs as
//       TITLE), for windows a program must treat by their class.
//   pwprobe wheel GAP_MS DELTA [DELTA]...  one SendInput wheel event per
//                                DELTA (any value, not only 120), GAP_MS apart
//   pwprobe find CLASS TITLE     exit 0 and print "hwnd=0x... client=X,Y,W,H"
//                                if the window exists, else exit 1
//   pwprobe close CLASS TITLE    post WM_CLOSE to it; exit 0 if found
//   pwprobe focus CLASS TITLE    bring it to the foreground; exit 0 if found
//   pwprobe memory CLASS TITLE   print workingset=BYTES of its process
//   pwprobe style CLASS TITLE    print exstyle=0x... (WS_EX_TOPMOST is 0x8)
//   pwprobe state CLASS TITLE    print "iconic=0|1 zoomed=0|1 visible=0|1
//                                topmost=0|1 foreground=0|1"
//   pwprobe text CLASS TITLE     print the text of its first "Edit" child
//   pwprobe labels CLASS TITLE   print the text of each "Static" child that
//                                has one, a line each (a message box's text)
//   pwprobe move CLASS TITLE X Y W H   move and size it (without activating)
//   pwprobe show CLASS TITLE SW  ShowWindow with SW (9 restores, 1 shows normal)
//   pwprobe kill CLASS TITLE     end the window's process at once (exit code 1)
//   pwprobe windows CLASS        print "hwnd=0x... client=X,Y,W,H" for each
//                                visible top-level window of CLASS (none: exit 1)
//   pwprobe taskbar-created      broadcast the "TaskbarCreated" message
//   pwprobe stats CLASS TITLE    print workingset=BYTES gdi=N user=N windows=N
//                                handles=N reinstalls=N of its process
//                                (Pointerwright answers the last one, -1
//                                before its hook is installed; Wine reports 0
//                                for gdi and user, not for the kernel handles)
//   pwprobe count CLASS TITLE    print count=N, the number of top-level
//                                windows with that class and title
//   pwprobe volume               print "volume=N" (0..100, 0 when muted) as this
//                                process reads the default playback endpoint,
//                                or "volume=none hr=0x..." when it has none
//   pwprobe uilanguage           print "ui=0x.... locale=0x....": the user's UI
//                                language and locale as this process sees them
//   pwprobe metrics              print "screen=W,H maximised=W,H": the screen
//                                and the size of a maximised window
//   pwprobe defbutton CLASS TITLE  print defid=N, the identifier of the
//                                dialog's default button (IDNO is 7)
//   pwprobe modules CLASS TITLE  print "module=PATH" for each module loaded
//                                in the window's process
//   pwprobe balloons             print "balloon" and then the text of each
//                                shown tray balloon (a visible tooltip of
//                                any process), read from that process
//   pwprobe load NAME            LoadLibraryW(NAME) as a careless program
//                                would; print "loaded=PATH" (exit 0) or
//                                "loaded=none" (exit 1)
//   pwprobe hang CLASS TITLE MS  make an open probe window stop answering:
//                                its thread logs "hanging ms=MS", then reads
//                                no message for MS ms, then logs "answering"
//   pwprobe hooktime SUMMARY TIMEOUT_MS EVENTS
//       Installs a low-level mouse hook of its own.  Started after
//       Pointerwright, it is the newest hook, which the system calls first;
//       its CallNextHookEx runs the older ones, so the time that call takes
//       is how long each mouse event waits in them, as any other program's
//       hook would feel it.  Every 100 ms when events came, and once more at
//       the end, it rewrites SUMMARY (replaced whole, never seen half
//       written): "hooktime events=N state=running" ("ended" the last time),
//       then one line per kind of event (move, left-down, left-up,
//       right-down, right-up, wheel, other):
//       "KIND count=N min=US median=US max=US", in microseconds (0 when
//       none came), and appends "KIND TIME US" for each event to EVENTS
//       (TIME: the event's own time stamp, GetTickCount's clock).  Runs
//       until its hidden window of class PwProbeHookTimer, titled
//       "hooktime", gets WM_CLOSE (exit 0) or TIMEOUT_MS passes (exit 3;
//       0: no limit).
//
// A CLASS or TITLE of "-" matches any.  Output goes to the standard output
// handle, which Wine connects to the calling shell even for a GUI program.
#include <windows.h>
#include <objbase.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <algorithm>

namespace {

const WCHAR probeClass[] = L"PwProbeWindow";

HANDLE logFile = INVALID_HANDLE_VALUE;
// Moves are logged only when PW_PROBE_MOVES is set: most tests count button
// messages and need no flood of moves in their logs.
BOOL logMoves = FALSE;
int openWindows = 0;

// Window data kept in GWLP_USERDATA.
struct ProbeWindow {
    WCHAR name[64];
    HBRUSH brush;  // the fill colour
};

void WriteText(HANDLE file, const WCHAR* text) {
    if (file == INVALID_HANDLE_VALUE || file == NULL) return;
    char utf8[16384];  // a help text in Chinese takes some 900 bytes
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    if (length <= 1) return;
    DWORD written;
    WriteFile(file, utf8, static_cast<DWORD>(length - 1), &written, NULL);
}

void Print(const WCHAR* text) { WriteText(GetStdHandle(STD_OUTPUT_HANDLE), text); }

// One line per call; the file is opened for appending without buffering, so
// a reader sees every line as soon as it is written.
void LogLine(const ProbeWindow* window, const WCHAR* text) {
    WCHAR line[512];
    swprintf(line, 512, L"%ls %ls\n", window->name, text);
    WriteText(logFile, line);
}

void LogButton(const ProbeWindow* window, const WCHAR* message, WPARAM wParam, LPARAM lParam) {
    WCHAR text[160];
    swprintf(text, 160, L"%ls keys=0x%04X x=%d y=%d t=%lu", message,
             static_cast<unsigned>(LOWORD(wParam)), static_cast<int>(static_cast<SHORT>(LOWORD(lParam))),
             static_cast<int>(static_cast<SHORT>(HIWORD(lParam))),
             static_cast<unsigned long>(GetMessageTime()));
    LogLine(window, text);
}

// WM_MOUSEWHEEL, or WM_MOUSEHWHEEL (the tilt wheel) as `message`.
void LogWheel(const ProbeWindow* window, const WCHAR* message, WPARAM wParam, LPARAM lParam) {
    WCHAR text[160];
    swprintf(text, 160, L"%ls delta=%d keys=0x%04X x=%d y=%d t=%lu", message,
             static_cast<int>(static_cast<SHORT>(HIWORD(wParam))),
             static_cast<unsigned>(LOWORD(wParam)), static_cast<int>(static_cast<SHORT>(LOWORD(lParam))),
             static_cast<int>(static_cast<SHORT>(HIWORD(lParam))),
             static_cast<unsigned long>(GetMessageTime()));
    LogLine(window, text);
}

// WM_APPCOMMAND: the command, whether wParam names this window, and the
// device and key bits.  Answered as handled, so nothing goes further.
void LogAppCommand(HWND hwnd, const ProbeWindow* window, WPARAM wParam, LPARAM lParam) {
    WCHAR text[160];
    swprintf(text, 160, L"WM_APPCOMMAND cmd=%u self=%d device=0x%04X keys=0x%04X",
             static_cast<unsigned>(GET_APPCOMMAND_LPARAM(lParam)),
             reinterpret_cast<HWND>(wParam) == hwnd ? 1 : 0,
             static_cast<unsigned>(GET_DEVICE_LPARAM(lParam)),
             static_cast<unsigned>(GET_KEYSTATE_LPARAM(lParam)));
    LogLine(window, text);
}

// A key message: the virtual key (or the character of WM_CHAR) and
// whether Alt was down as the system saw it (bit 29 of lParam).
void LogKey(const ProbeWindow* window, const WCHAR* message, WPARAM wParam, LPARAM lParam) {
    WCHAR text[160];
    swprintf(text, 160, L"%ls vk=0x%02X alt=%d up=%d t=%lu", message,
             static_cast<unsigned>(wParam), (lParam >> 29) & 1 ? 1 : 0,
             (lParam >> 31) & 1 ? 1 : 0, static_cast<unsigned long>(GetMessageTime()));
    LogLine(window, text);
}

// "hwnd=0x... client=X,Y,W,H": the window and its client area in screen
// coordinates.
void DescribeWindow(HWND hwnd, WCHAR (&text)[128]) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    swprintf(text, 128, L"hwnd=0x%llX client=%ld,%ld,%ld,%ld",
             static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(hwnd)), origin.x,
             origin.y, client.right, client.bottom);
}

void LogReady(HWND hwnd, const ProbeWindow* window) {
    WCHAR description[128];
    DescribeWindow(hwnd, description);
    WCHAR text[160];
    swprintf(text, 160, L"ready %ls", description);
    LogLine(window, text);
}

void Paint(HWND hwnd, const ProbeWindow* window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, window->brush);
    // The window's name in the dialog font, so that tests can see whether
    // Chinese text renders as glyphs or as boxes.
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 4, 4, window->name, lstrlenW(window->name));
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// A private message that makes a probe window's thread stop reading
// messages for a while, as a program busy in a long computation does:
// messages sent to it meanwhile wait, and sends with a time limit run out.
const UINT WM_PROBE_HANG = WM_APP + 1;

void Hang(const ProbeWindow* window, WPARAM milliseconds) {
    WCHAR text[64];
    swprintf(text, 64, L"hanging ms=%lu", static_cast<unsigned long>(milliseconds));
    LogLine(window, text);
    Sleep(static_cast<DWORD>(milliseconds));
    LogLine(window, L"answering");
}

void OnDestroy(ProbeWindow* window) {
    LogLine(window, L"closed");
    DeleteObject(window->brush);
    delete window;
    if (--openWindows == 0) PostQuitMessage(0);
}

LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    ProbeWindow* window = reinterpret_cast<ProbeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == NULL) return DefWindowProcW(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_MOUSEMOVE:
        if (logMoves) LogButton(window, L"WM_MOUSEMOVE", wParam, lParam);
        break;
    case WM_LBUTTONDOWN: LogButton(window, L"WM_LBUTTONDOWN", wParam, lParam); return 0;
    case WM_LBUTTONUP: LogButton(window, L"WM_LBUTTONUP", wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: LogButton(window, L"WM_LBUTTONDBLCLK", wParam, lParam); return 0;
    case WM_RBUTTONDOWN: LogButton(window, L"WM_RBUTTONDOWN", wParam, lParam); return 0;
    case WM_RBUTTONUP: LogButton(window, L"WM_RBUTTONUP", wParam, lParam); return 0;
    case WM_MBUTTONDOWN: LogButton(window, L"WM_MBUTTONDOWN", wParam, lParam); return 0;
    case WM_MBUTTONUP: LogButton(window, L"WM_MBUTTONUP", wParam, lParam); return 0;
    case WM_MOUSEWHEEL: LogWheel(window, L"WM_MOUSEWHEEL", wParam, lParam); return 0;
    case 0x020E: LogWheel(window, L"WM_MOUSEHWHEEL", wParam, lParam); return 0;
    case WM_APPCOMMAND: LogAppCommand(hwnd, window, wParam, lParam); return TRUE;
    // Logged, then handled as any window would: a system key may still
    // open the window menu, which a test wants to see.
    case WM_KEYDOWN: LogKey(window, L"WM_KEYDOWN", wParam, lParam); break;
    case WM_KEYUP: LogKey(window, L"WM_KEYUP", wParam, lParam); break;
    case WM_SYSKEYDOWN: LogKey(window, L"WM_SYSKEYDOWN", wParam, lParam); break;
    case WM_SYSKEYUP: LogKey(window, L"WM_SYSKEYUP", wParam, lParam); break;
    case WM_CHAR: LogKey(window, L"WM_CHAR", wParam, lParam); break;
    case WM_SYSCHAR: LogKey(window, L"WM_SYSCHAR", wParam, lParam); break;
    case WM_SETFOCUS: LogLine(window, L"WM_SETFOCUS"); return 0;
    case WM_KILLFOCUS: LogLine(window, L"WM_KILLFOCUS"); return 0;
    case WM_PAINT: Paint(hwnd, window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: OnDestroy(window); SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); return 0;
    case WM_PROBE_HANG: Hang(window, wParam); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterProbeClass(HINSTANCE instance, const WCHAR* className = probeClass) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;  // no CS_DBLCLKS: a double click is two presses
    wc.lpfnWndProc = ProbeWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);  // fails harmlessly once registered
}

// NAME X Y W H RRGGBB: the window's outer rectangle and its fill colour.
HWND OpenProbeWindow(HINSTANCE instance, wchar_t** group) {
    ProbeWindow* window = new ProbeWindow();
    lstrcpynW(window->name, group[0], ARRAYSIZE(window->name));
    const WCHAR* className = probeClass;
    WCHAR* at = wcschr(window->name, L'@');
    if (at != NULL) {
        *at = L'\0';
        className = group[0] + (at - window->name) + 1;
        RegisterProbeClass(instance, className);
    }
    unsigned long rgb = wcstoul(group[5], NULL, 16);
    window->brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    // PW_PROBE_POPUP: no caption and no frame, as a game's full-screen window.
    DWORD style = GetEnvironmentVariableW(L"PW_PROBE_POPUP", NULL, 0) > 0 ? WS_POPUP
                                                                          : WS_OVERLAPPEDWINDOW;
    HWND hwnd = CreateWindowExW(0, className, window->name, style,
                                _wtoi(group[1]), _wtoi(group[2]), _wtoi(group[3]),
                                _wtoi(group[4]), NULL, NULL, instance, window);
    if (hwnd == NULL) {
        DeleteObject(window->brush);
        delete window;
        return NULL;
    }
    ++openWindows;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    LogReady(hwnd, window);
    return hwnd;
}

int RunOpen(HINSTANCE instance, int argc, wchar_t** argv) {
    if (argc < 10 || (argc - 4) % 6 != 0) return 2;
    logMoves = GetEnvironmentVariableW(L"PW_PROBE_MOVES", NULL, 0) > 0;
    logFile = CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (logFile == INVALID_HANDLE_VALUE) return 2;
    RegisterProbeClass(instance);
    for (int i = 4; i < argc; i += 6) {
        if (OpenProbeWindow(instance, argv + i) == NULL) return 2;
    }
    // A thread timer (no window): its WM_TIMER ends the loop.
    UINT timeout = static_cast<UINT>(_wtoi(argv[3]));
    if (timeout > 0) SetTimer(NULL, 0, timeout, NULL);

    int exitCode = 0;
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == NULL) {
            exitCode = 3;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    CloseHandle(logFile);
    return exitCode;
}

// Wheel events as a high-resolution wheel or a touchpad sends them: deltas
// of any size, a few milliseconds apart.  They reach low-level hooks and
// the window under the cursor as sent.
int RunWheel(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    DWORD gap = static_cast<DWORD>(_wtoi(argv[2]));
    for (int i = 3; i < argc; ++i) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        input.mi.mouseData = static_cast<DWORD>(_wtoi(argv[i]));
        if (SendInput(1, &input, sizeof input) != 1) return 2;
        if (i + 1 < argc) Sleep(gap);
    }
    return 0;
}

// --- hooktime: how long mouse events wait in the hooks installed before ours

enum HookEventKind {
    KIND_MOVE,
    KIND_LEFT_DOWN,
    KIND_LEFT_UP,
    KIND_RIGHT_DOWN,
    KIND_RIGHT_UP,
    KIND_WHEEL,
    KIND_OTHER,
    KIND_COUNT
};

const char* const hookEventKindNames[KIND_COUNT] = {
    "move", "left-down", "left-up", "right-down", "right-up", "wheel", "other"};

// One timed event.  The hook only stores into these records; every sum,
// sort and write happens at the flush, between events.
struct TimedEvent {
    DWORD kind;
    DWORD time;    // MSLLHOOKSTRUCT::time, the event's own time stamp
    DWORD micros;  // time spent in CallNextHookEx
};

struct KindFigures {
    DWORD count;
    DWORD minMicros;
    DWORD maxMicros;
};

// A run of 200,000 events (over half an hour of moves 10 ms apart) fits;
// later events still count in the figures but not in the median.
const int MAX_TIMED_EVENTS = 200000;

// All of the hook timer's records belong to the probe's main thread: the
// system calls a low-level hook on the thread that installed it, inside its
// message loop, which is also where the flush runs.
TimedEvent timedEvents[MAX_TIMED_EVENTS];
int timedEventCount = 0;
int flushedEventCount = 0;  // events already appended to the events file
KindFigures kindFigures[KIND_COUNT];
DWORD medianScratch[MAX_TIMED_EVENTS];
LARGE_INTEGER counterFrequency;

const WCHAR hookTimerClass[] = L"PwProbeHookTimer";
const UINT_PTR FLUSH_TIMER = 1;
const UINT_PTR TIMEOUT_TIMER = 2;
const UINT FLUSH_PERIOD_MS = 100;

struct HookTimerFiles {
    const WCHAR* summaryPath;
    WCHAR summaryTemporary[MAX_PATH + 8];
    HANDLE events;
};
HookTimerFiles hookTimerFiles;
int hookTimerExitCode = 0;

DWORD HookEventKindOf(WPARAM message) {
    switch (message) {
    case WM_MOUSEMOVE: return KIND_MOVE;
    case WM_LBUTTONDOWN: return KIND_LEFT_DOWN;
    case WM_LBUTTONUP: return KIND_LEFT_UP;
    case WM_RBUTTONDOWN: return KIND_RIGHT_DOWN;
    case WM_RBUTTONUP: return KIND_RIGHT_UP;
    case WM_MOUSEWHEEL: return KIND_WHEEL;
    }
    return KIND_OTHER;
}

void RecordHookTime(WPARAM message, DWORD time, LONGLONG ticks) {
    DWORD kind = HookEventKindOf(message);
    DWORD micros = static_cast<DWORD>(ticks * 1000000 / counterFrequency.QuadPart);
    KindFigures& figures = kindFigures[kind];
    if (figures.count == 0 || micros < figures.minMicros) figures.minMicros = micros;
    if (micros > figures.maxMicros) figures.maxMicros = micros;
    ++figures.count;
    if (timedEventCount < MAX_TIMED_EVENTS) {
        TimedEvent& event = timedEvents[timedEventCount++];
        event.kind = kind;
        event.time = time;
        event.micros = micros;
    }
}

// The hook's own work around the call is two counter reads and a few
// stores, so the figure is the time spent in the hooks after this one.
LRESULT CALLBACK TimingHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION) return CallNextHookEx(NULL, code, wParam, lParam);
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    LRESULT result = CallNextHookEx(NULL, code, wParam, lParam);
    QueryPerformanceCounter(&after);
    const MSLLHOOKSTRUCT* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    RecordHookTime(wParam, event->time, after.QuadPart - before.QuadPart);
    return result;
}

void WriteBytes(HANDLE file, const char* bytes, int length) {
    DWORD written;
    if (length > 0) WriteFile(file, bytes, static_cast<DWORD>(length), &written, NULL);
}

// The lower median of the recorded events of one kind.
DWORD MedianMicros(DWORD kind) {
    int count = 0;
    for (int i = 0; i < timedEventCount; ++i)
        if (timedEvents[i].kind == kind) medianScratch[count++] = timedEvents[i].micros;
    if (count == 0) return 0;
    std::nth_element(medianScratch, medianScratch + (count - 1) / 2, medianScratch + count);
    return medianScratch[(count - 1) / 2];
}

// Written aside and moved over the old one, so that a reader never finds
// the summary half written.
void WriteHookSummary(BOOL ended) {
    char text[1024];
    int length = snprintf(text, sizeof text, "hooktime events=%d state=%s\n", timedEventCount,
                          ended ? "ended" : "running");
    for (DWORD kind = 0; kind < KIND_COUNT; ++kind) {
        const KindFigures& figures = kindFigures[kind];
        length += snprintf(text + length, sizeof text - length,
                           "%s count=%lu min=%lu median=%lu max=%lu\n", hookEventKindNames[kind],
                           static_cast<unsigned long>(figures.count),
                           static_cast<unsigned long>(figures.minMicros),
                           static_cast<unsigned long>(MedianMicros(kind)),
                           static_cast<unsigned long>(figures.maxMicros));
    }
    HANDLE file = CreateFileW(hookTimerFiles.summaryTemporary, GENERIC_WRITE, 0, NULL,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    WriteBytes(file, text, length);
    CloseHandle(file);
    MoveFileExW(hookTimerFiles.summaryTemporary, hookTimerFiles.summaryPath,
                MOVEFILE_REPLACE_EXISTING);
}

// Whole lines only, so that a reader of the growing file can drop a last
// line without its newline as not yet written.
void AppendHookEvents() {
    char buffer[8192];
    int length = 0;
    for (; flushedEventCount < timedEventCount; ++flushedEventCount) {
        const TimedEvent& event = timedEvents[flushedEventCount];
        if (length > static_cast<int>(sizeof buffer) - 64) {
            WriteBytes(hookTimerFiles.events, buffer, length);
            length = 0;
        }
        length += snprintf(buffer + length, sizeof buffer - length, "%s %lu %lu\n",
                           hookEventKindNames[event.kind], static_cast<unsigned long>(event.time),
                           static_cast<unsigned long>(event.micros));
    }
    WriteBytes(hookTimerFiles.events, buffer, length);
}

void FlushHookTimes(BOOL ended) {
    if (!ended && flushedEventCount == timedEventCount) return;
    AppendHookEvents();
    WriteHookSummary(ended);
}

LRESULT CALLBACK HookTimerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == FLUSH_TIMER) FlushHookTimes(FALSE);
        if (wParam == TIMEOUT_TIMER) {
            hookTimerExitCode = 3;
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunHookTime(HINSTANCE instance, int argc, wchar_t** argv) {
    if (argc < 5 || lstrlenW(argv[2]) >= MAX_PATH) return 2;
    QueryPerformanceFrequency(&counterFrequency);
    hookTimerFiles.summaryPath = argv[2];
    swprintf(hookTimerFiles.summaryTemporary, ARRAYSIZE(hookTimerFiles.summaryTemporary),
             L"%ls.tmp", argv[2]);
    hookTimerFiles.events = CreateFileW(argv[4], FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, NULL);
    if (hookTimerFiles.events == INVALID_HANDLE_VALUE) return 2;

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HookTimerWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = hookTimerClass;
    RegisterClassExW(&wc);
    // Never shown: it only gives the test something to close.
    HWND window = CreateWindowExW(0, hookTimerClass, L"hooktime", WS_POPUP, 0, 0, 0, 0, NULL, NULL,
                                  instance, NULL);
    if (window == NULL) return 2;
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, TimingHookProc, instance, 0);
    if (hook == NULL) return 2;
    WriteHookSummary(FALSE);  // tells the test the hook is in
    SetTimer(window, FLUSH_TIMER, FLUSH_PERIOD_MS, NULL);
    UINT timeout = static_cast<UINT>(_wtoi(argv[3]));
    if (timeout > 0) SetTimer(window, TIMEOUT_TIMER, timeout, NULL);

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(hook);
    FlushHookTimes(TRUE);
    CloseHandle(hookTimerFiles.events);
    return hookTimerExitCode;
}

const WCHAR* AnyIfDash(const WCHAR* text) { return lstrcmpW(text, L"-") == 0 ? NULL : text; }

HWND FindTarget(int argc, wchar_t** argv) {
    if (argc < 4) return NULL;
    HWND hwnd = FindWindowW(AnyIfDash(argv[2]), AnyIfDash(argv[3]));
    if (hwnd != NULL) {
        WCHAR text[128];
        DescribeWindow(hwnd, text);
        Print(text);
        Print(L"\n");
    }
    return hwnd;
}

int RunClose(HWND target) { return PostMessageW(target, WM_CLOSE, 0, 0) ? 0 : 2; }

int RunHang(HWND target, int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    return PostMessageW(target, WM_PROBE_HANG, static_cast<WPARAM>(_wtoi(argv[4])), 0) ? 0 : 2;
}

int RunFocus(HWND target) { return SetForegroundWindow(target) ? 0 : 2; }

int RunMemory(HWND target) {
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == NULL) return 2;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    BOOL ok = GetProcessMemoryInfo(process, &counters, sizeof counters);
    CloseHandle(process);
    if (!ok) return 2;
    WCHAR text[64];
    swprintf(text, 64, L"workingset=%llu\n", static_cast<unsigned long long>(counters.WorkingSetSize));
    Print(text);
    return 0;
}

int RunStyle(HWND target) {
    WCHAR text[64];
    swprintf(text, 64, L"exstyle=0x%08lX\n",
             static_cast<unsigned long>(GetWindowLongW(target, GWL_EXSTYLE)));
    Print(text);
    return 0;
}

int RunState(HWND target) {
    WCHAR text[128];
    swprintf(text, 128, L"iconic=%d zoomed=%d visible=%d topmost=%d foreground=%d\n",
             IsIconic(target) ? 1 : 0, IsZoomed(target) ? 1 : 0, IsWindowVisible(target) ? 1 : 0,
             (GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0,
             GetForegroundWindow() == target ? 1 : 0);
    Print(text);
    return 0;
}

// The edit control belongs to another program, which may be busy: ask with
// a time limit rather than hang the test.
int RunText(HWND target) {
    HWND edit = FindWindowExW(target, NULL, L"Edit", NULL);
    if (edit == NULL) return 2;
    static WCHAR text[65536];
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(edit, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return 2;
    text[copied < ARRAYSIZE(text) ? copied : ARRAYSIZE(text) - 1] = L'\0';
    Print(text);
    return 0;
}

// One line per child control of a dialog: its identifier, class, screen
// rectangle and text, then one "item=" line per entry of a list box.
BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    WCHAR className[64] = L"", text[512] = L"", line[768];
    GetClassNameW(control, className, ARRAYSIZE(className));
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        copied = 0;
    text[copied < ARRAYSIZE(text) ? copied : ARRAYSIZE(text) - 1] = L'\0';
    RECT r;
    GetWindowRect(control, &r);
    DWORD_PTR itemHeight = 0;
    if (lstrcmpiW(className, L"ListBox") == 0)
        SendMessageTimeoutW(control, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &itemHeight);
    else if (lstrcmpiW(className, L"ComboBox") == 0)
        SendMessageTimeoutW(control, CB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 5000, &itemHeight);
    swprintf(line, ARRAYSIZE(line),
             L"control id=%d class=%ls rect=%ld,%ld,%ld,%ld enabled=%d itemheight=%d text=%ls\n",
             GetDlgCtrlID(control), className, r.left, r.top, r.right - r.left, r.bottom - r.top,
             IsWindowEnabled(control) ? 1 : 0, static_cast<int>(itemHeight), text);
    Print(line);
    if (lstrcmpiW(className, L"ListBox") != 0) return TRUE;
    DWORD_PTR count = 0;
    SendMessageTimeoutW(control, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    for (DWORD_PTR i = 0; i < count && i < 100; ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(control, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
        if (length >= ARRAYSIZE(text)) continue;
        text[0] = L'\0';
        SendMessageTimeoutW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 5000, &copied);
        swprintf(line, ARRAYSIZE(line), L"item=%ls\n", text);
        Print(line);
    }
    return TRUE;
}

BOOL CALLBACK PrintLabel(HWND child, LPARAM) {
    WCHAR className[32] = L"", text[4096] = L"";
    GetClassNameW(child, className, ARRAYSIZE(className));
    if (lstrcmpiW(className, L"Static") == 0 && GetWindowTextW(child, text, ARRAYSIZE(text)) > 0) {
        Print(text);
        Print(L"\n");
    }
    return TRUE;
}

int RunControls(HWND target) {
    EnumChildWindows(target, PrintControl, 0);
    return 0;
}

int RunLabels(HWND target) {
    EnumChildWindows(target, PrintLabel, 0);
    return 0;
}

int RunUiLanguage() {
    WCHAR text[64];
    swprintf(text, 64, L"ui=0x%04X locale=0x%04X\n", GetUserDefaultUILanguage(),
             LANGIDFROMLCID(GetUserDefaultLCID()));
    Print(text);
    return 0;
}

int RunMove(HWND target, int argc, wchar_t** argv) {
    if (argc < 8) return 2;
    return SetWindowPos(target, NULL, _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                        _wtoi(argv[7]), SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 2;
}

int RunShow(HWND target, int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    ShowWindow(target, _wtoi(argv[4]));
    return 0;
}

int RunKill(HWND target) {
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (process == NULL) return 2;
    BOOL ended = TerminateProcess(process, 1);
    CloseHandle(process);
    return ended ? 0 : 2;
}

// A tooltip's text lives in its own process: the probe lends it a block of
// that process's memory for the tool record and the text, and reads both
// back from there.
BOOL CALLBACK PrintBalloon(HWND window, LPARAM) {
    WCHAR className[64] = L"";
    GetClassNameW(window, className, ARRAYSIZE(className));
    if (lstrcmpiW(className, L"tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 processId);
    if (process == NULL) return TRUE;
    enum { TEXT_OFFSET = 1024, TEXT_CAPACITY = 2048 };
    BYTE* remote = static_cast<BYTE*>(VirtualAllocEx(process, NULL, TEXT_OFFSET + 2 * TEXT_CAPACITY,
                                                     MEM_COMMIT, PAGE_READWRITE));
    if (remote != NULL) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.lpszText = reinterpret_cast<LPWSTR>(remote + TEXT_OFFSET);
        WCHAR text[TEXT_CAPACITY] = L"";
        DWORD_PTR found = 0;
        if (WriteProcessMemory(process, remote, &tool, sizeof tool, NULL) &&
            SendMessageTimeoutW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 5000, &found) &&
            found && ReadProcessMemory(process, remote + TEXT_OFFSET, text, sizeof text - 2, NULL) &&
            text[0] != L'\0') {
            Print(L"balloon\n");
            Print(text);
            Print(L"\n");
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return TRUE;
}

int RunBalloons() {
    EnumWindows(PrintBalloon, 0);
    return 0;
}

int RunModules(HWND target) {
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return 2;
    MODULEENTRY32W module = {};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
        Print(L"module=");
        Print(module.szExePath);
        Print(L"\n");
    }
    CloseHandle(snapshot);
    return 0;
}

int RunLoad(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    HMODULE module = LoadLibraryW(argv[2]);
    WCHAR path[MAX_PATH] = L"none";
    if (module != NULL) GetModuleFileNameW(module, path, MAX_PATH);
    Print(L"loaded=");
    Print(path);
    Print(L"\n");
    return module != NULL ? 0 : 1;
}

struct WindowsOfClass {
    const WCHAR* className;
    int count;
};

BOOL CALLBACK PrintIfOfClass(HWND hwnd, LPARAM argument) {
    WindowsOfClass* wanted = reinterpret_cast<WindowsOfClass*>(argument);
    WCHAR name[256];
    if (!IsWindowVisible(hwnd) || GetClassNameW(hwnd, name, ARRAYSIZE(name)) == 0 ||
        lstrcmpiW(name, wanted->className) != 0)
        return TRUE;
    WCHAR description[128];
    DescribeWindow(hwnd, description);
    Print(description);
    Print(L"\n");
    ++wanted->count;
    return TRUE;
}

int RunWindows(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    WindowsOfClass wanted = {argv[2], 0};
    EnumWindows(PrintIfOfClass, reinterpret_cast<LPARAM>(&wanted));
    return wanted.count > 0 ? 0 : 1;
}

// The level the way the platform gives it to any program, independently of
// Pointerwright's own reader.
int RunVolume() {
    const CLSID enumeratorClass = {0xBCDE0395, 0xE52F, 0x467C,
                                   {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
    const IID enumeratorInterface = {0xA95664D2, 0x9614, 0x4F35,
                                     {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
    const IID volumeInterface = {0x5CDF2C82, 0x841E, 0x4546,
                                 {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};
    CoInitialize(NULL);
    IMMDeviceEnumerator* enumerator = NULL;
    IMMDevice* device = NULL;
    IAudioEndpointVolume* endpoint = NULL;
    HRESULT hr = CoCreateInstance(enumeratorClass, NULL, CLSCTX_ALL, enumeratorInterface,
                                  reinterpret_cast<void**>(&enumerator));
    if (SUCCEEDED(hr)) hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    if (SUCCEEDED(hr))
        hr = device->Activate(volumeInterface, CLSCTX_ALL, NULL, reinterpret_cast<void**>(&endpoint));
    BOOL muted = FALSE;
    float scalar = 0.0f;
    if (SUCCEEDED(hr)) hr = endpoint->GetMute(&muted);
    if (SUCCEEDED(hr)) hr = endpoint->GetMasterVolumeLevelScalar(&scalar);
    WCHAR text[64];
    if (SUCCEEDED(hr))
        swprintf(text, 64, L"volume=%d\n", muted ? 0 : static_cast<int>(scalar * 100.0));
    else
        swprintf(text, 64, L"volume=none hr=0x%08lX\n", static_cast<unsigned long>(hr));
    Print(text);
    if (endpoint != NULL) endpoint->Release();
    if (device != NULL) device->Release();
    if (enumerator != NULL) enumerator->Release();
    CoUninitialize();
    return 0;
}

int RunMetrics() {
    HDC screen = GetDC(NULL);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    WCHAR text[128];
    swprintf(text, 128, L"screen=%d,%d maximised=%d,%d dpi=%d smallicon=%d\n",
             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
             GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED), dpi,
             GetSystemMetrics(SM_CXSMICON));
    Print(text);
    return 0;
}

int RunTaskbarCreated() {
    UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : 2;
}

struct ProcessWindows {
    DWORD processId;
    int count;
};

BOOL CALLBACK CountProcessWindow(HWND hwnd, LPARAM lParam) {
    ProcessWindows* counted = reinterpret_cast<ProcessWindows*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId == counted->processId) ++counted->count;
    return TRUE;
}

// One entry of the system's handle table (SystemHandleInformation, class 16
// of NtQuerySystemInformation).
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE handleFlags;
    USHORT handleValue;
    PVOID objectPointer;
    ULONG accessMask;
};

struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry handles[1];
};

// The process's kernel handles.  Wine answers GetProcessHandleCount of
// another process with 0, but lists every process's handles in the
// system's handle table, so there they are counted by owner.
DWORD HandleCount(HANDLE process, DWORD processId) {
    DWORD count = 0;
    if (GetProcessHandleCount(process, &count) && count != 0) return count;
    typedef LONG(WINAPI * QuerySystemProc)(ULONG, PVOID, ULONG, PULONG);
    QuerySystemProc query = reinterpret_cast<QuerySystemProc>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == NULL) return 0;
    const LONG STATUS_INFO_LENGTH_MISMATCH = static_cast<LONG>(0xC0000004);
    ULONG size = 1 << 16;
    for (int tries = 0; tries < 8; ++tries, size *= 2) {
        SystemHandleTable* table = static_cast<SystemHandleTable*>(malloc(size));
        if (table == NULL) return 0;
        LONG status = query(16, table, size, NULL);
        if (status == 0) {
            for (ULONG i = 0; i < table->count; ++i)
                if (table->handles[i].ownerPid == processId) ++count;
        }
        free(table);
        if (status != STATUS_INFO_LENGTH_MISMATCH) break;
    }
    return count;
}

int RunStats(HWND target) {
    DWORD processId = 0;
    GetWindowThreadProcessId(target, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == NULL) return 2;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, &counters, sizeof counters);
    DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    DWORD handles = HandleCount(process, processId);
    CloseHandle(process);
    ProcessWindows windows = {processId, 0};
    EnumWindows(CountProcessWindow, reinterpret_cast<LPARAM>(&windows));
    // -1 until the program has installed its hook, or when it does not answer.
    DWORD_PTR answer = 0;
    const UINT WM_HOOKREINSTALLS = 0x8002;
    long long reinstalls = -1;
    if (SendMessageTimeoutW(target, WM_HOOKREINSTALLS, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer))
        reinstalls = static_cast<long long>(static_cast<LONG_PTR>(answer));
    WCHAR text[160];
    swprintf(text, 160, L"workingset=%llu gdi=%lu user=%lu windows=%d handles=%lu reinstalls=%lld\n",
             static_cast<unsigned long long>(counters.WorkingSetSize),
             static_cast<unsigned long>(gdi), static_cast<unsigned long>(user), windows.count,
             static_cast<unsigned long>(handles), reinstalls);
    Print(text);
    return 0;
}

struct CountedWindows {
    const WCHAR* className;
    const WCHAR* title;
    int count;
};

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM lParam) {
    CountedWindows* counted = reinterpret_cast<CountedWindows*>(lParam);
    WCHAR className[256], title[256];
    GetClassNameW(hwnd, className, 256);
    GetWindowTextW(hwnd, title, 256);
    if ((counted->className == NULL || lstrcmpW(className, counted->className) == 0) &&
        (counted->title == NULL || lstrcmpW(title, counted->title) == 0))
        ++counted->count;
    return TRUE;
}

int RunCount(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    CountedWindows counted = {AnyIfDash(argv[2]), AnyIfDash(argv[3]), 0};
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&counted));
    WCHAR text[32];
    swprintf(text, 32, L"count=%d\n", counted.count);
    Print(text);
    return 0;
}

// The button drawn as the default, which Enter presses.
int RunDefButton(HWND target) {
    const int buttons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};
    for (int id : buttons) {
        HWND button = GetDlgItem(target, id);
        if (button != NULL && (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            WCHAR text[32];
            swprintf(text, 32, L"defid=%d\n", id);
            Print(text);
            return 0;
        }
    }
    return 2;
}

}  // namespace

// Aware of the screen's scale, as Pointerwright is: its windows, points and
// metrics are then in the same pixels as Pointerwright's and the screen's.
static void BecomeDpiAware() {
    typedef BOOL(WINAPI * SetProcessDPIAwareProc)(void);
    SetProcessDPIAwareProc setAware = reinterpret_cast<SetProcessDPIAwareProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware")));
    if (setAware != NULL) setAware();
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    BecomeDpiAware();
    int argc = __argc;
    wchar_t** argv = __wargv;
    if (argv == NULL || argc < 2) return 2;
    const WCHAR* command = argv[1];

    if (lstrcmpW(command, L"open") == 0) return RunOpen(instance, argc, argv);
    if (lstrcmpW(command, L"taskbar-created") == 0) return RunTaskbarCreated();
    if (lstrcmpW(command, L"count") == 0) return RunCount(argc, argv);
    if (lstrcmpW(command, L"metrics") == 0) return RunMetrics();
    if (lstrcmpW(command, L"uilanguage") == 0) return RunUiLanguage();
    if (lstrcmpW(command, L"volume") == 0) return RunVolume();
    if (lstrcmpW(command, L"windows") == 0) return RunWindows(argc, argv);
    if (lstrcmpW(command, L"load") == 0) return RunLoad(argc, argv);
    if (lstrcmpW(command, L"wheel") == 0) return RunWheel(argc, argv);
    if (lstrcmpW(command, L"hooktime") == 0) return RunHookTime(instance, argc, argv);
    if (lstrcmpW(command, L"balloons") == 0) return RunBalloons();

    HWND target = FindTarget(argc, argv);
    if (lstrcmpW(command, L"find") == 0) return target != NULL ? 0 : 1;
    if (target == NULL) return 1;
    if (lstrcmpW(command, L"close") == 0) return RunClose(target);
    if (lstrcmpW(command, L"hang") == 0) return RunHang(target, argc, argv);
    if (lstrcmpW(command, L"focus") == 0) return RunFocus(target);
    if (lstrcmpW(command, L"memory") == 0) return RunMemory(target);
    if (lstrcmpW(command, L"stats") == 0) return RunStats(target);
    if (lstrcmpW(command, L"style") == 0) return RunStyle(target);
    if (lstrcmpW(command, L"state") == 0) return RunState(target);
    if (lstrcmpW(command, L"text") == 0) return RunText(target);
    if (lstrcmpW(command, L"controls") == 0) return RunControls(target);
    if (lstrcmpW(command, L"labels") == 0) return RunLabels(target);
    if (lstrcmpW(command, L"defbutton") == 0) return RunDefButton(target);
    if (lstrcmpW(command, L"move") == 0) return RunMove(target, argc, argv);
    if (lstrcmpW(command, L"show") == 0) return RunShow(target, argc, argv);
    if (lstrcmpW(command, L"kill") == 0) return RunKill(target);
    if (lstrcmpW(command, L"modules") == 0) return RunModules(target);
    return 2;
}
