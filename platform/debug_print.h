// Debug prints to the console of the process (see ApplySettings); without a
// console the text goes nowhere.
#pragma once

#include <windows.h>

// Queues one print of `format` (a literal with at most one %d) and `value`.
// Never blocks and never allocates, so the mouse hook may call it: a console
// can stall its writers, for instance while the user selects text in it.
// When the queue is full the print is dropped.
void DebugPrint(const char* format, LONG value);

// Queues the line of one gesture: its arrows, the class of its target
// window and `outcome` (a literal with at most one %d, formatted with
// `value`): the action it ran or why it ran none.  Copies at most
// DEBUG_ARROWS_CAPACITY - 1 arrows; the class is read by the printer
// thread, so the caller pays for neither a lookup nor an allocation.
enum { DEBUG_ARROWS_CAPACITY = 26 };
void DebugPrintGesture(const WCHAR* arrows, HWND target, const char* outcome, LONG value);

// The same with the INI section that bound the gesture, shown in brackets
// before the outcome; at most DEBUG_SECTION_CAPACITY - 1 units of it.
enum { DEBUG_SECTION_CAPACITY = 270 };
void DebugPrintGestureIn(const WCHAR* arrows, HWND target, const WCHAR* section,
                         const char* outcome, LONG value);

// Starts the thread that writes the queued prints; later calls do nothing.
void StartDebugPrinter();
