// Finding the INI values that the settings cannot be read from.
#pragma once

#include <windows.h>

#include "config/value_check_logic.h"

// Reads the text of every key the settings are loaded from (iniKeys) in the
// file at `path` and collects, in the table's order, the keys whose value
// does not read as a number, at most `capacity` of them; returns how many.
// The values are kept as typed, at most UNREADABLE_VALUE_CAPACITY - 1
// units.  Nothing is written.
INT FindUnreadableValues(const WCHAR* path, UnreadableValue* values, INT capacity);
