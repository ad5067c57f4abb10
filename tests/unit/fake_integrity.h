// Makes every other process look as if it ran at a chosen integrity level,
// for as long as the object lives: a program run as administrator cannot
// be started from a test.  The program reads the levels afresh whenever
// its platform calls change.
#pragma once

#include "platform/window_reach.h"

class ScopedIntegrity {
public:
    ScopedIntegrity(DWORD own, DWORD others) : saved(windowReachPlatform) {
        ownLevel = own;
        othersLevel = others;
        windowReachPlatform.ownIntegrity = Own;
        windowReachPlatform.processIntegrity = Others;
    }
    ~ScopedIntegrity() {
        windowReachPlatform = saved;
    }

private:
    static DWORD Own() { return ownLevel; }
    static DWORD Others(DWORD) { return othersLevel; }
    inline static DWORD ownLevel;
    inline static DWORD othersLevel;
    WindowReachPlatform saved;
};

enum : DWORD { MEDIUM_LEVEL = 0x2000, HIGH_LEVEL = 0x3000 };
