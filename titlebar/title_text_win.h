#pragma once
// Title text mode: the clock written into the foreground window's title.
void SetTitleClock();
// Takes the clock out of the titles it was written into that still carry it,
// the window in front and those left behind alike. Gone, changed and hung
// windows are skipped, and the whole of it ends within about a second.
void GiveBackTitles();
