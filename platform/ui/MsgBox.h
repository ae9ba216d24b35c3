#pragma once
#include <QList>
#include <QString>

class QWidget;

// The program's one message service. Every message box goes through msgBox() with its exact text,
// title, icon and buttons; under a test driver (scripted mode) the boxes are recorded and answered
// from a queue instead of being shown.
namespace qui {

// Buttons (low three bits), icon (bits 4-6) and default button (bits 8-9), added together.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Shows a message box and returns the chosen button. An empty title shows the application title
// (QCoreApplication::applicationName()). The text is shown as plain text, never as markup.
//
// The close box (title-bar X, or Esc) gives a fixed answer, never an earlier one:
//   Cancel where the box has a Cancel button (OK/Cancel, Yes/No/Cancel, Retry/Cancel),
//   No for Yes/No, Abort for Abort/Retry/Ignore, OK for OK only.
int msgBox(const QString& text, int buttons = vbOKOnly, const QString& title = QString());
// The same, over the given window (nullptr: the active window).
int msgBox(QWidget* parent, const QString& text, int buttons = vbOKOnly, const QString& title = QString());

// Pieces of a style value.
inline int msgButtons(int style) { return style & 0x7; }
inline int msgIcon(int style) { return style & 0x70; }
// The answers a box of this style can give, in the order of its buttons.
QList<int> msgAnswers(int style);
// The answer of the box's default button (vbDefaultButton2/3 pick the second/third).
int msgDefaultAnswer(int style);
// The answer the close box (X or Esc) gives.
int msgCloseAnswer(int style);

// One message box as the scripted mode recorded it.
struct ShownMessage {
    QString text;
    QString title; // as shown: the application title when none was given
    int buttons = 0; // the whole style value (buttons + icon + default)
    int answer = 0; // what msgBox returned
};

// Test scripting of message boxes. While scripted mode is on, msgBox() shows no window: it records
// the box and returns the next queued answer, or the default button's answer when the queue is
// empty. A queued answer the box cannot give (vbYes for an OK box) stops the program with a
// message naming the box: the test is wrong.
class MsgScript {
public:
    static constexpr int CloseBox = -1; // a queued "close box" (X / Esc) answer

    static void enable(); // turns scripted mode on
    static void disable(); // turns it off (boxes are shown again)
    static bool enabled();

    static void push(int answer); // queue an answer for the next box
    static void pushClose(); // the next box is closed with its close box
    static int pending(); // answers still queued

    static const QList<ShownMessage>& shown();
    static QStringList texts(); // texts of the boxes shown, in order
    static void reset(); // forget the boxes shown and the queued answers
};

} // namespace qui
