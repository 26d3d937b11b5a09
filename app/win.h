#pragma once
// The one place that pulls in the Windows headers for the program's own code.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#ifndef _WIN32_IE
#define _WIN32_IE 0x0600
#endif
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

// A function of a system DLL looked up by name at run time, typed; null
// where this Windows lacks it. The generic FARPROC goes through void (*)(),
// which converts to any function pointer type without a cast-function-type
// warning.
template <typename Function>
Function LookUpFunction(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
template <typename Function>
Function LookUpFunction(const char* module, const char* name) {
    return LookUpFunction<Function>(GetModuleHandleA(module), name);
}
