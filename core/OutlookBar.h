#pragma once
#include <QCursor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The outlook bar of the main window: its five groups with their icon buttons, and the arithmetic
// that places the group buttons, icon buttons and captions (all in twips); and the program's own
// pictures by resource number.
namespace outlook {

// The groups, from the top of the bar.
enum Group { DataEntry = 0, Results = 1, FileMaintenance = 2, Reports = 3, QuitApplication = 4 };
constexpr int kGroupCount = 5;
constexpr int kIconSlots = 7; // icon buttons and captions made by LayoutMainButtons

// Design sizes.
constexpr int kBarWidth = 2295;
constexpr int kBarHeight = 8295;
constexpr int kGroupButtonWidth = 2250;
constexpr int kGroupButtonHeight = 375;
constexpr int kIconLeft = 720;
constexpr int kIconTop = 360; // icon button 0 before the first group opens
constexpr int kIconWidth = 735;
constexpr int kIconDesignHeight = 735;
constexpr int kIconHeight = 600; // every shown icon button
// The captions under the icons span the bar, centred under their icon as designed, so that the
// longest ("Pharmacy Request Status") shows whole at the default font.
constexpr int kLabelLeft = 0;
constexpr int kLabelDesignTop = 1200;
constexpr int kLabelWidth = 2175;
constexpr int kLabelHeight = 255;
constexpr int kFirstIconGap = 600; // open group button's top to its first icon button
constexpr int kIconPitch = 800; // one icon button to the next
constexpr int kBottomMargin = 60; // last group button to the bar's bottom edge

// One icon button of a group.
struct Entry {
    QString caption; // under the button
    QString tip; // tool tip
    int icon = 0; // icon resource number
    QString right; // RightsID tested before it acts ("" none; see the notes in the table)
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

// ---- The program's pictures --------------------------------------------------------------------
// They are files in the program's resources (core/pictures.qrc), read when first asked for and
// shared afterwards; the picture tool under tools/ draws them.

// Icon resource `number` (":/icons/<number>.png"): 32 x 32 device-independent pixels, kept at
// twice the density. The numbers are 1-7, 10-11, 20-26, 30-36 and 40-41; any other gives a null
// pixmap.
QPixmap icon(int number);
bool hasIcon(int number);
// The program's own icon (the second picture of resource 1), the size of an icon.
QPixmap programIcon();
// Cursor resource `number`: 101 is the pointing hand (32 x 32, hot spot at the finger tip, 12,1);
// any other number gives the arrow.
QCursor cursor(int number);
// The splash window's picture (6855 x 3105 twips).
QPixmap splashPicture();
// The notice buttons' pictures, the size of an icon: the nurse pending-request button
// (cmdCommunication) and the pending button of client VUL (cmdPending).
QPixmap communicationPicture();
QPixmap pendingPicture();

// A file beside the program: the program's folder, or (when running from a build tree, where the
// files are not copied next to test programs) resources/beside of the source tree named by
// $QUELLORA_SOURCE_DIR. The program's folder's path when the file is in neither.
QString besideProgram(const QString& fileName);

} // namespace outlook
