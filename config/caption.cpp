#include "config/caption.h"

const WCHAR caption[] = L"Pointerwright v1.61";
