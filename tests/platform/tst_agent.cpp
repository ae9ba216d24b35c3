// The animated characters: character files, the request queue, speech balloon, voice and click.
#include "platform/agent/AgentControl.h"
#include "platform/agent/Speech.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace qagent;

namespace {

QString besideDir()
{
    // CTest passes the source folder; the character files are committed under resources/beside.
    return QDir(qEnvironmentVariable("QUELLORA_SOURCE_DIR")).filePath(QStringLiteral("resources/beside"));
}

// Drives the character's frame timer until nothing plays or waits; returns the time the timer
// would have taken. Bounded, so a fault cannot hang the test.
int runToEnd(Character* c, int maxTicks = 5000)
{
    int ms = 0;
    for (int ticks = 0; c->busy() && ticks < maxTicks; ++ticks) {
        c->onFrameTimer();
        if (c->frameTimer()->isActive())
            ms += c->frameTimer()->interval();
    }
    return ms;
}

// A small character: a one-frame RestPose plus the given animations of three frames each.
CharacterData tinyData(const QStringList& animations = {})
{
    CharacterData d;
    d.name = QStringLiteral("tiny");
    d.size = QSize(20, 24);
    for (int i = 0; i < 3; ++i) {
        QImage img(d.size, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(60 * i, 120, 200));
        d.frameIds << QStringLiteral("f%1").arg(i);
        d.frames << img;
    }
    d.animations << Animation{QStringLiteral("RestPose"), {AnimationFrame{0, 500}}};
    for (const QString& n : animations)
        d.animations << Animation{n, {AnimationFrame{0, 100}, AnimationFrame{1, 100}, AnimationFrame{2, 100}}};
    return d;
}

QString validPng(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QString::fromLatin1(png.toBase64());
}

bool hasDrawnPixels(const QImage& img)
{
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            opaque += qAlpha(img.pixel(x, y)) > 200;
    return opaque > img.width() * img.height() / 10;
}

// The widget a window system gives a click at `global` to: the control under the point in the
// top-level window there that takes input, the characters' always-on-top windows before the others.
// The offscreen platform routes no click by its position, so the test finds the window as X11 under
// a window manager does: a window marked transparent for input lets a click through, unless the
// manager has put its frame around the window (the frame takes the click then).
QWidget* receiverAt(QPoint global)
{
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QWindow* native = w->windowHandle();
        if (!w->isVisible() || !w->geometry().contains(global) || !native)
            continue;
        if (native->flags().testFlag(Qt::WindowTransparentForInput) && native->flags().testFlag(Qt::X11BypassWindowManagerHint))
            continue;
        if (!top || (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
            top = w;
    }
    if (!top)
        return nullptr;
    QWidget* child = top->childAt(top->mapFromGlobal(global));
    return child ? child : top;
}

void clickAt(QPoint global)
{
    QWidget* w = receiverAt(global);
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFromGlobal(global));
}

} // namespace

