#pragma once
// The window in front belongs to the user: the program's own windows take it
// only while the user works in them, and give it back.
#include "win.h"

// Whether window is one of this program's (of this process).
bool OfThisProgram(HWND window);

// The window of another program that a window of this program, made active
// without being asked (a click, a window closing before it), hands the front
// on to: previous, the window that was active before, when it is shown and
// another program's; else the highest shown window of another program below
// the topmost band, above desktop. nullptr when there is none.
HWND FrontToHandOn(HWND previous, HWND desktop);
