#include "platform/ui/Guard.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QGuiApplication>
#include <QWidget>
#include <exception>

namespace qui {

namespace detail {
int& guardDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace detail

namespace {

// A procedure name is worth telling the user; a whole statement is not.
QString reasonOf(const qdb::DbError& e)
{
    const QString where = e.where().trimmed();
    if (!where.isEmpty() && !where.contains(QLatin1Char(' ')) && where.size() <= 80)
        return where + QLatin1String(": ") + e.reason();
    return e.reason();
}

void recover()
{
    if (qdb::Database* db = qdb::Database::current()) {
        try {
            if (db->inTransaction())
                db->rollbackAll();
        } catch (const std::exception& e) {
            qWarning("guard: rollback failed: %s", e.what());
        }
    }
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

struct DepthScope {
    DepthScope() { ++detail::guardDepth(); }
    ~DepthScope() { --detail::guardDepth(); }
};

} // namespace

QString failureText(const QString& action, const QString& reason)
{
    const QString what = action.trimmed().isEmpty() ? QStringLiteral("The action") : action.trimmed();
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("unknown error") : reason.trimmed();
    return what + QLatin1String(" failed: ") + why;
}

bool guard(QWidget* window, const QString& action, const std::function<void()>& body)
{
    if (detail::guardDepth() > 0) {
        // Inside another guarded action: that one reports the failure.
        DepthScope scope;
        body();
        return true;
    }

    QString reason;
    {
        DepthScope scope;
        try {
            body();
            return true;
        } catch (const qdb::DbError& e) {
            qWarning("guard: %s failed: %s", qPrintable(action), e.what());
            reason = reasonOf(e);
        } catch (const std::exception& e) {
            qWarning("guard: %s failed: %s", qPrintable(action), e.what());
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            qWarning("guard: %s failed with an unknown exception", qPrintable(action));
            reason = QStringLiteral("unexpected error");
        }
    }
    recover();
    QWidget* parent = window && window->isVisible() ? window : nullptr;
    msgBox(parent, failureText(action, reason), vbOKOnly | vbCritical);
    return false;
}

} // namespace qui
