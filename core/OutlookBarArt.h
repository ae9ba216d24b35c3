#pragma once
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, drawn by its own code: the outlook bar's icons by resource number,
// the pointing-hand cursor 101, the program icon, the splash picture and the pictures of the
// nurse-notice buttons. The logo files that lie beside the program (VisualQEL.JPG, QEL_GOLNEX.jpg)
// are drawn by the same code (writeBesideFiles) and read back from the program's folder at run time.
namespace outlookart {

// Icon resource `number` (about 32 x 32 pixels): 1-7, 10-11, 20-26, 30-36, 40-41. Null for a number
// the program does not have.
QPixmap icon(int number);
bool hasIcon(int number);
// The program's own icon (the second picture of resource 1).
QPixmap programIcon();
// Cursor resource 101: a pointing hand, 32 x 32, hot spot at 12,1.
QCursor cursor(int number);

// The splash window's picture.
QPixmap splashPicture(const QSize& size);
// The notice buttons' pictures: the nurse pending-request button (cmdCommunication) and the
// pending button of client VUL (cmdPending).
QPixmap communicationPicture();
QPixmap pendingPicture();

// The two logo pictures.
QImage logoPicture(const QSize& size);        // VisualQEL.JPG: the common logo
QImage backgroundPicture(const QSize& size);  // QEL_GOLNEX.jpg: the window background of GOLNEX/GOLVEX
// Writes VisualQEL.JPG and QEL_GOLNEX.jpg into dir; false when a file cannot be written.
bool writeBesideFiles(const QString& dir);

// A file beside the program: the program's folder, or (when running from a build tree, where the
// files are not copied next to test programs) resources/beside of the source tree named by
// $QUELLORA_SOURCE_DIR. The program's folder's path when the file is in neither.
QString besideProgram(const QString& fileName);

} // namespace outlookart
