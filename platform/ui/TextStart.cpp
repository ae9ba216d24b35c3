#include "platform/ui/TextStart.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace qui {

namespace {

const char* const kHelperName = "qui_showFromStart";

// Whether a key press edits the text of a line edit it reaches.
bool editingKey(const QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return true;
    for (QKeySequence::StandardKey edit : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                                           QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                           QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (k->matches(edit))
            return true;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = k->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

class StartHelper : public QObject {
public:
    explicit StartHelper(QLineEdit* box) : QObject(box), m_box(box)
    {
        setObjectName(QString::fromLatin1(kHelperName));
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    }

    // User input reached the box: what changes its text until the event loop comes back (the
    // handlers of that input, synchronously) is the user's typing. A nested loop (a modal window a
    // handler opens) ends it too.
    void typing()
    {
        m_typing = true;
        QMetaObject::invokeMethod(this, [this] { m_typing = false; }, Qt::QueuedConnection);
    }
    // Input that edits nothing (Enter, a move): what follows is the program's.
    void notTyping() { m_typing = false; }

private:
    void changed()
    {
        // setText() clears the box's modified flag; an edit sets it.
        if (m_typing || !m_box || m_box->isModified())
            return;
        // A paste, cut or undo from the box's own context menu (its menu lives until it has acted).
        if (m_box->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            return;
        m_box->setCursorPosition(0);
    }

    QPointer<QLineEdit> m_box;
    bool m_typing = false;
};

StartHelper* helperOf(const QObject* o)
{
    if (!o)
        return nullptr;
    if (const auto* combo = qobject_cast<const QComboBox*>(o)) // an editable combo takes the keys of its line edit
        o = combo->lineEdit();
    QObject* h = o ? o->findChild<QObject*>(QString::fromLatin1(kHelperName), Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<StartHelper*>(h);
}

// Sees user input on its way to any box with a helper, before every filter of the box (one of
// which may take the key and edit the box itself, as the upper-case filter does).
class InputWatch : public QObject {
public:
    explicit InputWatch(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (StartHelper* h = helperOf(o)) {
                if (editingKey(static_cast<QKeyEvent*>(e)))
                    h->typing();
                else
                    h->notTyping();
            }
            break;
        case QEvent::InputMethod:
        case QEvent::Drop:
            if (StartHelper* h = helperOf(o))
                h->typing();
            break;
        case QEvent::MouseButtonRelease: // the middle button pastes the selection
            if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
                if (StartHelper* h = helperOf(o))
                    h->typing();
            break;
        default: break;
        }
        return false;
    }
};

void watchInput()
{
    static QPointer<InputWatch> watch;
    if (!watch && qApp) {
        watch = new InputWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

} // namespace

void showFromStart(QLineEdit* box)
{
    if (!box || helperOf(box))
        return;
    watchInput();
    new StartHelper(box);
}

} // namespace qui
