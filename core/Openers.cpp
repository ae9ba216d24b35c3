/*
 * Keeps the process-wide table of openers, keyed by window name with blanks removed and in lower
 * case. Each entry holds the hand-over type its opener takes and the opener as a type-erased
 * function. The templates of Openers.h register through detail::add and look up through
 * detail::find, which checks the caller's hand-over type against the registered one. show()
 * displays a window as its hand-over asks and marks the hand-over shown.
 */
#include "core/Openers.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QHash>
#include <QWidget>

namespace openers {

namespace {

struct Entry {
    QString name;
    std::type_index type = std::type_index(typeid(void));
    QString typeName;
    detail::Erased open;
};

// Window names compare without regard to case, as the program's other names do.
QHash<QString, Entry>& table()
{
    // Built on its first use, so registration at start-up always finds a table.
    static QHash<QString, Entry> t;
    return t;
}

// "frmRequest " and "FRMREQUEST" give the same key "frmrequest".
QString key(const QString& window) { return window.trimmed().toLower(); }

} // namespace

namespace detail {

void add(const QString& window, std::type_index type, const char* typeName, Erased open)
{
    // Adding a name again replaces its entry; the trimmed name in its given case is kept for
    // registered().
    table().insert(key(window), Entry{window.trimmed(), type, QString::fromLatin1(typeName), std::move(open)});
}

const Erased* find(const QString& window, std::type_index type, const char* typeName)
{
    const auto it = table().constFind(key(window));
    if (it == table().constEnd())
        return nullptr;
    // The wrong hand-over type throws instead of giving null, so it is not taken for a window that
    // is not available yet.
    if (it->type != type)
        throw std::logic_error(QStringLiteral("%1 is opened with a hand-over of type %2, not %3")
                                   .arg(window, it->typeName, QString::fromLatin1(typeName))
                                   .toStdString());
    return &it->open;
}

} // namespace detail

QString notAvailableText(const QString& caption) { return caption + QStringLiteral(" is not available yet."); }

void notAvailable(const QString& caption) { qui::msgBox(notAvailableText(caption), qui::vbOKOnly | qui::vbInformation); }

bool isRegistered(const QString& window) { return table().contains(key(window)); }

QStringList registered()
{
    QStringList names;
    for (const Entry& e : table())
        names << e.name;
    names.sort();
    return names;
}

void clear() { table().clear(); }

void show(QWidget* w, HandOver& h)
{
    h.Shown = true;
    // A modeless hand-over, or a window already visible, is brought up modelessly; only a hidden
    // window with Modal set is shown modally.
    if (!h.Modal || w->isVisible())
        qui::showModeless(w);
    else
        qui::showModal(w);
}

} // namespace openers
