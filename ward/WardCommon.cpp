/*
 * Holds helpers the ward windows share: the connection and user from the login component when one
 * exists, stored dates shown in the regional form, centring a window, and a read-only caption and
 * box pair laid out in twips.
 */
#include "ward/WardCommon.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TypingLimit.h"

#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace ward {

qdb::Database& loginConnection()
{
    return modGlobals::gobjCurrentUser ? modGlobals::gobjCurrentUser->sqlconnection() : modGlobals::connection();
}

QString loginUser()
{
    return modGlobals::gobjCurrentUser ? modGlobals::gobjCurrentUser->EmployeeCode() : modGlobals::gstrEmployeeCode;
}

QString generalDate(const QVariant& stored)
{
    // Null and whitespace-only values give empty text. Text `qdt::parse` cannot read comes back as
    // stored, untrimmed.
    const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    if (text.isEmpty())
        return QString();
    const QDateTime t = qdt::parse(text);
    return t.isValid() ? modMain::RegionalDateTime(t) : stored.toString();
}

void centreOnScreen(QWidget* w)
{
    if (const QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

QLineEdit* lockedBox(QWidget* parent, const char* name, const QString& caption, int top, int maxLength, int width)
{
    // The caption is placed 30 twips below the box's top.
    qui::label(parent, "", caption, qui::Tw{120, top + 30, 1620, 255});
    QLineEdit* b = qui::textBox(parent, name, qui::Tw{1800, top, width, 315});
    b->setReadOnly(true);
    // A `maxLength` of 0 or less leaves typing unlimited.
    if (maxLength > 0)
        qui::limitTyping(b, maxLength);
    return b;
}

} // namespace ward
