// The one writer of the INI file: edits of its sections (ini_edit_logic.h)
// applied to the file as it stands, written aside and moved over it, so a
// failed write never leaves half a file.  Every other line stays, and so
// does the file's encoding.
#pragma once

#include <windows.h>

#include "config/ini_edit_logic.h"

// The text encodings the profile functions read.  A file that starts with
// FF FE is UTF-16LE, one with EF BB BF UTF-8, any other the ANSI code page.
enum IniEncoding { INI_UTF16, INI_UTF8, INI_ANSI };

enum IniEditResult {
    INI_EDITED,     // the file now holds the edit
    INI_UNCHANGED,  // nothing to do (no such key to remove)
    INI_FAILED,     // the file could not be read, decoded or replaced
};

// Files larger than this are no INI file of ours and are left alone.
enum { LARGEST_INI_FILE = 1 << 20 };

// Runs inside the writer's lock once the file holds the edits, to read
// back what they wrote before any other edit comes in.
typedef void (*IniFollowUp)(const WCHAR* path);

// Applies the `count` edits in turn to the file at `path`, in one rewrite;
// a missing (or empty) file is created as UTF-16 with a byte-order mark,
// as the program writes it.  Edits marked newFileOnly are made only when
// the file was missing, as found under the writer's lock; a file that
// another program creates before ours is moved in place gets the other
// edits alone, in its own encoding.  An ANSI file that the code page cannot hold
// the edits in (Chinese names or arrows on a Western system) becomes
// UTF-16, which keeps every character.  Edits from any thread are made one
// at a time, each on the file as the one before left it: every write of
// the INI file goes through here.  `followUp` (may be NULL) runs after an
// edit that changed the file.  A file that cannot be rewritten stays as
// it is.
IniEditResult EditIniFile(const WCHAR* path, const IniEdit* edits, INT count,
                          IniFollowUp followUp);

// One edit, nothing to run after it.
IniEditResult EditIniFile(const WCHAR* path, const IniEdit& edit);

// The encoding of a file that begins with `bytes` (`count` of them).
IniEncoding DetectIniEncoding(const BYTE* bytes, DWORD count);
