/*
 * Runs show with the message script off and answers the first active modal message box with a key
 * click from a 10 ms polling timer, while a 20 s single-shot timer closes any modal widget still
 * up.
 */
#include "RealMessage.h"

#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

QString answerRealMessage(int key, const std::function<void()>& show)
{
    const bool scripted = qui::MsgScript::enabled();
    qui::MsgScript::disable();
    auto scriptedAgain = qScopeGuard([scripted] {
        if (scripted)
            qui::MsgScript::enable();
    });
    QString text;
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow())
            return;
        // Stopping first means only the first box is read and answered.
        person.stop();
        text = box->text();
        QTest::keyClick(box, Qt::Key(key));
    });
    person.start();
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    giveUp.start(20000);
    show();
    return text;
}
