#pragma once
#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class QWidget;

// The controls of a window, made the one way every window makes them:
//
//   lblName = qui::label(this, "lblName", "Patient &Name", qui::Tw{120, 90, 2160, 255});
//   cmdOK   = qui::button(this, "cmdOK", "&OK", qui::Tw{7320, 6360, 1620, 495});
//
// Each factory makes the control with its parent, gives it its design name as objectName (tests find
// controls by it; "" leaves an unnamed label unnamed) and its caption, and places it at the twips
// rectangle (15 twips are one pixel). A window laid out by a Qt layout passes no rectangle (Tw{}):
// the control is made, named and captioned, and the layout places it.
namespace qui {

class ListGrid;

// A twips rectangle inside the parent; the default one means "placed by a layout".
struct Tw {
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
    bool isSet() const { return width >= 0 && height >= 0; }
};

// How a combo box takes typed text.
enum class ComboStyle {
    DropDownList, // only its entries can be chosen
    DropDownCombo, // an entry or typed text (nothing is added to the list by typing)
};

QLabel* label(QWidget* parent, const char* name, const QString& caption, const Tw& at = {});
// A text the program puts into a text box (or a DropDownCombo's box) shows from its first
// character (qui::showFromStart, platform/ui/TextStart.h).
QLineEdit* textBox(QWidget* parent, const char* name, const Tw& at = {});
QTextEdit* textArea(QWidget* parent, const char* name, const Tw& at = {}); // a multi-line text box
// Push buttons are never "auto default": Enter in a text box does not press a button by itself.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const Tw& at = {});
QToolButton* toolButton(QWidget* parent, const char* name, const QString& toolTip, const Tw& at = {});
QComboBox* comboBox(QWidget* parent, const char* name, ComboStyle style = ComboStyle::DropDownList, const Tw& at = {});
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const Tw& at = {});
QRadioButton* optionButton(QWidget* parent, const char* name, const QString& caption, const Tw& at = {});
// A frame groups controls; its caption is its title ("" for a frame without one).
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const Tw& at = {});
ListGrid* grid(QWidget* parent, const char* name, const Tw& at = {});
// A font as a window's design names it: family, size in points, bold or not.
QFont designFont(const QString& family, qreal points, bool bold = false);

// The action text of a button for the action guard: its caption without the access-key "&" and
// surrounding blanks ("&In-Patient Cash " -> "In-Patient Cash"), else its tool tip, else its name.
QString actionText(const QWidget* control);

} // namespace qui
