/*
 * Turns the choices made in the bindings window into the section name and "arrows=value" line to
 * save, and reads stored section names and values back into list choices. FormatBindingChoice
 * checks the scope's program name first, then builds the line through FormatLine, which sends app
 * keys and typed chords through FormatChordLine and action numbers to FormatBindingLine; it fills
 * the section only once both succeed. ProgramOfSection and ChoiceOfValue go the other way, and
 * KeyLeavesKeyField and ChordOfKeyPress serve the key field's key presses.
 */
#include "app/binding_window_logic.h"

#include "gesture/binding_lookup_logic.h"
#include "platform/text_compare.h"
#include "res/resource.h"

// Row i's name is resource IDS_APP_KEY_NAME + i, so the string resources must follow this same
// order; the list stores CHOICE_APP_KEY + i as the row's item data.
const AppKeyChoice appKeyChoices[] = {
    {L"BrowserBack", IDS_APP_KEY_NAME + 0},     {L"BrowserForward", IDS_APP_KEY_NAME + 1},
    {L"BrowserRefresh", IDS_APP_KEY_NAME + 2},  {L"BrowserStop", IDS_APP_KEY_NAME + 3},
    {L"BrowserHome", IDS_APP_KEY_NAME + 4},     {L"BrowserSearch", IDS_APP_KEY_NAME + 5},
    {L"MediaPlayPause", IDS_APP_KEY_NAME + 6},  {L"MediaNext", IDS_APP_KEY_NAME + 7},
    {L"MediaPrev", IDS_APP_KEY_NAME + 8},       {L"MediaStop", IDS_APP_KEY_NAME + 9},
    {L"VolumeMute", IDS_APP_KEY_NAME + 10},     {L"VolumeUp", IDS_APP_KEY_NAME + 11},
    {L"VolumeDown", IDS_APP_KEY_NAME + 12},
};
const INT appKeyChoiceCount = ARRAYSIZE(appKeyChoices);

static const WCHAR programSectionSeparator = L':';

static BOOL IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

// Accepts at most MAX_PATH - 1 units: a name whose unit at index MAX_PATH - 1 is not the
// terminator is refused, so every accepted name fits a MAX_PATH buffer.
BOOL IsProgramName(const WCHAR* name) {
    INT length = 0;
    for (; name[length] != L'\0'; ++length) {
        WCHAR c = name[length];
        // A path, a wildcard, a character no file name holds, or one that
        // would end the section's name early.
        if (c < 0x20 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' ||
            c == L'"' || c == L'<' || c == L'>' || c == L'|' || c == L']' || c == L'[')
            return FALSE;
        if (length >= MAX_PATH - 1) return FALSE;
    }
    // Empty names and names with a space or tab at either end are refused.
    if (length == 0 || IsBlank(name[0]) || IsBlank(name[length - 1])) return FALSE;
    // "." and ".." name folders, not programs.
    BOOL dots = TRUE;
    // Any name made only of dots is refused, "..." as well as "." and "..".
    for (INT i = 0; i < length; ++i) dots = dots && name[i] == L'.';
    return !dots;
}

// When program is NULL, or FormatProgramSection does not format it, the every-program section is
// written instead.
void FormatBindingSection(const WCHAR* program, WCHAR (&section)[SECTION_NAME_CAPACITY]) {
    // The same name the gesture's lookup reads; the window's names are
    // checked bare file names, which always fit.
    WCHAR programSection[PROGRAM_SECTION_CAPACITY];
    if (program != NULL && FormatProgramSection(program, programSection))
        lstrcpyW(section, programSection);
    else
        lstrcpyW(section, gestureSection);
}

// On TRUE, program points into section itself, not a copy, so it lives only as long as section
// does.
BOOL ProgramOfSection(const WCHAR* section, const WCHAR** program) {
    INT length = lstrlenW(gestureSection);
    // Section names are compared as the profile reader compares them; the
    // Chinese name has no letters to fold, so an exact match is that.
    if (CompareStringW(LOCALE_INVARIANT, 0, section, -1, gestureSection, -1) == CSTR_EQUAL) {
        *program = NULL;
        return TRUE;
    }
    // The length test runs first so that section[length] is read only inside the string; it also
    // demands at least one unit after the colon, so gestureSection followed by only the colon is
    // refused.
    if (lstrlenW(section) <= length + 1 || section[length] != programSectionSeparator ||
        CompareStringW(LOCALE_INVARIANT, 0, section, length, gestureSection, length) != CSTR_EQUAL)
        return FALSE;
    *program = section + length + 1;
    return TRUE;
}

