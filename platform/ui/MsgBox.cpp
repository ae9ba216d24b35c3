/*
 * Answers each message-box request either by showing a modal QMessageBox or, in scripted mode, by
 * taking a queued test answer and recording the box. Both paths decode the style through
 * msgAnswers, msgDefaultAnswer and msgCloseAnswer, so a scripted answer and a real click agree on
 * buttons, default and close answer. The answer queue and the record share one function-local
 * static used by msgBox and the MsgScript calls, and reset() empties both.
 */
#include "platform/ui/MsgBox.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QStringList>

namespace qui {

namespace {

// Queued test answers, oldest first, and each box msgBox handled while scripted, in order.
struct ScriptState {
    QQueue<int> answers;
    QList<ShownMessage> shown;
};

ScriptState& script()
{
    static ScriptState s;
    return s;
}

QString shownTitle(const QString& title) { return title.isEmpty() ? QCoreApplication::applicationName() : title; }

QMessageBox::StandardButton toStandard(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon toIcon(int style)
{
    switch (msgIcon(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The answer of a scripted box. Stops the program when the test queued an impossible answer.
int scriptedAnswer(const QString& text, int style)
{
    ScriptState& s = script();
    // An empty queue answers as a press of Enter would: with the default button.
    if (s.answers.isEmpty())
        return msgDefaultAnswer(style);
    int a = s.answers.dequeue();
    // A queued close maps by style, so a vbYesNo box closed this way gives vbNo.
    if (a == MsgScript::CloseBox)
        return msgCloseAnswer(style);
    if (!msgAnswers(style).contains(a))
        qFatal("MsgScript: answer %d is not a button of the message box \"%s\" (style %d)", a, qPrintable(text), style);
    return a;
}

int showBox(QWidget* parent, const QString& text, int style, const QString& title)
{
    // With no parent given, the box sits over the active modal window, else the active window,
    // else over nothing.
    if (!parent)
        parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();

    QMessageBox box(parent);
    // A dialog to the window manager: over its owner, a title and a close box, no minimise or
    // maximise button, a fixed size.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(toIcon(style));

    const QList<int> answers = msgAnswers(style);
    QMap<QAbstractButton*, int> answerOf;
    // Each button's answer is keyed by its button pointer, so the clicked button maps straight
    // back to its answer.
    for (int a : answers)
        answerOf.insert(box.addButton(toStandard(a)), a);
    const int def = msgDefaultAnswer(style);
    const int esc = msgCloseAnswer(style);
    for (auto it = answerOf.cbegin(); it != answerOf.cend(); ++it) {
        if (it.value() == def)
            box.setDefaultButton(qobject_cast<QPushButton*>(it.key()));
        if (it.value() == esc)
            box.setEscapeButton(it.key());
    }

    // A box shown under the hourglass gets the ordinary pointer while it is up.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors stack, so the matching restore below pops only this arrow and the hourglass
    // comes back.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        detail::GuardBoundary boundary; // handlers running while the box is up act on their own
        box.exec();
    }
    if (busy)
        QGuiApplication::restoreOverrideCursor();

    // The close box clicks the escape button, so the answer is always the fixed one above.
    return answerOf.value(box.clickedButton(), esc);
}

} // namespace

QList<int> msgAnswers(int style)
{
    switch (msgButtons(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgDefaultAnswer(int style)
{
    const QList<int> answers = msgAnswers(style);
    // Style 4+32+256 (Yes/No, question, second default) gives index 1, so vbNo; vbDefaultButton3
    // on a Yes/No box gives index 2, which is out of range, so the first answer, vbYes, is used.
    const int index = (style & 0x300) >> 8; // 0, 1 or 2
    return answers.value(index, answers.first());
}

int msgCloseAnswer(int style)
{
    const QList<int> answers = msgAnswers(style);
    // Order matters: Yes/No/Cancel has both buttons, and Cancel wins.
    if (answers.contains(vbCancel))
        return vbCancel;
    if (answers.contains(vbNo))
        return vbNo;
    return answers.first(); // OK for OK only, Abort for Abort/Retry/Ignore
}

int msgBox(const QString& text, int buttons, const QString& title) { return msgBox(nullptr, text, buttons, title); }

int msgBox(QWidget* parent, const QString& text, int buttons, const QString& title)
{
    const QString t = shownTitle(title);
    // No window appears; the record keeps the whole style and the title as it would have been
    // shown.
    if (scriptedMode()) {
        const int answer = scriptedAnswer(text, buttons);
        script().shown.append({text, t, buttons, answer});
        return answer;
    }
    return showBox(parent, text, buttons, t);
}

// These flip the switch that ModalScript also uses, so disable() ends scripted modal windows as
// well.
void MsgScript::enable() { setScriptedMode(true); }
void MsgScript::disable() { setScriptedMode(false); }
bool MsgScript::enabled() { return scriptedMode(); }
void MsgScript::push(int answer) { script().answers.enqueue(answer); }
void MsgScript::pushClose() { script().answers.enqueue(CloseBox); }
int MsgScript::pending() { return int(script().answers.size()); }
const QList<ShownMessage>& MsgScript::shown() { return script().shown; }

QStringList MsgScript::texts()
{
    QStringList out;
    for (const ShownMessage& m : script().shown)
        out << m.text;
    return out;
}

void MsgScript::reset()
{
    // Scripted mode itself stays as it was.
    script().answers.clear();
    script().shown.clear();
}

} // namespace qui
