#pragma once
// Title text mode: the clock written into the foreground window's title.
void SetTitleClock();
