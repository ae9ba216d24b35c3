/*
 * Factory functions that create Qt controls under a parent, each passing through made() to set the
 * object name and, when the Tw geometry is set, place the control in twips. Single-line text boxes
 * and editable combos are made to show their text from its start. actionText gives the action name
 * the guard reports for a control: a button's caption without access-key marks, else the tool tip,
 * else the object name.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/ListGrid.h"
#include "platform/ui/TextStart.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace qui {

namespace {

template<class C>
C* made(C* c, const char* name, const Tw& at)
{
    // A null or empty name leaves the object name unset.
    if (name && *name)
        c->setObjectName(QString::fromLatin1(name));
    if (at.isSet())
        placeTw(c, at.left, at.top, at.width, at.height);
    return c;
}

} // namespace

QFont designFont(const QString& family, qreal points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const Tw& at)
{
    return made(new QLabel(caption, parent), name, at);
}

QLineEdit* textBox(QWidget* parent, const char* name, const Tw& at)
{
    auto* t = new QLineEdit(parent);
    showFromStart(t);
    return made(t, name, at);
}

QTextEdit* textArea(QWidget* parent, const char* name, const Tw& at)
{
    auto* t = new QTextEdit(parent);
    // Only plain text is pasted in, and Tab moves focus instead of inserting a tab.
    t->setAcceptRichText(false);
    t->setTabChangesFocus(true);
    return made(t, name, at);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const Tw& at)
{
    auto* b = new QPushButton(caption, parent);
    // Turned off so a focused button doesn't become the dialog's default button and get pressed by
    // Enter.
    b->setAutoDefault(false);
    return made(b, name, at);
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& toolTip, const Tw& at)
{
    auto* b = new QToolButton(parent);
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip);
    return made(b, name, at);
}

QComboBox* comboBox(QWidget* parent, const char* name, ComboStyle style, const Tw& at)
{
    auto* c = new QComboBox(parent);
    // Only DropDownCombo is editable; NoInsert keeps typed text out of the item list.
    if (style == ComboStyle::DropDownCombo) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        showFromStart(c->lineEdit());
    }
    return made(c, name, at);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const Tw& at)
{
    return made(new QCheckBox(caption, parent), name, at);
}

QRadioButton* optionButton(QWidget* parent, const char* name, const QString& caption, const Tw& at)
{
    return made(new QRadioButton(caption, parent), name, at);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const Tw& at)
{
    return made(new QGroupBox(caption, parent), name, at);
}

ListGrid* grid(QWidget* parent, const char* name, const Tw& at) { return made(new ListGrid(parent), name, at); }

QString actionText(const QWidget* control)
{
    if (!control)
        return QString();
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        text = b->text();
    // "&&" is a written ampersand; a single "&" marks the access key.
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    text = text.trimmed();
    // Fallbacks in order: tool tip, then object name, so a picture button still gets a name.
    if (text.isEmpty())
        text = control->toolTip().trimmed();
    if (text.isEmpty())
        text = control->objectName();
    return text;
}

} // namespace qui
