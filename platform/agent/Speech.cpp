#include "platform/agent/Speech.h"

#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace qagent::speech {

namespace {
std::optional<QString>& overridden()
{
    static std::optional<QString> path;
    return path;
}
} // namespace

QString program()
{
    if (overridden())
        return *overridden();
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

void setProgram(const QString& path) { overridden() = path; }

void resetProgram() { overridden().reset(); }

QStringList arguments()
{
    // -b 1: the input is UTF-8; --stdin: read the whole text from standard input.
    return {QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("--stdin")};
}

} // namespace qagent::speech
