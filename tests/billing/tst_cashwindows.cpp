// The cash billing windows at the default font: every caption of a label, option button, check box,
// button and frame fits its box and overlaps no other control beside it; every picture button and
// banner picture of the design shows a picture; the cash assessment shows its amounts whole.
#include "billing/Openers.h"
#include "billing/frmAssessment.h"
#include "billing/frmCashPatient.h"
#include "billing/frmCdfViewing.h"
#include "billing/frmLedger.h"
#include "billing/frmListAssessment.h"
#include "billing/frmOutPatient.h"
#include "billing/frmPatientLedger.h"
#include "billing/frmReceivableSearch.h"
#include "core/modGlobals.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/ShowsWhole.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtTest>

using namespace modGlobals;
using W = frmAssessment;

namespace {

QString nameOf(const QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    return (w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName()) + " \"" + text + "\"";
}

// A control that shows a text or takes one, placed inside its parent (the hidden hand-over boxes some
// windows keep below their visible part do not count).
bool counts(const QWidget* w)
{
    if (!w->isVisible() || !w->parentWidget() || !w->parentWidget()->rect().contains(w->geometry()))
        return false;
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty(); // an empty label is a band or a picture behind the others
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QGroupBox*>(w);
}

// What the window's captions need and do not get: a text wider or taller than its box, or two
// controls of one parent that overlap.
QStringList cutOrOverlapping(QWidget* window)
{
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!counts(w))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        int need = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->wordWrap())
                need = l->sizeHint().width();
        } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            need = w->sizeHint().width();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString text = QString(b->text()).remove('&');
            // The picture, the gap after it and the text, with a pixel of frame either side.
            need = fm.horizontalAdvance(text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 2;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            need = g->title().isEmpty() ? 0 : fm.horizontalAdvance(g->title()) + 16;
        }
        if (need > w->width())
            out << QStringLiteral("%1 needs %2 px, has %3").arg(nameOf(w)).arg(need).arg(w->width());
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && fm.height() > w->height())
            out << QStringLiteral("%1 is %2 px high, its text %3").arg(nameOf(w)).arg(w->height()).arg(fm.height());
    }
    // The headings of the lists: each shown column is as wide as its heading.
    for (QTableView* t : window->findChildren<QTableView*>()) {
        if (!t->isVisible())
            continue;
        const QFontMetrics fm = t->horizontalHeader()->fontMetrics();
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            const QString heading = t->model()->headerData(c, Qt::Horizontal).toString();
            if (t->isColumnHidden(c) || t->columnWidth(c) == 0 || heading.isEmpty())
                continue;
            if (fm.horizontalAdvance(heading) + 6 > t->columnWidth(c))
                out << QStringLiteral("%1 heading \"%2\" needs %3 px, has %4")
                           .arg(t->objectName(), heading)
                           .arg(fm.horizontalAdvance(heading) + 6)
                           .arg(t->columnWidth(c));
        }
    }
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            if (all[i]->parentWidget() == all[j]->parentWidget() && counts(all[i]) && counts(all[j]) &&
                all[i]->geometry().intersects(all[j]->geometry()))
                out << nameOf(all[i]) + " overlaps " + nameOf(all[j]);
    return out;
}

} // namespace

class TstCashWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup()
    {
        qui::resetWindows();
        gblnIsMarkup = false;
    }

    void captionsFitAndPicturesShow_data();
    void captionsFitAndPicturesShow();
    void assessmentAmountsShowWhole_data();
    void assessmentAmountsShowWhole();

private:
    QWidget* make(const QString& window);
    std::unique_ptr<TestDb> m_t;
};

void TstCashWindows::initTestCase()
{
    qui::MsgScript::enable();
    m_t = std::make_unique<TestDb>(true);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login("1002", "therapy1002"));
    gobjDeptSearch.reset(new clsLumiket);
    gobjPatientSearch.reset(new clsPatientSearch);
    gstrEmployeeCode = "1002";
    gstrRevenueID = "PA";
    billing::registerOpeners();
}

void TstCashWindows::cleanupTestCase()
{
    qui::resetWindows();
    modGlobals::ReleaseAll();
    m_t.reset();
}

// Each window filled as its opener fills it, with the longest texts it is given.
QWidget* TstCashWindows::make(const QString& window)
{
    if (window == "frmCashPatient") {
        auto* w = qui::fresh<frmCashPatient>();
        w->setPatientName("DELA CRUZ-SANTIAGO, MARIA CONCEPCION P");
        w->txtAssessNum->setText("OR500101");
        return w;
    }
    if (window == "frmOutPatient") {
        auto* w = qui::fresh<frmOutPatient>();
        w->setPatient({"W0001", "W0001", "DELA CRUZ", "JUAN", "PEREZ", "OPD", "01/02/1980", "46", "M", "4", "1 MAIN ST",
                       "POBLACION", "RIVERSIDE, RIVER PROVINCE"});
        w->loadLines("OR500101", false);
        return w;
    }
    if (window == "frmListAssessment")
        return qui::fresh<frmListAssessment>();
    if (window == "frmLedger")
        return qui::fresh<frmLedger>();
    if (window == "frmPatientLedger")
        return qui::instance<frmPatientLedger>();
    if (window == "frmCdfViewing")
        return qui::instance<frmCdfViewing>();
    auto* w = qui::fresh<frmReceivableSearch>();
    w->setListCaption("Receivable Entry");
    w->setCurrentCaption("Current Registration Only");
    return w;
}

