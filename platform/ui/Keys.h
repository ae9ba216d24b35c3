#pragma once

class QLineEdit;
class QWidget;

// Keyboard behaviours the windows share.
//
// For the whole program, from its start: Alt with a key that types a character (Alt without Ctrl)
// types nothing into a text box (a line edit, a multi-line box, a date or number box, a combo box, a
// grid's cell editor). Access keys, shortcuts and the windows' own Alt keys act as before (the key
// still reaches the box and its window, without its character: Alt+Down still opens a date box's
// calendar); characters typed with AltGr, which arrive without Alt, are typed as any other.
namespace qui {

// Letters typed into the box become capitals as they are typed (the key-press component's
// AllUppers); the caret, selection, length limit and input mask work as for any typed key. Pasted
// text is not changed. Read-only boxes are left alone.
void installUpperCase(QLineEdit* box);

// Enter (Return or the keypad's Enter) in a control of the window moves the focus to the next
// control in tab order. It acts on the key only when the control itself did not use it: a control
// that handles Enter (a list grid running its main action, a multi-line text, a handler of the
// window that accepts the key) keeps it. Enter on a focused button clicks it. A control can be
// excluded with keepEnter().
void installEnterAsTab(QWidget* window);
// Enter in this control is never turned into a move to the next field.
void keepEnter(QWidget* control);

// Key preview of windows that turn a typed apostrophe into a backquote: a ' typed into any control
// of the window arrives there as `. The window's own key handlers see the backquote too.
void installApostropheToBackquote(QWidget* window);

} // namespace qui
