#include "platform/ui/TypingLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

namespace qui {

namespace {

// The limit as the box's validator. The box runs its validator on every change of its text, the
// program's setText() as the user's edits; setText() leaves the box unmodified, an edit of the user's
// modifies it. So a change seen with the box unmodified is the program's (or an undo back to it) and
// is taken whole; its length is what later edits may keep.
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit* box, int limit, const QValidator* inner)
        : QValidator(box), m_box(box), m_limit(limit), m_inner(inner), m_kept(int(box->text().size()))
    {}

    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override
    {
        if (m_limit > 0 && m_box && m_box->isModified()) {
            const int allowed = qMax(m_limit, m_kept);
            if (const int excess = int(input.size()) - allowed; excess > 0) {
                // What was inserted ends at the caret: its last characters go.
                const int from = qBound(0, pos - excess, int(input.size()) - excess);
                input.remove(from, excess);
                pos = qBound(0, from, int(input.size()));
            }
        }
        const State inner = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (inner != Invalid)
            m_kept = int(input.size());
        return inner;
    }

    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<QLineEdit> m_box;
    int m_limit;
    QPointer<const QValidator> m_inner;
    mutable int m_kept; // the length of the text the box last took
};

TypingLimitValidator* limitOf(const QLineEdit* box)
{
    return box ? dynamic_cast<TypingLimitValidator*>(const_cast<QValidator*>(box->validator())) : nullptr;
}

// The limit of a text area. Setting the text (setPlainText(), clear()) empties the area's undo
// history and an edit fills it: a change that leaves nothing to undo is the program's, taken whole.
class TextAreaLimit : public QObject {
public:
    TextAreaLimit(QTextEdit* area, int limit)
        : QObject(area), m_area(area), m_limit(limit), m_kept(int(area->document()->characterCount()) - 1)
    {
        connect(area, &QTextEdit::textChanged, this, [this] { changed(); });
    }

private:
    void changed()
    {
        if (m_cutting)
            return;
        QTextDocument* doc = m_area->document();
        const int size = doc->characterCount() - 1; // without the closing paragraph separator
        if (!doc->isUndoAvailable() || size <= qMax(m_limit, m_kept)) {
            m_kept = size;
            return;
        }
        const int excess = size - qMax(m_limit, m_kept);
        QTextCursor c = m_area->textCursor();
        const int end = qMax(c.position(), excess);
        c.clearSelection();
        c.setPosition(end - excess);
        c.setPosition(end, QTextCursor::KeepAnchor);
        m_cutting = true;
        c.joinPreviousEditBlock();
        c.removeSelectedText();
        c.endEditBlock();
        m_cutting = false;
        m_area->setTextCursor(c);
        m_kept = doc->characterCount() - 1;
    }

    QTextEdit* m_area;
    int m_limit;
    int m_kept; // the length of the text the area last took
    bool m_cutting = false;
};

} // namespace

void limitTyping(QTextEdit* area, int characters)
{
    if (area && characters > 0)
        new TextAreaLimit(area, characters);
}

void limitTyping(QLineEdit* box, int characters)
{
    if (!box)
        return;
    box->setMaxLength(32767); // the toolkit's own limit would cut the program's texts too
    if (TypingLimitValidator* v = limitOf(box)) {
        v->setLimit(qMax(0, characters));
        return;
    }
    if (characters <= 0)
        return;
    box->setValidator(new TypingLimitValidator(box, characters, box->validator()));
}

int typingLimit(const QLineEdit* box)
{
    const TypingLimitValidator* v = limitOf(box);
    return v && v->limit() > 0 ? v->limit() : 0;
}

} // namespace qui
