/*
 * Defines the shared caption as a wide string from the version header's text.
 */
#include "app/caption.h"

#include "res/version.h"

const WCHAR caption[] = L"" PW_CAPTION_TEXT;
