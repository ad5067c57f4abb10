// Real windows for tests that check what the program does to other
// windows: each logs the system commands and closes it receives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct LoggedCommand {
    HWND window;
    WPARAM command;
};

// Commands received by every TestWindow, in order.
extern std::vector<LoggedCommand> loggedCommands;

// A window of class `className` (registered on first use with a logging
// procedure).  `parent` makes it a child; visible unless told otherwise.
HWND CreateTestWindow(const WCHAR* className, const WCHAR* title, HWND parent = NULL,
                      BOOL visible = TRUE, RECT rect = {100, 100, 300, 260});

// Dispatches what is queued for this thread for `ms` milliseconds.
void PumpMessages(DWORD ms);

// A program built beside the unit tests: Pointerwright.exe, pwprobe.exe.
std::wstring BuiltProgramPath(const WCHAR* name);

// The product itself, whose resources some tests read.
inline std::wstring ProgramPath() { return BuiltProgramPath(L"Pointerwright.exe"); }

// Answers a message box from another thread, as a user would: waits up to
// `timeoutMs` for a dialog captioned `caption`, notes its default button
// and its text, then presses the button `answer`.
struct MessageBoxAnswer {
    const WCHAR* caption;
    int answer;
    DWORD timeoutMs;
    BOOL seen;           // a box came
    int defaultButton;   // its default button's identifier
    WCHAR text[2048];    // its text
    HANDLE thread;
};
void StartAnsweringMessageBox(MessageBoxAnswer& box, const WCHAR* caption, int answer,
                              DWORD timeoutMs = 5000);
// Waits until the answering thread is done.
void FinishAnsweringMessageBox(MessageBoxAnswer& box);

// A hidden window of the main window's class and title, stored as the
// program's main window, as start-up makes it (without applying settings).
HWND CreateTestMainWindow();
