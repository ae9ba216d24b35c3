#pragma once
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

// The drawings of the program's own pictures: the outlook bar's icons by resource number, the
// pointing-hand cursor 101, the program icon, the splash picture, the pictures of the nurse-notice
// buttons and the two logo pictures. The picture tool writes them as files; the program only
// reads those files (see core/OutlookBar.h).
namespace outlookart {

// The icon resource numbers: 1-7, 10-11, 20-26, 30-36, 40-41.
QList<int> iconNumbers();

// Icon resource `number`: 32 x 32 device-independent pixels drawn at twice the density
// (64 x 64 pixels, device pixel ratio 2). Null for a number the program does not have.
QPixmap icon(int number);
// The program's own icon (the second picture of resource 1), drawn like the icons.
QPixmap programIcon();
// Cursor resource 101: a pointing hand, 32 x 32, its finger tip at 12,1.
QPixmap handCursor();

// The splash window's picture, without the version line (the window writes that itself).
QPixmap splashPicture(const QSize& size);
// The notice buttons' pictures, drawn like the icons: the nurse pending-request button
// (cmdCommunication) and the pending button of client VUL (cmdPending).
QPixmap communicationPicture();
QPixmap pendingPicture();

// The two logo pictures that lie beside the program.
QImage logoPicture(const QSize& size); // VisualQEL.JPG: the common logo
QImage backgroundPicture(const QSize& size); // QEL_GOLNEX.jpg: the window background of GOLNEX/GOLVEX

// The background of the peak flow result window (pictures/resultpeak.png), stretched over it: a
// pale chart paper with the three zones of a peak flow diary and a flow curve.
QImage peakFlowBackground(const QSize& size);

} // namespace outlookart
