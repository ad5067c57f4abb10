/* The program's version, written here alone: the caption, the resources'
   version block and help text, the manifest (made from
   pointerwright.manifest.in by the build) and the scripts take it from
   this file.  Plain macros, so that the resource compiler reads it too. */
#ifndef POINTERWRIGHT_VERSION_H
#define POINTERWRIGHT_VERSION_H

#define PW_VERSION_MAJOR 1
#define PW_VERSION_MINOR 61
#define PW_VERSION_TEXT "1.61"
#define PW_FILE_VERSION_TEXT PW_VERSION_TEXT ".0.0"

/* Class and title of the main window, the tray tip, the caption of every
   message box: a second copy and the quit gesture find the running one by
   it. */
#define PW_CAPTION_TEXT "Pointerwright v" PW_VERSION_TEXT

#endif
