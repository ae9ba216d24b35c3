/*
 * Builds the splash window and times its closing. The constructor sizes the window from twips,
 * lays the picture label over all of it, places the version label, and wires the one-second timer.
 * Each show runs Form_Load, which centres the window and starts the timer. The first tick closes
 * the window.
 */
#include "core/frmshow.h"

#include "core/OutlookBar.h"
#include "core/frmMainMenu.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

frmshow::frmshow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmshow");
    setFixedSize(qui::twSize(6855, 3105));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // rect() is read after setFixedSize, so the picture label covers the whole window.
    Image1->setGeometry(rect());
    Image1->setPixmap(outlook::splashPicture());
    // The program's version, when it has one, at the foot of the picture.
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    lblVersion->setFont(f);
    QPalette pal = lblVersion->palette();
    pal.setColor(QPalette::WindowText, QColor(200, 210, 240));
    lblVersion->setPalette(pal);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setGeometry(157, 170, 284, 20);
    const QString version = QCoreApplication::applicationVersion();
    lblVersion->setText(version.isEmpty() ? QString() : "Version " + version);
    lblVersion->setVisible(!version.isEmpty());
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmshow::Timer1_Timer);
}

void frmshow::Form_Load()
{
    // The offset moves the window's centre onto the centre of the screen's usable area; with no
    // primary screen the window stays where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Timer1.setInterval(1000);
    Timer1.start();
}

void frmshow::Timer1_Timer()
{
    // Stopping first makes the close happen once, even though the timer repeats.
    Timer1.stop();
    // The main window's label is touched only when that window is already loaded.
    if (qui::isLoaded<frmMainMenu>())
        qui::instance<frmMainMenu>()->labelnext->hide();
    close();
}

void frmshow::showEvent(QShowEvent* e)
{
    // Form_Load runs on every show, so each show centres the window again and restarts the
    // one-second count.
    Form_Load();
    QWidget::showEvent(e);
}
