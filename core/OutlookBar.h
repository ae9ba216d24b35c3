#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The outlook bar of the main window: its five groups with their icon buttons, and the arithmetic
// that places the group buttons, icon buttons and captions (all in twips).
namespace outlook {

// The groups, from the top of the bar.
enum Group { DataEntry = 0, Results = 1, FileMaintenance = 2, Reports = 3, QuitApplication = 4 };
constexpr int kGroupCount = 5;
constexpr int kIconSlots = 7;          // icon buttons and captions made by LayoutMainButtons

// Design sizes.
constexpr int kBarWidth = 2295;
constexpr int kBarHeight = 8295;
constexpr int kGroupButtonWidth = 2250;
constexpr int kGroupButtonHeight = 375;
constexpr int kIconLeft = 720;
constexpr int kIconTop = 360;          // icon button 0 before the first group opens
constexpr int kIconWidth = 735;
constexpr int kIconDesignHeight = 735;
constexpr int kIconHeight = 600;       // every shown icon button
constexpr int kLabelLeft = 60;
constexpr int kLabelDesignTop = 1200;
constexpr int kLabelWidth = 2055;
constexpr int kLabelHeight = 255;
constexpr int kFirstIconGap = 600;     // open group button's top to its first icon button
constexpr int kIconPitch = 800;        // one icon button to the next
constexpr int kBottomMargin = 60;      // last group button to the bar's bottom edge

// One icon button of a group.
struct Entry {
    QString caption;   // under the button
    QString tip;       // tool tip
    int icon = 0;      // icon resource number
    QString right;     // RightsID tested before it acts ("" none; see the notes in the table)
};

// Group captions with their access keys ("&Data Entry", ...).
const QStringList& groupCaptions();
// The icon base of a group (1, 10, 20, 30, 40).
int iconBase(int group);
// The icon buttons of a group, in order.
const QList<Entry>& entries(int group);
// The captions and tool tips of a group, as FillSubMenu hands them on.
QStringList captions(int group);
QStringList tips(int group);

// Tops of the group buttons when group `open` is open (MoveMainButtons): buttons 0 to open (at most
// the last) stacked from the top of the bar, the buttons after it stacked up from the bottom.
// groupButtonHeight is the height of the last group-button element, barHeight the bar's height.
QList<int> groupTops(int open, int groupCount = kGroupCount, int barHeight = kBarHeight,
                     int groupButtonHeight = kGroupButtonHeight);

// Tops of the icon buttons of the open group (ShowSubButtons): the first 600 twips under the open
// group button's top, the others 800 apart. Each caption sits right under its button (its top is
// the button's top + the button height 600).
QList<int> iconTops(int openGroupTop, int count);
QList<int> labelTops(int openGroupTop, int count);

} // namespace outlook
