/*
 * Starts this test executable again as a child that runs one test function. An environment
 * variable marks the child, and the child checks it to switch message and modal scripting on. The
 * parent waits with a timeout, kills the child on overrun, and collects its exit status and merged
 * output.
 */
#include "ScriptedChild.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

namespace {
const char* const kChildVariable = "QUELLORA_TEST_CHILD";
}

ChildRun runScriptedChild(const QString& testFunction, const QProcessEnvironment& extra, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    // Inserted after extra, so the caller's variables cannot override the marker.
    env.insert(QString::fromLatin1(kChildVariable), testFunction);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    ChildRun run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    run.crashed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

bool inScriptedChild(const QString& testFunction)
{
    if (qEnvironmentVariable(kChildVariable) != testFunction)
        return false;
    qui::MsgScript::enable();
    qui::ModalScript::enable();
    return true;
}

} // namespace testsupport
