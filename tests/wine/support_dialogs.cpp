// Whether the dialogs' texts fit their controls, and whether the popup
// calendar's help texts lie clear of its months.
#include "support.h"

#include <string>

#include "app/app_win.h"
#include "app/version.h"
#include "dialogs/dialogs_win.h"

// The texts of a dialog that its controls cut short: word-wrapped to the
// room a control gives its text, with the control's font, a text must not
// need more lines than the control shows.
std::string CutTexts(HWND dialog) {
    // Every control whose text does not fit adds one line, such as "Close (needs 60x16, has
    // 50x14)": the room is the client width less what the control draws beside its text, and the
    // height given is the client height.
    std::string cut;
    // One DC of the dialog serves every control, and each control's own font is selected into it
    // only for its measurement.
    HDC dc = GetDC(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        char className[32] = {}, text[512] = {};
        GetClassNameA(control, className, sizeof className);
        // A control without text has nothing to cut short; a longer text is read only up to 511
        // characters.
        if (GetWindowTextA(control, text, sizeof text) == 0) continue;
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        RECT box = {};
        GetClientRect(control, &box);
        LONG room = box.right;
        // Statics keep their whole client width, and only the left, centred and right text kinds
        // are measured.
        if (lstrcmpiA(className, "Static") == 0) {
            if ((style & SS_TYPEMASK) > SS_RIGHT) continue;  // icons and frames
        } else if (lstrcmpiA(className, "Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            // A check box loses its box and a gap of 2 pixels, and a push button loses an edge on
            // each side; radio buttons, group boxes and other button kinds are not measured.
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
                room -= GetSystemMetrics(SM_CXMENUCHECK) + 2;
            else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                room -= 2 * GetSystemMetrics(SM_CXEDGE);
            else
                continue;
        } else {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, room, 0};
        // With DT_CALCRECT and DT_WORDBREAK, bottom grows with each wrapped line and right becomes
        // the widest line, which lies beyond room only when one word alone is wider.
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        // Example: a static text 120 wide and 16 high whose text wraps to two lines of 16 needs 32
        // in height, so it is reported.
        if (need.right > room || need.bottom > box.bottom)
            cut += std::string(text) + " (needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) +
                   ", has " + std::to_string(room) + "x" + std::to_string(box.bottom) + ")\n";
    }
    ReleaseDC(dialog, dc);
    return cut;
}

std::string MonthsUnderHelpTexts(HWND dialog) {
    HWND calendar = FindWindowExA(dialog, nullptr, MONTHCAL_CLASSA, nullptr);
    if (calendar == nullptr) return "<no calendar>\n";
    std::string found;
    for (int id : {kCalendarHelp1, kCalendarHelp2, kCalendarHelp3}) {
        RECT help = {};
        // The rectangles are in screen coordinates, so each sample is turned into the calendar's
        // client coordinates before the hit test.
        GetWindowRect(GetDlgItem(dialog, id), &help);
        int hits = 0;
        std::string first;
        // The help text is sampled every 3 pixels across and every 2 down: a text 30 wide and 10
        // high gives 10 by 5, which is 50 points.
        for (int y = help.top; y < help.bottom; y += 2)
            for (int x = help.left; x < help.right; x += 3) {
                MCHITTESTINFO test = {};
                test.cbSize = sizeof test;
                test.pt = {x, y};
                ScreenToClient(calendar, &test.pt);
                RECT client;
                GetClientRect(calendar, &client);
                if (!PtInRect(&client, test.pt)) continue;
                // The high word of the hit code names the area; inside the calendar area only its
                // background is left out, so a date or a day name counts.
                const UINT hit = static_cast<UINT>(SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&test)));
                // Titles, day names, dates and the "Today" line; the
                // background between the months may lie under a line.
                const bool part = (hit & 0xffff0000u) == MCHT_TITLE || hit == MCHT_TODAYLINK ||
                                  ((hit & 0xffff0000u) == MCHT_CALENDAR && hit != MCHT_CALENDARBK);
                if (!part) continue;
                // The first point is kept in the calendar's client coordinates.
                if (hits++ == 0) first = std::to_string(test.pt.x) + "," + std::to_string(test.pt.y);
            }
        if (hits > 0)
            found += "help text " + std::to_string(id) + " over " + std::to_string(hits) + " points of the months, first at " +
                     first + "\n";
    }
    return found;
}

std::string CutTextsOfEveryDialog(HWND owner) {
    std::string cut;
    // The popup calendar is not modal, so it is measured directly and then destroyed.
    HWND calendar = OpenPopupCalendar(owner);
    cut += calendar != nullptr ? CutTexts(calendar) : "<no calendar>\n";
    DestroyWindow(calendar);
    const struct {
        void (*show)(HWND);
        const char* title;
        int close;
    } modal[] = {{ShowAboutBox, "Caldrin Veda " CV_VERSION, kAboutClose}, {ShowInfoPage, "Desktop Clock", kInfoClose}};
    for (const auto& m : modal) {
        // Each modal dialog runs on this thread while the helper finds it by title, measures it
        // and clicks its close button, which ends the dialog.
        WhileModal([&] { m.show(owner); },
                   [&](HWND dialog) {
                       if (dialog == nullptr) {
                           // A dialog that never showed is reported by its title instead of by its
                           // texts.
                           cut += std::string("<no ") + m.title + ">\n";
                           return;
                       }
                       cut += CutTexts(dialog);
                       SendDlgItemMessageA(dialog, m.close, BM_CLICK, 0, 0);
                   },
                   m.title);
    }
    return cut;
}
