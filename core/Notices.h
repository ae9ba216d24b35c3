#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <array>

// The pending-request and discharge notices of the main window: the blink of the pending notice
// and the two characters' announcements. The handlers themselves are members of frmMainMenu
// (Notices.cpp).
namespace notices {

// One 600 ms pulse of the pending notice, from light yellow to dark and back (&H00BBGGRR values):
// the colour of blink step 0 to 11.
constexpr std::array<unsigned, 12> kBlink = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                                             0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
QColor blinkColor(int step);
// The step after `step` (0 after 11).
inline int nextBlinkStep(int step) { return step >= 11 ? 0 : step + 1; }

inline const QString kPendingWords = QStringLiteral("You have a pending request!");
inline const QString kCheckWords = QStringLiteral("Check your pending request list!");
inline const QString kDischargeWords = QStringLiteral("You have discharge notice.");
inline const QString kNoData = QStringLiteral("No data found.");

// The holiday marquee: the caption of a tick with counter n, and the counter after it.
struct Marquee {
    QString caption; // null when the tick leaves the caption as it is
    int next = 0;
};
Marquee marqueeTick(int n);

} // namespace notices
