#include "platform/debug_print.h"
#include "platform/thread_start.h"

#include <process.h>

// A bounded queue of prints: any thread may add, the printer thread takes
// them in order.  Each slot serves the positions slot, slot + QUEUE_SIZE, and
// so on; its sequence tells the state for the lap `base` (the position less
// the slot index): base means free for that lap's writer, base + 1 written
// and ready to print, base + QUEUE_SIZE printed and free for the next lap.
// All zero at start is the right initial state.
enum { QUEUE_SIZE = 256 };  // a power of two

struct PrintSlot {
    volatile LONG sequence;
    const char* format;
    LONG value;
    BOOL gesture;  // a gesture's line: the two fields below are used
    HWND target;
    WCHAR arrows[DEBUG_ARROWS_CAPACITY];
    WCHAR section[DEBUG_SECTION_CAPACITY];  // empty: no section named
};

static PrintSlot queue[QUEUE_SIZE];
static volatile LONG nextWrite;       // interlocked, by every producer
static LONG nextRead;                 // printer thread only
static HANDLE printsQueued;           // auto-reset event, set by producers
static volatile LONG printerStarted;  // interlocked

static LONG LapOf(LONG position) { return position & ~(QUEUE_SIZE - 1); }

// Differences, not plain comparisons, so that the counters may wrap.
static LONG Ahead(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<ULONG>(a) - static_cast<ULONG>(b));
}

// Takes a free slot for the next position, or NULL when the queue is full.
static PrintSlot* ClaimSlot(LONG* lap) {
    LONG position = nextWrite;
    for (;;) {
        PrintSlot& slot = queue[position & (QUEUE_SIZE - 1)];
        LONG state = Ahead(slot.sequence, LapOf(position));
        if (state < 0) return NULL;  // still holds an unprinted record
        if (state == 0 &&
            InterlockedCompareExchange(&nextWrite, position + 1, position) == position) {
            *lap = LapOf(position);
            return &slot;
        }
        position = nextWrite;
    }
}

static void Publish(PrintSlot* slot, LONG lap) {
    InterlockedExchange(&slot->sequence, lap + 1);
    if (printsQueued != NULL) SetEvent(printsQueued);
}

void DebugPrint(const char* format, LONG value) {
    LONG lap;
    PrintSlot* slot = ClaimSlot(&lap);
    if (slot == NULL) return;  // dropped
    slot->format = format;
    slot->value = value;
    slot->gesture = FALSE;
    Publish(slot, lap);
}

void DebugPrintGestureIn(const WCHAR* arrows, HWND target, const WCHAR* section,
                         const char* outcome, LONG value) {
    LONG lap;
    PrintSlot* slot = ClaimSlot(&lap);
    if (slot == NULL) return;
    slot->format = outcome;
    slot->value = value;
    slot->gesture = TRUE;
    slot->target = target;
    lstrcpynW(slot->arrows, arrows, DEBUG_ARROWS_CAPACITY);
    lstrcpynW(slot->section, section, DEBUG_SECTION_CAPACITY);
    Publish(slot, lap);
}

void DebugPrintGesture(const WCHAR* arrows, HWND target, const char* outcome, LONG value) {
    DebugPrintGestureIn(arrows, target, L"", outcome, value);
}

static void WriteToConsole(const char* format, LONG value) {
    char text[64];
    int length = wsprintfA(text, format, value);
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (length <= 0 || console == NULL || console == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(console, text, static_cast<DWORD>(length), &written, NULL);
}

// Arrows are no 8-bit text: a console takes the UTF-16 line as it is,
// anything else (a file, a pipe) gets it in UTF-8.
static void WriteWideToConsole(const WCHAR* text, int length) {
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (length <= 0 || console == NULL || console == INVALID_HANDLE_VALUE) return;
    DWORD mode, written;
    if (GetConsoleMode(console, &mode)) {
        WriteConsoleW(console, text, static_cast<DWORD>(length), &written, NULL);
        return;
    }
    char bytes[1600];
    int count = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, NULL, NULL);
    if (count > 0) WriteFile(console, bytes, static_cast<DWORD>(count), &written, NULL);
}

static void WriteGestureLine(const PrintSlot& slot) {
    WCHAR className[128] = L"-";
    if (slot.target != NULL && GetClassNameW(slot.target, className, ARRAYSIZE(className)) == 0)
        lstrcpyW(className, L"(gone)");
    char outcome[64];
    wsprintfA(outcome, slot.format, slot.value);
    WCHAR wideOutcome[64];
    if (MultiByteToWideChar(CP_ACP, 0, outcome, -1, wideOutcome, ARRAYSIZE(wideOutcome)) == 0)
        wideOutcome[0] = L'\0';
    WCHAR where[DEBUG_SECTION_CAPACITY + 3] = L"";
    if (slot.section[0] != L'\0') wsprintfW(where, L"[%s] ", slot.section);
    WCHAR line[512];
    int length = wsprintfW(line, L"Gesture:\t%s\t%s\t%s%s\n",
                           slot.arrows[0] != L'\0' ? slot.arrows : L"(none)", className, where,
                           wideOutcome);
    WriteWideToConsole(line, length);
}

static unsigned __stdcall DebugPrinterThread(void*) {
    for (;;) {
        WaitForSingleObject(printsQueued, INFINITE);
        for (;;) {
            PrintSlot& slot = queue[nextRead & (QUEUE_SIZE - 1)];
            if (slot.sequence != LapOf(nextRead) + 1) break;
            if (slot.gesture)
                WriteGestureLine(slot);
            else
                WriteToConsole(slot.format, slot.value);
            InterlockedExchange(&slot.sequence, LapOf(nextRead) + QUEUE_SIZE);
            ++nextRead;
        }
    }
}

void StartDebugPrinter() {
    if (InterlockedExchange(&printerStarted, 1) != 0) return;
    printsQueued = CreateEventW(NULL, FALSE, TRUE, NULL);
    StartWorkerThread(DebugPrinterThread, NULL);
}
