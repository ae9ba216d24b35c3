/*
 * Builds the report-period dialog and the pieces it shares with the other period dialogs: a date
 * picker, and tick and cross pictures drawn at run time. Each show by the program resets both
 * dates to today and clears m_answered. The OK or Cancel button then writes the global period
 * strings through cmdDate_Click and closes the dialog, while closeEvent turns any other close into
 * a Cancel. m_answered is how closeEvent tells a button answer from a window-manager close, so
 * Form_Load must run before the same instance can be answered again.
 */
#include "core/frmDateEntry.h"

#include "core/modGlobals.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

namespace reportdialogs {

// Goes through the shared control factory, so every period dialog formats its dates and drops down
// its calendar the same way.
QDateEdit* datePicker(QWidget* parent, const char* name) { return qui::datePicker(parent, name); }

// Draws a 24 by 24 picture with thick round-capped strokes: a three-point polyline when ok is
// true, otherwise two crossing diagonals.
static QPixmap picture(bool ok)
{
    QPixmap pm(24, 24);
    // The fill comes first because a new QPixmap holds undefined pixels, which would otherwise
    // show around the strokes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ok ? QColor(0x1E, 0x8C, 0x2E) : QColor(0xC6, 0x28, 0x28), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (ok) {
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
    } else {
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
    }
    return pm;
}

QIcon okIcon() { return QIcon(picture(true)); }
QIcon cancelIcon() { return QIcon(picture(false)); }

} // namespace reportdialogs

frmDateEntry::frmDateEntry(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateEntry"));
    setWindowTitle(QStringLiteral("Date Entry"));
    // A fixed tool window without a control box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    lblHeading = qui::label(this, "lblHeading", QStringLiteral("Report Date   "));
    QFont hf = lblHeading->font();
    hf.setBold(true);
    lblHeading->setFont(hf);

    lblStart = qui::label(this, "lblStart", QStringLiteral("Start Date"));
    lblEnd = qui::label(this, "lblEnd", QStringLiteral("End Date"));
    dtStart = reportdialogs::datePicker(this, "dtStart");
    dtEnd = reportdialogs::datePicker(this, "dtEnd");

    // The object names carry the element index as in a control array: 0 is OK and 1 is Cancel,
    // which is the index cmdDate_Click tests.
    static const char* const kButtonNames[2] = {"cmdDate_0", "cmdDate_1"};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = qui::button(this, kButtonNames[i], QString());
        b->setIcon(i == 0 ? reportdialogs::okIcon() : reportdialogs::cancelIcon());
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(qui::tw(735), qui::tw(555));
        b->setToolTip(i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        b->setAccessibleName(b->toolTip());
        cmdDate[size_t(i)] = b;
        // i is captured by value, so each button passes its own index and not the loop's final
        // value.
        qui::onClick(b, this, [this, i] { cmdDate_Click(i); });
    }

    auto* grid = new QGridLayout;
    grid->addWidget(lblStart, 0, 0);
    grid->addWidget(dtStart, 0, 1);
    grid->addWidget(lblEnd, 1, 0);
    grid->addWidget(dtEnd, 1, 1);
    grid->setHorizontalSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDate[0]);
    buttons->addWidget(cmdDate[1]);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 10);
    outer->addWidget(lblHeading);
    outer->addLayout(grid);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    // The fixed size is the layout's natural size, widened when needed to at least qui::tw(3900);
    // the height stays as the layout asks.
    setFixedSize(sizeHint().expandedTo(QSize(qui::tw(3900), 0)));
    qui::focusOnShow(this, dtStart);
}

void frmDateEntry::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when the window is restored
    // after being minimised; only a show by the program resets the dates, so the user's choice
    // survives a restore.
    if (!e->spontaneous())
        Form_Load();
}

void frmDateEntry::Form_Load()
{
    // Cleared on each load because the instance can be shown again; a true left over from the last
    // answer would let a later window-manager close skip writing CANCEL.
    m_answered = false;
    const QDate today = QDate::currentDate();
    dtStart->setDate(today);
    dtEnd->setDate(today);
}

void frmDateEntry::cmdDate_Click(int index)
{
    if (index == 0) {
        // Only OK writes gstrDateTo; after a Cancel it keeps whatever an earlier answer left, so
        // gstrDateTo means something only when gstrDateFrom is not CANCEL.
        gstrDateFrom = qdt::shortDate(dtStart->date());
        gstrDateTo = qdt::shortDate(dtEnd->date());
    } else {
        gstrDateFrom = QStringLiteral("CANCEL");
    }
    // Set before accept or reject, so any closeEvent that follows them sees the answer as already
    // given and leaves the globals alone.
    m_answered = true;
    // OK ends with Accepted and Cancel with Rejected, so a caller using exec() can also test the
    // result code.
    index == 0 ? accept() : reject();
}

void frmDateEntry::keyPressEvent(QKeyEvent* e)
{
    // Esc and Enter have no handling of their own: the dialog is left through its buttons.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void frmDateEntry::closeEvent(QCloseEvent* e)
{
    // Closed other than by its buttons (the window manager): taken as Cancel, never as an old answer.
    if (!m_answered) {
        gstrDateFrom = QStringLiteral("CANCEL");
        m_answered = true;
    }
    QDialog::closeEvent(e);
}
