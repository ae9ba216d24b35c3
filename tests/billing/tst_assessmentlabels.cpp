// The cash assessment's windows at the default font: every caption fits its control inside its
// parent, and no caption overlaps another control.
#include "billing/frmAssess.h"
#include "billing/frmAssessment.h"
#include "billing/frmCashWalkIn.h"
#include "billing/frmReceivableEntry.h"
#include "core/modGlobals.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QtTest>

using namespace modGlobals;

namespace {

// A caption as drawn: the access-key marks taken out.
QString drawn(QString s)
{
    // A doubled "&&" stands for one literal ampersand, so it is parked as U+0001 while the single
    // access-key marks are removed, then put back. For example, "Save && &Print" becomes "Save \1
    // &Print", then "Save \1 Print", then "Save & Print".
    s.replace(QLatin1String("&&"), QString(QChar(1)));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(1), QLatin1Char('&'));
    return s;
}

QString captionOf(const QWidget* c)
{
    // Label text is measured as it stands, while button and group-box captions lose their
    // access-key marks first. Any other widget has no caption, so faultsOf skips it.
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return drawn(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(c))
        return drawn(g->title());
    return QString();
}

// Names a control in fault messages: its object name if it has one, else its trimmed caption in
// quotes, else its class name.
QString nameOf(const QWidget* c)
{
    if (!c->objectName().isEmpty())
        return c->objectName();
    if (!captionOf(c).trimmed().isEmpty())
        return QStringLiteral("\"%1\"").arg(captionOf(c).trimmed());
    return QString::fromLatin1(c->metaObject()->className());
}

// Why a captioned control does not show its whole caption; empty when it does (or has none).
QString cutOff(const QWidget* c)
{
    QString text = captionOf(c);
    // A caption of blanks only counts as none.
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics fm = c->fontMetrics();
    QRect room = c->contentsRect();
    int extra = 0;
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        // A wrapping label can spread its text over more lines, so its width is not checked.
        if (l->wordWrap())
            return {};
        if (l->alignment() & Qt::AlignLeft)
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1); // blanks after the caption are not seen
        // The label's margin is taken off all four sides of the room.
        room = room.marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    } else if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
        // For check boxes and radio buttons, the style's contents rectangle for this text is the
        // room, so the indicator's space is already left out.
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = text;
        room = c->style()->subElementRect(
            qobject_cast<const QCheckBox*>(c) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, c);
    } else if (qobject_cast<const QPushButton*>(c)) {
        // A push button is measured against its whole contents rectangle. For example, a caption
        // 90 px wide needs 98.
        extra = 8; // the button's own margins
    } else if (qobject_cast<const QGroupBox*>(c)) {
        extra = 16; // the frame's line before the title
        // The room's height is set to one font line, so only the title's width can fail for a
        // group box.
        room.setHeight(fm.height());
    } else {
        return {};
    }
    const int width = fm.horizontalAdvance(text) + extra;
    // A caption fails if its width or the font's height is larger than the room.
    if (width <= room.width() && fm.height() <= room.height())
        return {};
    return QStringLiteral("%1 needs %2 x %3 and has %4 x %5")
        .arg(nameOf(c))
        .arg(width)
        .arg(fm.height())
        .arg(room.width())
        .arg(room.height());
}

// What is cut off or overlapped in the window as it stands.
QStringList faultsOf(QWidget* window)
{
    QStringList out;
    // Column headings of the grids.
    for (QTableView* v : window->findChildren<QTableView*>()) {
        const QHeaderView* h = v->horizontalHeader();
        // Grids and headers that are not shown are skipped.
        if (!v->isVisibleTo(window) || !h->isVisible())
            continue;
        for (int c = 0; c < h->count(); ++c) {
            const QString heading = v->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            // A heading needs its text advance plus the style's header margin on both sides.
            const int need = h->fontMetrics().horizontalAdvance(heading) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin);
            if (!h->isSectionHidden(c) && !heading.isEmpty() && need > h->sectionSize(c))
                out << QStringLiteral("%1 heading \"%2\" needs %3 and has %4")
                           .arg(v->objectName(), heading)
                           .arg(need)
                           .arg(h->sectionSize(c));
        }
    }
    // findChildren searches the whole tree, so controls inside frames are checked too. Popups and
    // hidden controls are left out.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->isWindow())
            continue;
        if (captionOf(c).trimmed().isEmpty())
            continue;
        if (const QString cut = cutOff(c); !cut.isEmpty())
            out << cut;
        // Geometry is in the parent's coordinates, which is why it is compared with the parent's
        // own rect.
        if (!c->parentWidget()->rect().contains(c->geometry()))
            out << QStringLiteral("%1 runs out of %2").arg(nameOf(c), nameOf(c->parentWidget()));
        // A group box is not tested against its siblings, since controls placed on its frame would
        // all count as overlaps.
        if (qobject_cast<QGroupBox*>(c))
            continue; // a frame holds its controls
        // Captioned controls are tested against every shown sibling, captioned or not, under the
        // same parent.
        for (QObject* o : c->parentWidget()->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (s && s != c && !s->isWindow() && s->isVisibleTo(window) && s->geometry().intersects(c->geometry()))
                out << QStringLiteral("%1 overlaps %2").arg(nameOf(c), nameOf(s));
        }
    }
    return out;
}

} // namespace

class TstAssessmentLabels : public QObject {
    Q_OBJECT
private slots:
    // Both scripts are enabled before any window is made. The flags make the optional controls
    // appear so that they are measured too.
    void initTestCase()
    {
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        m_t = std::make_unique<TestDb>(true);
        gobjCodeSearch.reset(new clsCodeSearch);
        gstrEmployeeCode = "1002";
        gstrRevenueID = "PA";
        // Every optional control shown.
        gblnIsMarkup = gblnAllowMarkup = gblnAllowWalkInEntry = true;
    }
    void cleanupTestCase()
    {
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }

    // There is one row per window; captionsFit opens the window whose name the row holds.
    void captionsFit_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"frmAssessment", "frmCashWalkIn", "frmAssess", "frmReceivableEntry"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void captionsFit()
    {
        QFETCH(QString, window);
        QWidget* w = nullptr;
        if (window == "frmAssessment") {
            auto* a = qui::instance<frmAssessment>();
            a->Form_Load();
            a->chkStatFee->setChecked(true);
            a->chkStatFee_Click(); // the mark-up picker too
            a->lblHoliday->setText("MERRY CHRISTMAS AND A HAPPY NEW YEAR!"); // a holiday's greeting
            w = a;
        } else if (window == "frmCashWalkIn") {
            auto* p = qui::instance<frmCashWalkIn>();
            p->Form_Load();
            w = p;
        } else if (window == "frmAssess") {
            // This window is shown without a Form_Load call.
            w = qui::instance<frmAssess>();
        } else {
            auto* r = qui::instance<frmReceivableEntry>();
            r->Form_Load();
            w = r;
        }
        // A window's layouts settle their geometry only once it is shown and exposed, so measuring
        // waits for that.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QStringList faults = faultsOf(w);
        // Every fault is listed in the failure message, one per line.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
        // Hidden again, so the next row's window is measured on its own.
        w->hide();
    }

private:
    std::unique_ptr<TestDb> m_t;
};

QTEST_MAIN(TstAssessmentLabels)
#include "tst_assessmentlabels.moc"