// Any BindingProblem not listed here becomes CHOICE_NO_ACTION.
static ChoiceProblem ProblemOfLine(BindingProblem problem) {
    switch (problem) {
    case BINDING_OK: return CHOICE_OK;
    case BINDING_NO_ARROWS: return CHOICE_NO_ARROWS;
    case BINDING_NO_COMMAND: return CHOICE_NO_COMMAND;
    case BINDING_COMMAND_TOO_LONG: return CHOICE_COMMAND_TOO_LONG;
    case BINDING_COMMAND_NUMBER: return CHOICE_COMMAND_NUMBER;
    default: return CHOICE_NO_ACTION;
    }
}

// "arrows=按键:chord", the chord spelt as FormatChord spells it.
static ChoiceProblem FormatChordLine(const WCHAR* arrows, const WCHAR* chordText,
                                     WCHAR (&line)[BINDING_LINE_CAPACITY]) {
    // The arrows are checked before the chord, so a choice missing both reports CHOICE_NO_ARROWS.
    if (!IsArrowText(arrows)) return CHOICE_NO_ARROWS;
    KeyChord chord;
    WCHAR canonical[CHORD_TEXT_CAPACITY];
    // Parsing and then formatting the chord saves it in FormatChord's spelling, whatever spelling
    // was typed.
    if (chordText == NULL || ParseChord(chordText, &chord, NULL) != CHORD_OK ||
        !FormatChord(chord, canonical))
        return CHOICE_NO_CHORD;
    wsprintfW(line, L"%s=%s%s", arrows, chordValuePrefix, canonical);
    return CHOICE_OK;
}

// CHOICE_KEY uses the key field's text; CHOICE_APP_KEY + i uses the app key's name, e.g. 1003
// gives "BrowserStop". Every other value, 1013 included, goes to FormatBindingLine as an action
// number.
static ChoiceProblem FormatLine(const BindingChoice& choice, WCHAR (&line)[BINDING_LINE_CAPACITY]) {
    if (choice.choice == CHOICE_NONE) return CHOICE_NO_ACTION;
    if (choice.choice == CHOICE_KEY) return FormatChordLine(choice.arrows, choice.chordText, line);
    INT appKey = choice.choice - CHOICE_APP_KEY;
    if (appKey >= 0 && appKey < appKeyChoiceCount)
        return FormatChordLine(choice.arrows, appKeyChoices[appKey].chordName, line);
    return ProblemOfLine(
        FormatBindingLine(choice.arrows, choice.choice, choice.commandLine, line));
}

// The typed name without the blanks around it.
static BOOL TrimmedName(const WCHAR* typed, WCHAR (&name)[MAX_PATH]) {
    while (IsBlank(*typed)) ++typed;
    // Example: " a.exe " skips one leading blank, trims to length 5, and lstrcpynW copies those 5
    // units plus the terminator. An all-blank name becomes empty, which IsProgramName then
    // refuses.
    INT length = lstrlenW(typed);
    while (length > 0 && IsBlank(typed[length - 1])) --length;
    if (length >= MAX_PATH) return FALSE;
    lstrcpynW(name, typed, length + 1);
    return TRUE;
}

ChoiceProblem FormatBindingChoice(const BindingChoice& choice,
                                  WCHAR (&section)[SECTION_NAME_CAPACITY],
                                  WCHAR (&line)[BINDING_LINE_CAPACITY]) {
    // Both outputs are cleared first, so every failing return leaves them empty.
    section[0] = L'\0';
    line[0] = L'\0';
    WCHAR program[MAX_PATH] = L"";
    ChoiceProblem problem = CHOICE_OK;
    // The program is checked before the line, so a bad program is reported ahead of any problem
    // with the action. SCOPE_EVERY_PROGRAM leaves program empty.
    if (choice.scope == SCOPE_RECORDED_PROGRAM) {
        if (choice.recordedProgram == NULL || !IsProgramName(choice.recordedProgram))
            problem = CHOICE_NO_RECORDED_PROGRAM;
        else
            lstrcpynW(program, choice.recordedProgram, MAX_PATH);
    } else if (choice.scope == SCOPE_NAMED_PROGRAM) {
        if (choice.typedProgram == NULL || !TrimmedName(choice.typedProgram, program) ||
            !IsProgramName(program))
            problem = CHOICE_BAD_PROGRAM_NAME;
    }
    if (problem == CHOICE_OK) problem = FormatLine(choice, line);
    if (problem != CHOICE_OK) {
        // Clears the line again whatever FormatLine wrote, keeping the rule that a failure leaves
        // both outputs empty.
        line[0] = L'\0';
        return problem;
    }
    FormatBindingSection(program, section);
    return CHOICE_OK;
}

