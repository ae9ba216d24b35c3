// The cash billing windows at the default font: every caption of a label, option button, check box,
// button and frame fits its box and overlaps no other control beside it; every picture button and
// banner picture of the design shows a picture.
#include "billing/Openers.h"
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
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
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
#include <QTableView>
#include <QtTest>

using namespace modGlobals;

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
    void cleanup() { qui::resetWindows(); }

    void captionsFitAndPicturesShow_data();
    void captionsFitAndPicturesShow();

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

QTEST_MAIN(TstCashWindows)
#include "tst_cashwindows.moc"
