#include "input/wheel_route_logic.h"

BOOL PassthroughAddsNothing(INT routing, INT multiplier, BYTE raiseWindow) {
    // Hybrid routing gives the window under the cursor the wheel only when
    // it is a modern app; ordinary windows still need the post.
    return routing == WHEEL_ROUTING_MOUSE_TRACKED && multiplier == 1 && !raiseWindow;
}
