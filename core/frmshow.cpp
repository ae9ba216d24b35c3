#include "core/frmshow.h"

#include "core/OutlookBarArt.h"
#include "core/frmMainMenu.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

frmshow::frmshow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmshow");
    setFixedSize(qui::twSize(6855, 3105));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(rect());
    Image1->setPixmap(outlookart::splashPicture(size()));
    Timer1.setObjectName("Timer1");
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmshow::Timer1_Timer);
}

void frmshow::Form_Load()
{
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Timer1.setInterval(1000);
    Timer1.start();
}

void frmshow::Timer1_Timer()
{
    Timer1.stop();
    if (qui::isLoaded<frmMainMenu>())
        qui::instance<frmMainMenu>()->labelnext->hide();
    close();
}

void frmshow::showEvent(QShowEvent* e)
{
    Form_Load();
    QWidget::showEvent(e);
}