class TestAgent : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        speech::setProgram(QString()); // no voice unless a test brings its own
    }

    // The program's character files survive writing and reading: every frame, every animation.
    void characterFilesRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("merlin") << QStringLiteral("merlin.acs");
        QTest::newRow("Vedid") << QStringLiteral("Vedid.acs");
    }
    void characterFilesRoundTrip()
    {
        QFETCH(QString, file);
        const CharacterData shipped = CharacterData::load(QDir(besideDir()).filePath(file));
        QCOMPARE(shipped.size, QSize(128, 160));
        QVERIFY(hasDrawnPixels(shipped.frames.value(shipped.animation(QStringLiteral("RestPose"))->frames[0].frame)));
        const QString path = m_tmp.filePath(file);
        shipped.save(path);
        const CharacterData back = CharacterData::load(path);
        QCOMPARE(back.name, shipped.name);
        QCOMPARE(back.size, shipped.size);
        QCOMPARE(back.frameIds, shipped.frameIds);
        for (qsizetype i = 0; i < shipped.frames.size(); ++i)
            QCOMPARE(back.frames[i], shipped.frames[i]);
        QCOMPARE(back.animationNames(),
                 (QStringList{"RestPose", "Show", "Hide", "Speak", "Move", "Wave", "Greet", "Announce", "GetAttention", "Explain",
                              "Pleased", "Idle1_1", "MailCheckFull", "MailNext", "MailReturn"}));
        for (qsizetype a = 0; a < shipped.animations.size(); ++a) {
            QCOMPARE(back.animations[a].frames.size(), shipped.animations[a].frames.size());
            for (qsizetype k = 0; k < shipped.animations[a].frames.size(); ++k) {
                QCOMPARE(back.animations[a].frames[k].frame, shipped.animations[a].frames[k].frame);
                QCOMPARE(back.animations[a].frames[k].durationMs, shipped.animations[a].frames[k].durationMs);
            }
        }
    }

    // The two files beside the program load, under names matched without regard to case, and have
    // every animation the notices play.
    void loadProgramCharacters()
    {
        AgentControl agents;
        Character* merlin = agents.load(QStringLiteral("merlin"), QDir(besideDir()).filePath(QStringLiteral("merlin.acs")));
        Character* vedid = agents.load(QStringLiteral("Vedid"), QDir(besideDir()).filePath(QStringLiteral("Vedid.acs")));
        QCOMPARE(agents.character(QStringLiteral("MERLIN")), merlin);
        QCOMPARE(agents.character(QStringLiteral("vedid")), vedid);
        QCOMPARE(vedid->name(), QStringLiteral("Vedid"));
        QVERIFY(merlin->hasAnimation(QStringLiteral("announce")));
        for (const char* a : {"Wave", "MailCheckFull", "MailNext", "MailReturn", "GetAttention", "idle1_1"})
            QVERIFY2(vedid->hasAnimation(QString::fromLatin1(a)), a);
        QVERIFY(!merlin->visible());
        QVERIFY(!vedid->visible());

        QVERIFY_THROWS_EXCEPTION(AgentError, agents.character(QStringLiteral("nobody")));
        QCOMPARE(agents.find(QStringLiteral("nobody")), nullptr);
        try {
            agents.load(QStringLiteral("Merlin"), QDir(besideDir()).filePath(QStringLiteral("merlin.acs")));
            QFAIL("a second load under the same name must fail");
        } catch (const AgentError& e) {
            QCOMPARE(e.message(), QStringLiteral("Character \"Merlin\" is already loaded."));
        }
        QCOMPARE(agents.names().size(), 2);
    }

    // A missing or broken file fails with a message naming the file and the fault; nothing loads.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty with fileMissing: no file at all
        QTest::addColumn<bool>("fileMissing");
        QTest::addColumn<QString>("expected");

        const QByteArray head = "QUELLORA-CHARACTER 1\nname t\nsize 20 24\n";
        const QByteArray frame = "frame a " + validPng(20, 24).toLatin1() + "\n";
        const QByteArray rest = "animation RestPose a/100\n";
        QTest::newRow("missing") << QByteArray() << true << QStringLiteral("was not found");
        QTest::newRow("empty") << QByteArray() << false << QStringLiteral("not a character file");
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n....") << false << QStringLiteral("not a character file");
        QTest::newRow("version") << QByteArray("QUELLORA-CHARACTER 7\n") << false
                                 << QStringLiteral("format version 7 is not supported");
        QTest::newRow("size too big") << QByteArray("QUELLORA-CHARACTER 1\nname t\nsize 20 5000\n") << false
                                      << QStringLiteral("line 3: the size must be");
        QTest::newRow("size not a number") << QByteArray("QUELLORA-CHARACTER 1\nname t\nsize 20 2x\n") << false
                                           << QStringLiteral("line 3: the size must be");
        QTest::newRow("frame before size") << QByteArray("QUELLORA-CHARACTER 1\nname t\n" + frame) << false
                                           << QStringLiteral("line 3: a frame comes before");
        QTest::newRow("bad base64") << QByteArray(head + "frame a ***\n") << false
                                    << QStringLiteral("line 4: the picture of frame \"a\" is not valid base64");
        QTest::newRow("not a png") << QByteArray(head + "frame a " + QByteArray("hello").toBase64() + "\n") << false
                                   << QStringLiteral("not a readable PNG");
        QTest::newRow("wrong frame size") << QByteArray(head + "frame a " + validPng(21, 24).toLatin1() + "\n") << false
                                          << QStringLiteral("frame \"a\" is 21 x 24 pixels");
        QTest::newRow("duplicate frame") << QByteArray(head + frame + frame) << false
                                         << QStringLiteral("line 5: frame \"a\" is declared twice");
        QTest::newRow("unknown frame") << QByteArray(head + frame + "animation RestPose b/100\n") << false
                                       << QStringLiteral("uses frame \"b\", which is not declared");
        QTest::newRow("duration") << QByteArray(head + frame + "animation RestPose a/0\n") << false
                                  << QStringLiteral("is not <frame>/<milliseconds>");
        QTest::newRow("duplicate animation") << QByteArray(head + frame + rest + "animation restpose a/100\n") << false
                                             << QStringLiteral("line 6: animation \"restpose\" is declared twice");
        QTest::newRow("no RestPose") << QByteArray(head + frame + "animation Wave a/100\n") << false
                                     << QStringLiteral("has no RestPose animation");
        QTest::newRow("no frames") << QByteArray(head) << false << QStringLiteral("has no frames");
        QTest::newRow("unknown directive") << QByteArray(head + frame + rest + "sound ding.wav\n") << false
                                           << QStringLiteral("line 6: unknown directive \"sound\"");
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, fileMissing);
        QFETCH(QString, expected);
        const QString path = fileMissing
                                 ? m_tmp.filePath(QStringLiteral("absent.acs"))
                                 : writeFile(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".acs", contents);
        AgentControl agents;
        try {
            agents.load(QStringLiteral("x"), path);
            QFAIL("the file must be refused");
        } catch (const AgentError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QVERIFY(agents.names().isEmpty());
    }

    // Requests play one after the other in the order made; the balloon shows while speaking; a
    // hidden character plays and says nothing; an unknown animation is ignored.
    void requestsPlayInOrder()
    {
        Character c(QStringLiteral("tiny"), tinyData({QStringLiteral("Show"), QStringLiteral("Wave"), QStringLiteral("Hide")}));
        QSignalSpy started(&c, &Character::requestStarted);
        QSignalSpy completed(&c, &Character::requestCompleted);

        const int early = c.Play(QStringLiteral("Wave")); // while hidden: completes at once
        QCOMPARE(c.Play(QStringLiteral("NoSuchAnimation")), 0);
        const QList<int> ids = {early, c.Show(), c.Play(QStringLiteral("wave")), c.Speak(QStringLiteral("Hello there")),
                                c.Hide()};
        QVERIFY(!ids.contains(0));
        QVERIFY(c.busy());
        QCOMPARE(c.waitingCount(), 5);
        QVERIFY(!c.visible()); // nothing happens before the timer runs

        c.onFrameTimer(); // the hidden Play completes, Show starts
        QCOMPARE(completed.value(0).value(0).toInt(), early);
        QVERIFY(c.visible());
        QCOMPARE(c.playing(), Character::Kind::Show);
        QCOMPARE(c.currentAnimation(), QStringLiteral("Show"));

        while (c.playing() != Character::Kind::Speak && c.busy())
            c.onFrameTimer();
        QCOMPARE(c.balloonText(), QStringLiteral("Hello there"));
        QVERIFY(c.balloon()->isVisible());
        const int reach = Character::kBalloonOverlap;
        QVERIFY(c.balloon()->x() + c.balloon()->width() <= c.position().x() + reach ||
                c.balloon()->x() >= c.position().x() + c.size().width() - reach); // beside, not over it

        runToEnd(&c);
        QVERIFY(!c.busy());
        QVERIFY(!c.visible());
        QVERIFY(c.balloonText().isEmpty());
        QVERIFY(!c.frameTimer()->isActive());
        QList<int> startOrder, endOrder;
        for (const auto& s : started)
            startOrder << s[0].toInt();
        for (const auto& s : completed)
            endOrder << s[0].toInt();
        QCOMPARE(startOrder, ids);
        QCOMPARE(endOrder, ids);

        // Speaking while hidden shows no balloon.
        c.Speak(QStringLiteral("nobody hears this"));
        c.onFrameTimer();
        QVERIFY(!c.busy());
        QVERIFY(!c.balloon()->isVisible());
    }

    // MoveTo glides a shown character in steps, places a hidden one at once, and keeps the whole
    // character on the screen (a spot beyond a smaller screen leaves it in sight).
    void moveTo_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("expected"); // relative to the screen's bottom right when negative
        QTest::newRow("shown, on screen") << true << QPoint(200, 1) << QPoint(200, 1);
        QTest::newRow("hidden, on screen") << false << QPoint(40, 60) << QPoint(40, 60);
        QTest::newRow("shown, beyond the right edge") << true << QPoint(5000, 200) << QPoint(-1, 200);
        QTest::newRow("hidden, above and left") << false << QPoint(-300, -50) << QPoint(0, 0);
    }
    void moveTo()
    {
        QFETCH(bool, shown);
        QFETCH(QPoint, target);
        QFETCH(QPoint, expected);
        Character c(QStringLiteral("tiny"), tinyData({QStringLiteral("Move")}));
        const QRect s = screen();
        const QPoint want(expected.x() < 0 ? s.right() + 1 - c.size().width() : s.left() + expected.x(),
                          expected.y() < 0 ? s.bottom() + 1 - c.size().height() : s.top() + expected.y());
        if (shown) {
            c.Show();
            runToEnd(&c);
        }
        const QPoint start = c.position();
        c.MoveTo(target.x(), target.y());
        c.onFrameTimer();
        if (shown) {
            QCOMPARE(c.playing(), Character::Kind::Move);
            QCOMPARE(c.position(), start);
            c.onFrameTimer();
            QVERIFY(c.position() != start && c.position() != want); // on its way
            QCOMPARE(c.currentAnimation(), QStringLiteral("Move"));
            QVERIFY(runToEnd(&c) <= Character::kMaxMoveMs);
        }
        QVERIFY(!c.busy());
        QCOMPARE(c.position(), want);
        QCOMPARE(c.window()->pos(), want);
        QCOMPARE(c.visible(), shown);
    }

    // StopAll (and Stop) end the playing request and drop the waiting ones; the character stays
    // shown where it is, its balloon closes, and it takes new requests afterwards.
    void stopAllEmptiesTheQueue_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("StopAll") << true;
        QTest::newRow("Stop") << false;
    }
    void stopAllEmptiesTheQueue()
    {
        QFETCH(bool, all);
        Character c(QStringLiteral("tiny"), tinyData({QStringLiteral("Wave")}));
        QVERIFY(
            c.queue({Character::Step::show(), Character::Step::moveTo(100, 100), Character::Step::speak(QStringLiteral("one")),
                     Character::Step::play(QStringLiteral("Wave")), Character::Step::speak(QStringLiteral("two"))}));
        while (c.playing() != Character::Kind::Speak)
            c.onFrameTimer();
        const QPoint at = c.position();
        QCOMPARE(c.waitingCount(), 2);
        all ? c.StopAll() : c.Stop();
        QVERIFY(!c.busy());
        QCOMPARE(c.waitingCount(), 0);
        QVERIFY(c.visible());
        QCOMPARE(c.position(), at);
        QVERIFY(c.balloonText().isEmpty());
        QVERIFY(!c.frameTimer()->isActive());
        QCOMPARE(c.currentAnimation(), QStringLiteral("RestPose"));

        QVERIFY(c.Hide() > 0);
        runToEnd(&c);
        QVERIFY(!c.visible());
    }

    // The queue stays bounded: a sequence is refused while the previous one still waits, single
    // requests are refused once the queue is full, and busy() tells the caller to hold off.
    void queueIsBounded()
    {
        Character c(QStringLiteral("tiny"), tinyData({QStringLiteral("Wave"), QStringLiteral("GetAttention")}));
        const QList<Character::Step> seq = {Character::Step::play(QStringLiteral("Wave")), Character::Step::show(),
                                            Character::Step::play(QStringLiteral("NotThere")),
                                            Character::Step::speak(QStringLiteral("hi")),
                                            Character::Step::play(QStringLiteral("GetAttention"))};
        QVERIFY(!c.busy());
        QVERIFY(c.queue(seq));
        QCOMPARE(c.waitingCount(), 4); // the unknown animation is left out
        QVERIFY(c.busy());
        QVERIFY(!c.queue(seq)); // the previous sequence still waits
        QCOMPARE(c.waitingCount(), 4); // all or nothing
        while (c.waitingCount() > 0)
            c.onFrameTimer();
        QVERIFY(c.busy()); // its last request still plays...
        QVERIFY(c.queue(seq)); // ...but nothing waits: the next one may queue
        c.setMaxWaiting(4);
        QVERIFY(c.queue(seq)); // a caller may allow more to wait
        QVERIFY(!c.queue(seq));
        c.StopAll();

        for (int i = 0; i < Character::kCapacity; ++i)
            QVERIFY(c.Speak(QStringLiteral("x")) > 0);
        QCOMPARE(c.Speak(QStringLiteral("one too many")), 0);
        QCOMPARE(c.Show(), 0);
        QCOMPARE(c.waitingCount(), Character::kCapacity);
        c.setMaxWaiting(1000);
        QVERIFY(!c.queue({Character::Step::show()})); // a full queue takes no sequence either
        c.StopAll();
        QVERIFY(c.Show() > 0);
    }

    // A click on the character is the character's click (and the control's, by name); a drag
    // moves it instead.
    void clickEmitsClicked()
    {
        AgentControl agents;
        Character* v = agents.load(QStringLiteral("Vedid"), QDir(besideDir()).filePath(QStringLiteral("Vedid.acs")));
        QSignalSpy clicked(v, &Character::clicked);
        QSignalSpy byName(&agents, &AgentControl::clicked);
        v->Show();
        v->MoveTo(100, 100);
        runToEnd(v);
        QWidget* w = v->window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint body(w->width() / 2, w->height() * 2 / 3);
        QTest::mouseClick(w, Qt::LeftButton, {}, body);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(byName.count(), 1);
        QCOMPARE(byName[0][0].toString(), QStringLiteral("Vedid"));
        QTest::mouseClick(w, Qt::RightButton, {}, body);
        QCOMPARE(clicked.count(), 1);

        QTest::mousePress(w, Qt::LeftButton, {}, body);
        QTest::mouseMove(w, body + QPoint(30, 20));
        QTest::mouseRelease(w, Qt::LeftButton, {}, body + QPoint(30, 20));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(v->position(), QPoint(130, 120));
    }

    // The balloon is for reading only: a click where it stands reaches the control under it, and
    // a click on the character's figure beside it is still the character's click.
    void balloonTakesNoClick()
    {
        QWidget form;
        form.setGeometry(screen());
        auto* under = new QPushButton(QStringLiteral("User Log"), &form);
        under->setGeometry(form.rect());
        QSignalSpy pushed(under, &QPushButton::clicked);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        AgentControl agents;
        Character* merlin = agents.load(QStringLiteral("merlin"), QDir(besideDir()).filePath(QStringLiteral("merlin.acs")));
        QSignalSpy clicked(merlin, &Character::clicked);
        merlin->Show();
        merlin->MoveTo(screen().center().x(), screen().top() + 40);
        runToEnd(merlin);
        merlin->Speak(QStringLiteral("You have discharge notice."));
        merlin->onFrameTimer();
        QWidget* balloon = merlin->balloon();
        QVERIFY(balloon->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(balloon));
        const QRect over = balloon->geometry();
        QVERIFY(QRect(under->mapToGlobal(QPoint(0, 0)), under->size()).contains(over.center()));
        const QWidget* figure = merlin->window();
        const QPoint body = figure->mapToGlobal(QPoint(figure->width() / 2, figure->height() * 2 / 3));
        QVERIFY(!over.contains(body));

        clickAt(over.center());
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(balloon->isVisible()); // it goes on speaking

        clickAt(body);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(pushed.count(), 1);
        merlin->Stop();
    }

    // With a speech engine the text goes to it on standard input, literally; the balloon stays up
    // while the voice still speaks, and Stop silences it. Without an engine, nothing is started.
    void speaksAloudWhenAnEngineIsPresent()
    {
        const QString said = m_tmp.filePath(QStringLiteral("said.txt"));
        const QString args = m_tmp.filePath(QStringLiteral("args.txt"));
        const QString engine =
            writeFile(QStringLiteral("fake-speech"),
                      QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\ncat > '%2'\nsleep \"${FAKE_SPEECH_SLEEP:-0}\"\n")
                          .arg(args, said)
                          .toUtf8());
        QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        speech::setProgram(engine);
        auto restore = qScopeGuard([] {
            speech::setProgram(QString());
            qunsetenv("FAKE_SPEECH_SLEEP");
        });

        Character c(QStringLiteral("tiny"), tinyData());
        c.Show();
        runToEnd(&c);
        const QString text = QStringLiteral("-q $(rm -rf /) \"You have a pending request!\" ünïcode");
        c.Speak(text);
        c.onFrameTimer();
        QVERIFY(c.speaking());
        QTRY_VERIFY(!c.speaking());
        QFile f(said);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), text);
        QFile a(args);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(a.readAll()).split('\n', Qt::SkipEmptyParts), speech::arguments());
        runToEnd(&c);

        qputenv("FAKE_SPEECH_SLEEP", "30");
        c.Speak(QStringLiteral("a long speech"));
        c.onFrameTimer();
        for (int ms = 0; ms < Character::speakDurationMs(QStringLiteral("a long speech")) + 500; ms += c.frameTimer()->interval())
            c.onFrameTimer();
        QCOMPARE(c.playing(), Character::Kind::Speak); // the voice is not done: the balloon stays
        QVERIFY(!c.balloonText().isEmpty());
        c.Stop();
        QVERIFY(!c.speaking());

        speech::setProgram(QString());
        c.Speak(QStringLiteral("silent"));
        c.onFrameTimer();
        QCOMPARE(c.balloonText(), QStringLiteral("silent"));
        QVERIFY(!c.speaking());
    }

    // The pending-request and discharge announcements, as the main window sends them, play
    // through with the program's characters in bounded time.
    void announcementSequencesPlayThrough()
    {
        AgentControl agents;
        Character* merlin = agents.load(QStringLiteral("merlin"), QDir(besideDir()).filePath(QStringLiteral("merlin.acs")));
        Character* vedid = agents.load(QStringLiteral("Vedid"), QDir(besideDir()).filePath(QStringLiteral("Vedid.acs")));
        using S = Character::Step;
        const QString pending = QStringLiteral("You have a pending request!");
        const QString check = QStringLiteral("Check your pending request list!");
        QVERIFY(vedid->queue({S::play(QStringLiteral("Wave")), S::show(), S::moveTo(1150, 200),
                              S::play(QStringLiteral("MailCheckFull")), S::speak(pending), S::play(QStringLiteral("MailNext")),
                              S::speak(pending), S::speak(pending), S::play(QStringLiteral("MailReturn")),
                              S::play(QStringLiteral("GetAttention")), S::speak(pending), S::speak(check), S::speak(pending),
                              S::speak(check), S::play(QStringLiteral("idle1_1"))}));
        QCOMPARE(vedid->waitingCount(), 15);
        // The pending poll offers the sequence every second; while it plays, the offer is refused.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 1000; ++i)
            QVERIFY(!vedid->queue({S::play(QStringLiteral("Wave")), S::show(), S::speak(pending)}));
        qInfo("a refused sequence costs %.2f us", clock.nsecsElapsed() / 1000.0 / 1000.0);
        QCOMPARE(vedid->waitingCount(), 15);
        QVERIFY(merlin->queue({S::show(), S::moveTo(200, 1), S::play(QStringLiteral("announce")),
                               S::speak(QStringLiteral("You have discharge notice."))}));
        const int vedidMs = runToEnd(vedid);
        const int merlinMs = runToEnd(merlin);
        qInfo("Vedid's sequence plays %d ms, merlin's %d ms", vedidMs, merlinMs);
        QVERIFY(!vedid->busy() && !merlin->busy());
        QVERIFY(vedid->visible() && merlin->visible());
        QVERIFY(vedidMs > 10000 && vedidMs < 60000);
        QVERIFY(merlinMs > 2000 && merlinMs < 10000);
        QCOMPARE(merlin->position(), screen().topLeft() + QPoint(200, 1));
    }

    // Both characters show their drawings in their windows, and the speech balloon goes beside
    // the character where there is room (on the left here) with its text drawn.
    void charactersShowTheirDrawings()
    {
        AgentControl agents;
        for (const char* n : {"merlin", "Vedid"}) {
            Character* c = agents.load(QString::fromLatin1(n), QDir(besideDir()).filePath(QString::fromLatin1(n) + ".acs"));
            c->Show();
            runToEnd(c);
            const QImage shot = c->window()->grab().toImage();
            QCOMPARE(shot.size(), c->size());
            QVERIFY(hasDrawnPixels(shot));
            const CharacterData& d = c->data();
            const QImage rest = d.frames[d.animation(QStringLiteral("RestPose"))->frames[0].frame];
            QCOMPARE(shot.convertToFormat(QImage::Format_ARGB32), rest.convertToFormat(QImage::Format_ARGB32));
        }
        Character* v = agents.character(QStringLiteral("Vedid"));
        v->MoveTo(400, 150);
        v->Speak(QStringLiteral("Check your pending request list!"));
        while (v->playing() != Character::Kind::Speak)
            v->onFrameTimer();
        const QImage balloon = v->balloon()->grab().toImage();
        const QPoint off = v->balloon()->pos() - v->position();
        QVERIFY(off.x() < 0); // there is room on the left: the balloon is there
        QVERIFY(hasDrawnPixels(balloon));
        int ink = 0; // the words: dark pixels inside the balloon
        for (int y = 0; y < balloon.height(); ++y)
            for (int x = 0; x < balloon.width(); ++x)
                ink += qAlpha(balloon.pixel(x, y)) > 200 && qGray(balloon.pixel(x, y)) < 80;
        QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
    }

    // The characters never take the keyboard focus: showing, playing, moving, speaking and a click
    // leave the focus in the window where the user was typing, and that window stays active.
    void charactersNeverTakeTheFocus()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("form"));
        auto* first = new QLineEdit(&form);
        auto* typing = new QLineEdit(&form);
        typing->move(0, 40);
        form.resize(300, 120);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        typing->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), typing);

        AgentControl agents;
        Character* v = agents.load(QStringLiteral("Vedid"), QDir(besideDir()).filePath(QStringLiteral("Vedid.acs")));
        for (QWidget* w : {v->window(), v->balloon()}) {
            QVERIFY(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            QVERIFY(w->testAttribute(Qt::WA_ShowWithoutActivating));
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        }
        // Empty while the focus is where it was; else what went wrong.
        auto focusMoved = [&]() -> QString {
            QApplication::processEvents();
            auto name = [](QObject* o) { return o ? o->objectName() + "/" + o->metaObject()->className() : QString("none"); };
            if (QApplication::activeWindow() != &form)
                return "the active window is " + name(QApplication::activeWindow());
            if (QApplication::focusWidget() != typing || form.focusWidget() != typing)
                return "the focus is on " + name(QApplication::focusWidget());
            if (v->window()->isActiveWindow() || v->balloon()->isActiveWindow())
                return "the character is active";
            return {};
        };
        v->Show();
        v->onFrameTimer();
        QVERIFY(v->window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(v->window()));
        QVERIFY2(focusMoved().isEmpty(), qPrintable("shown: " + focusMoved()));
        runToEnd(v);
        v->Play(QStringLiteral("Wave"));
        v->MoveTo(200, 100);
        v->onFrameTimer();
        QVERIFY2(focusMoved().isEmpty(), qPrintable("playing: " + focusMoved()));
        runToEnd(v);
        v->Speak(QStringLiteral("You have a pending request!"));
        v->onFrameTimer();
        QVERIFY(v->balloon()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(v->balloon()));
        QVERIFY2(focusMoved().isEmpty(), qPrintable("speaking: " + focusMoved()));
        QSignalSpy clicked(v, &Character::clicked);
        const QPoint body(v->window()->width() / 2, v->window()->height() * 2 / 3);
        QTest::mouseClick(v->window(), Qt::LeftButton, {}, body);
        QCOMPARE(clicked.count(), 1);
        QVERIFY2(focusMoved().isEmpty(), qPrintable("clicked: " + focusMoved()));
        v->Stop();
        v->Hide();
        runToEnd(v);
        QVERIFY2(focusMoved().isEmpty(), qPrintable("hidden: " + focusMoved()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABG"));
        QCOMPARE(typing->text(), QStringLiteral("ABG"));
        QVERIFY(first->text().isEmpty());
    }
};

QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
