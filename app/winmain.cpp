#include "app_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunCaldrinVeda(); }