BOOL KeyLeavesKeyField(WORD virtualKey, UINT modifiers) {
    // With Ctrl, Alt or Win held, every key, Tab included, is taken as a chord.
    if (modifiers & (CHORD_CTRL | CHORD_ALT | CHORD_WIN)) return FALSE;
    switch (virtualKey) {
    case VK_TAB: return TRUE;  // Shift+Tab too: back to the control before
    case VK_RETURN:
    // Enter and Esc leave only with no modifier at all, so Shift+Enter stays a chord.
    case VK_ESCAPE: return modifiers == 0;
    default: return FALSE;
    }
}

// The keyboard's own app keys, pressed alone, bind their app command.
static const struct {
    WORD virtualKey;
    WORD appCommand;
} appKeyPresses[] = {
    {VK_BROWSER_BACK, APPCOMMAND_BROWSER_BACKWARD}, {VK_BROWSER_FORWARD, APPCOMMAND_BROWSER_FORWARD},
    {VK_BROWSER_REFRESH, APPCOMMAND_BROWSER_REFRESH}, {VK_BROWSER_STOP, APPCOMMAND_BROWSER_STOP},
    {VK_BROWSER_SEARCH, APPCOMMAND_BROWSER_SEARCH}, {VK_BROWSER_HOME, APPCOMMAND_BROWSER_HOME},
    {VK_VOLUME_MUTE, APPCOMMAND_VOLUME_MUTE},       {VK_VOLUME_DOWN, APPCOMMAND_VOLUME_DOWN},
    {VK_VOLUME_UP, APPCOMMAND_VOLUME_UP},           {VK_MEDIA_NEXT_TRACK, APPCOMMAND_MEDIA_NEXTTRACK},
    {VK_MEDIA_PREV_TRACK, APPCOMMAND_MEDIA_PREVIOUSTRACK},
    {VK_MEDIA_STOP, APPCOMMAND_MEDIA_STOP},         {VK_MEDIA_PLAY_PAUSE, APPCOMMAND_MEDIA_PLAY_PAUSE},
};

// The text is cleared first, so an app key pressed with a modifier returns FALSE with empty text.
BOOL ChordOfKeyPress(WORD virtualKey, UINT modifiers, WCHAR (&text)[CHORD_TEXT_CAPACITY]) {
    text[0] = L'\0';
    KeyChord chord = {modifiers, virtualKey, 0};
    // An app key replaces the chord's key with its app command and a virtual key of 0; for example
    // VK_VOLUME_UP alone becomes APPCOMMAND_VOLUME_UP.
    for (const auto& press : appKeyPresses) {
        if (press.virtualKey != virtualKey) continue;
        if (modifiers != 0) return FALSE;  // an app command takes no modifiers
        chord.virtualKey = 0;
        chord.appCommand = press.appCommand;
    }
    // A modifier key alone is no chord yet: FormatChord refuses it.
    return FormatChord(chord, text);
}

INT ChoiceOfValue(const WCHAR* value, const WCHAR** chordText) {
    *chordText = NULL;
    // value must not be NULL; an empty value means the gesture is turned off.
    if (value[0] == L'\0') return CHOICE_NONE;
    const WCHAR* chord = ChordTextOfValue(value);
    if (chord != NULL) {
        for (INT i = 0; i < appKeyChoiceCount; ++i) {
            // App key names match ignoring ASCII case, so "browserback" gives CHOICE_APP_KEY + 0.
            if (EqualsIgnoringAsciiCase(chord, appKeyChoices[i].chordName)) return CHOICE_APP_KEY + i;
        }
        *chordText = chord;
        return CHOICE_KEY;
    }
    // A leading number counts only when FindGestureAction knows it; any other number gives
    // CHOICE_NONE.
    INT number = LeadingNumber(value);
    return FindGestureAction(number) != NULL ? number : CHOICE_NONE;
}
