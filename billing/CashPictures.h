#pragma once
#include <QPixmap>

class QAbstractButton;
class QLabel;

// The pictures of the cash billing windows: their picture buttons and the pictures of their
// banners. They are the program's own icons (the outlook bar's resources) and, for the saving and
// revoking buttons, the style's standard pictures, as the program's other windows use them.
namespace cashpictures {

enum class Picture {
    Cash, // the cash patient listing's banner: bank notes
    Ledger, // the ledger window's band: the ledger folder of the outlook bar
    Search, // a magnifying glass
    AddWalkIn, // a new entry: a sheet and a pen
    Display, // a sheet
    Save, // the standard save picture
    Print, // a printer
    Revoke, // the standard waste bin
    Close, // the exit door
};

QPixmap picture(Picture p);
// Puts the picture on the button, `size` pixels square.
void put(QAbstractButton* button, Picture p, int size = 24);
// Shows the picture in the label, `size` pixels square, centred.
void put(QLabel* label, Picture p, int size = 32);

} // namespace cashpictures
