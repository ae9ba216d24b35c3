#pragma once
#include <QProcessEnvironment>
#include <QString>

// A test that must watch the program end (a fatal stop, a crash) runs one test function of its own
// program again in a child process, with scripted mode on in the child. Only the test programs hold
// this switch: the program itself has no way to turn scripted mode on from outside.
namespace testsupport {

struct ChildRun {
    bool finished = false; // false: it did not end in time (it was killed)
    bool crashed = false;
    int exitCode = 0;
    QString output; // standard output and error, merged
};

// Runs this test program with only testFunction, marked as the scripted child of that function.
// extra is added to the child's environment.
ChildRun runScriptedChild(const QString& testFunction, const QProcessEnvironment& extra = {}, int timeoutMs = 120000);

// In the test function: true when this process is the scripted child run for testFunction; scripted
// mode is then on (messages and modal windows are scripted).
bool inScriptedChild(const QString& testFunction);

} // namespace testsupport