void TstCashWindows::captionsFitAndPicturesShow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("pictures"); // the controls that show a picture
    QTest::newRow("cash patient listing") << "frmCashPatient"
                                          << QStringList{"imgBanner", "cmdSearch", "cmdAddNew", "cmdDisplay", "cmdClose"};
    QTest::newRow("cash request posting") << "frmOutPatient" << QStringList{"cmdSave", "cmdPrint", "cmdClose"};
    QTest::newRow("assessment list") << "frmListAssessment" << QStringList{"cmdPrint", "cmdRevoke", "cmdCancel"};
    QTest::newRow("ledger by department search") << "frmLedger" << QStringList{"cmdView", "cmdClose"};
    QTest::newRow("patient ledger") << "frmPatientLedger" << QStringList{"imgLedger"};
    QTest::newRow("CDF") << "frmCdfViewing" << QStringList{};
    QTest::newRow("receivable search") << "frmReceivableSearch" << QStringList{};
}

void TstCashWindows::captionsFitAndPicturesShow()
{
    QFETCH(QString, window);
    QFETCH(QStringList, pictures);
    QWidget* w = make(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QStringList problems = cutOrOverlapping(w);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    for (const QString& name : pictures) {
        QWidget* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            QVERIFY2(!b->icon().pixmap(b->iconSize()).isNull(), qPrintable(name));
        else
            QVERIFY2(!qobject_cast<QLabel*>(c)->pixmap().isNull(), qPrintable(name));
    }
    w->close();
}

// The cash assessment's largest lines and totals show whole, in the window's own format: each line's
// Price and Amount in its cell, in view beside the vertical scroll bar, and the total in "Total
// Amount", each measured through the control's own font and size. A line is 9,999 (the largest
// quantity) at its list price with both surcharges (50 %), or a fee typed up to 99,999,999.00; an
// assessment has any number of lines. 8,580.00 is the highest price of the demo's lists; a price no
// list should hold still shows whole, in columns widened past the view and a total in a smaller type.
void TstCashWindows::assessmentAmountsShowWhole_data()
{
    QTest::addColumn<QStringList>("lines"); // "Dept Price Quantity", or "MD Amount" for a typed fee
    QTest::addColumn<int>("copies"); // how many times the lines are entered
    QTest::addColumn<bool>("surcharges"); // Stat and Holiday ticked
    QTest::addColumn<QStringList>("amounts"); // of the lines, as the window shows them
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("inView"); // the Price and Amount columns stay inside the grid's view
    QTest::newRow("seven-figure lines") << QStringList{"PA 416.00 9999", "PA 250.00 9999", "PA 600.00 9999"} << 1 << false
                                        << QStringList{"4159584.00", "2499750.00", "5999400.00"} << "12,658,734.00" << true;
    QTest::newRow("9,999 at the highest price with both surcharges, and the largest fee")
        << QStringList{"PA 8580.00 9999", "MD 99999999.00"} << 1 << true << QStringList{"128687130.00", "99999999.00"}
        << "228,687,129.00" << true;
    QTest::newRow("one hundred of them") << QStringList{"PA 8580.00 9999", "MD 99999999.00"} << 100 << true
                                         << QStringList{"128687130.00", "99999999.00"} << "22,868,712,900.00" << true;
    QTest::newRow("a price of 999,999,999.99") << QStringList{"PA 999999999.99 9999"} << 1 << true
                                               << QStringList{"14998499999850.02"} << "14,998,499,999,850.02" << false;
}

void TstCashWindows::assessmentAmountsShowWhole()
{
    QFETCH(QStringList, lines);
    QFETCH(int, copies);
    QFETCH(bool, surcharges);
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(bool, inView);
    gblnIsMarkup = surcharges;
    auto* w = qui::fresh<frmAssessment>();
    w->Form_Load();
    w->txtSname->setText("DELA CRUZ");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->Timer3.stop(); // the lines are priced below, as the window's repricing prices them
    w->chkStat->setChecked(surcharges);
    w->chkHoliday->setChecked(surcharges);
    qui::EntryGrid* g = w->grdTable;
    int r = 1;
    for (int n = 0; n < copies; ++n)
        for (const QString& line : lines) {
            const QStringList f = line.split(' ');
            if (g->Rows() <= r)
                g->SetRows(r + 1);
            w->setCell(r, W::colDept, f[0]);
            w->setCell(r, W::colCode, f[0] == "MD" ? "D1" : "X1");
            if (f.size() == 2) {
                w->setCell(r, W::colAmount, f[1]);
            } else {
                w->setCell(r, W::colPrice, f[1]);
                w->setCell(r, W::colQuantity, f[2]);
            }
            ++r;
        }
    // The window's own pricing: each line's amount with the surcharges the boxes give, then the total.
    for (int row = 1; row < r; ++row) {
        g->SetRow(row);
        w->ComputeLineAmount();
    }
    w->RefreshGross();
    for (int row = 1; row < r; ++row)
        QCOMPARE(w->cell(row, W::colAmount), amounts[(row - 1) % amounts.size()]);
    g->doItemsLayout();
    if (copies > 1) // the vertical scroll bar takes its room from the view
        QTRY_VERIFY(g->verticalScrollBar()->isVisible());
    const QString cut = cutCells(g, 1, r - 1, {int(W::colPrice), int(W::colAmount)}, inView);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    QCOMPARE(w->txtGross->text(), total);
    const QString boxCut = cutBoxText(w->txtGross);
    QVERIFY2(boxCut.isEmpty(), qPrintable(boxCut));
    w->txtSname->clear(); // closes without asking
    w->close();
}

QTEST_MAIN(TstCashWindows)
#include "tst_cashwindows.moc"
