// Every window of the program, as it is made and as its load leaves it: no box carries the toolkit's
// own length limit (QLineEdit::setMaxLength), which also cuts a text the program puts in (a pick, a
// look-up's answer, a load). A box's "at most N characters" is qui::limitTyping, which leaves the
// toolkit's limit at its default; the entry grid's in-cell editors are held to the same.
#include "core/MainWindowFixture.h"
#include "billing/frmAssess.h"
#include "billing/frmAssessment.h"
#include "billing/frmCashPatient.h"
#include "billing/frmCashWalkIn.h"
#include "billing/frmCdfViewing.h"
#include "billing/frmLedger.h"
#include "billing/frmListAssessment.h"
#include "billing/frmOutPatient.h"
#include "billing/frmPatientLedger.h"
#include "billing/frmReceivableEntry.h"
#include "billing/frmReceivableSearch.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmDeletePassword.h"
#include "core/frmExport.h"
#include "core/frmPassCode.h"
#include "core/frmPassEntry.h"
#include "core/frmProgSettings.h"
#include "core/frmPulmoUserLogs.h"
#include "core/frmSearch.h"
#include "core/frmStandBy.h"
#include "core/frmStatForm.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/frmUserLogs.h"
#include "core/frmUserRights.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListCashInPatient.h"
#include "patients/frmListPatient.h"
#include "patients/frmPatientList.h"
#include "patients/frmPatients.h"
#include "patients/frmRegisteredOPD.h"
#include "patients/frmSearchPatient.h"
#include "patients/frmWalkInUpdate.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/DrugList.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/EntryGrid.h"
#include "requests/frmChargeSlipSearch.h"
#include "requests/frmChargeslipsetting.h"
#include "requests/frmRePrinting.h"
#include "requests/frmRequestEntry.h"
#include "requests/frmTransaction.h"
#include "results/ResultForm.h"
#include "results/frmCancelResult.h"
#include "results/frmListInterpretations.h"
#include "results/frmResultEntry.h"
#include "results/frmResultInquiry.h"
#include "ward/frmCancel.h"
#include "ward/frmClearPatient.h"
#include "ward/frmCommunication.h"
#include "ward/frmDischargeNotice.h"
#include "ward/frmListPharmacy.h"
#include "ward/frmNebulization.h"
#include "ward/frmPrecautions.h"
#include "ward/frmRequestSlip.h"
#include "ward/frmRequestStatus.h"
#include "ward/frmSendPharmacy.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <map>

namespace {

using Make = std::function<QWidget*()>;

// Turns a window class into a maker for the map: it fetches the program's instance of W as a plain
// QWidget.
template<class W>
Make instanceOf()
{
    return [] { return static_cast<QWidget*>(qui::instance<W>()); };
}

// Every window class of the program, by its class name.
std::map<QString, Make> windows(MainWindowFixture& f)
{
    // Most windows come straight from their instance. frmMainMenu goes through the fixture, so a
    // session and the modal scripts are in place. frmSearch gets a caption and query before it
    // loads. frmLogin is built directly around a user object.
    return {
        {"frmMainMenu", [&f] { return static_cast<QWidget*>(f.openMainWindow()); }},
        {"frmshow", instanceOf<frmshow>()},
        {"frmDailyReport", instanceOf<frmDailyReport>()},
        {"frmDateEntry", instanceOf<frmDateEntry>()},
        {"frmDeletePassword", instanceOf<frmDeletePassword>()},
        {"frmExport", instanceOf<frmExport>()},
        {"frmPassCode", instanceOf<frmPassCode>()},
        {"frmPassEntry", instanceOf<frmPassEntry>()},
        {"frmProgSettings", instanceOf<frmProgSettings>()},
        {"frmPulmoUserLogs", instanceOf<frmPulmoUserLogs>()},
        {"frmSearch",
         [] {
             auto* w = qui::instance<frmSearch>();
             w->SearchCaption = QStringLiteral("Revenue Codes");
             w->Query = QStringLiteral("spPulmo_SearchRevenue '0','##'");
             return static_cast<QWidget*>(w);
         }},
        {"frmStandBy", instanceOf<frmStandBy>()},
        {"frmStatForm", instanceOf<frmStatForm>()},
        {"frmTransaction_UserValidation", instanceOf<frmTransaction_UserValidation>()},
        {"frmUserLogs", instanceOf<frmUserLogs>()},
        {"frmUserRights", instanceOf<frmUserRights>()},
        {"frmLogin",
         [] {
             // Static, so the user that frmLogin is given a pointer to outlives each window made
             // here.
             static clsCurrentUser user;
             auto* w = new frmLogin(&user);
             qui::detail::trackFreshWindow(w);
             return static_cast<QWidget*>(w);
         }},
        {"frmCodeSearch", instanceOf<frmCodeSearch>()},
        {"frmDeptSearch", instanceOf<frmDeptSearch>()},
        {"frmDrugList", instanceOf<frmDrugList>()},
        {"frmReportViewer", instanceOf<frmReportViewer>()},
        {"frmViewReport", instanceOf<frmViewReport>()},
        {"frmAddWalkIn", instanceOf<frmAddWalkIn>()},
        {"frmDisplayOutPatient", instanceOf<frmDisplayOutPatient>()},
        {"frmListCashComm", instanceOf<frmListCashComm>()},
        {"frmListCashInPatient", instanceOf<frmListCashInPatient>()},
        {"frmListPatient", instanceOf<frmListPatient>()},
        {"frmPatientList", instanceOf<frmPatientList>()},
        {"frmPatients", instanceOf<frmPatients>()},
        {"frmRegisteredOPD", instanceOf<frmRegisteredOPD>()},
        {"frmSearchPatient", instanceOf<frmSearchPatient>()},
        {"frmWalkInUpdate", instanceOf<frmWalkInUpdate>()},
        {"frmChargeSlipSearch", instanceOf<frmChargeSlipSearch>()},
        {"frmChargeslipsetting", instanceOf<frmChargeslipsetting>()},
        {"frmRePrinting", instanceOf<frmRePrinting>()},
        {"frmRequest", instanceOf<frmRequest>()},
        {"frmOutRequest", instanceOf<frmOutRequest>()},
        {"frmTransaction", instanceOf<frmTransaction>()},
        {"frmABGResult", instanceOf<frmABGResult>()},
        {"frmResult", instanceOf<frmResult>()},
        {"frmResultPeak", instanceOf<frmResultPeak>()},
        {"frmResultVer1", instanceOf<frmResultVer1>()},
        {"frmResultVer2", instanceOf<frmResultVer2>()},
        {"frmResultVer3", instanceOf<frmResultVer3>()},
        {"frmResult_BEZ", instanceOf<frmResult_BEZ>()},
        {"frmResult_JAT", instanceOf<frmResult_JAT>()},
        {"frmResult_VOKA", instanceOf<frmResult_VOKA>()},
        {"frmCancelResult", instanceOf<frmCancelResult>()},
        {"frmListInterpretations", instanceOf<frmListInterpretations>()},
        {"frmResultEntry", instanceOf<frmResultEntry>()},
        {"frmResultInq", instanceOf<frmResultInq>()},
        {"frmResultInquiry", instanceOf<frmResultInquiry>()},
        {"frmAssess", instanceOf<frmAssess>()},
        {"frmAssessment", instanceOf<frmAssessment>()},
        {"frmCashPatient", instanceOf<frmCashPatient>()},
        {"frmCashWalkIn", instanceOf<frmCashWalkIn>()},
        {"frmCdfViewing", instanceOf<frmCdfViewing>()},
        {"frmLedger", instanceOf<frmLedger>()},
        {"frmListAssessment", instanceOf<frmListAssessment>()},
        {"frmOutPatient", instanceOf<frmOutPatient>()},
        {"frmPatientLedger", instanceOf<frmPatientLedger>()},
        {"frmReceivableEntry", instanceOf<frmReceivableEntry>()},
        {"frmReceivableSearch", instanceOf<frmReceivableSearch>()},
        {"frmCancel", instanceOf<frmCancel>()},
        {"frmClearPatient", instanceOf<frmClearPatient>()},
        {"frmCommunication", instanceOf<frmCommunication>()},
        {"frmDischargeNotice", instanceOf<frmDischargeNotice>()},
        {"frmListPharmacy", instanceOf<frmListPharmacy>()},
        {"frmNebulization", instanceOf<frmNebulization>()},
        {"frmPrecautions", instanceOf<frmPrecautions>()},
        {"frmPHEntry", instanceOf<frmPHEntry>()},
        {"frmCSEntry", instanceOf<frmCSEntry>()},
        {"frmPHStatus", instanceOf<frmPHStatus>()},
        {"frmCSRStatus", instanceOf<frmCSRStatus>()},
        {"frmSendPharmacy", instanceOf<frmSendPharmacy>()},
    };
}

// The window classes the source declares: each class of the program's window folders that derives,
// directly or through other classes of the program, from a window class of the toolkit. A class
// others derive from is their common part, not a window of its own.
QStringList declaredWindows()
{
    // Matches a declaration at the start of a line, "class Name [final] : public [ns::]Base", and
    // captures Name and the last part of the first base. For example, "class frmX : public
    // QDialog" gives frmX and QDialog, and "class Y : public qui::EntryGrid" gives Y and
    // EntryGrid.
    static const QRegularExpression declaration(QStringLiteral(R"(^class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))"),
                                                QRegularExpression::MultilineOption);
    std::map<QString, QString> baseOf;
    // The source root comes from QUELLORA_SOURCE_DIR. If the folder is wrong and too few classes
    // are found, the size check in everyWindowIsSwept fails.
    const QDir source(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));
    for (const char* folder : {"core", "patients", "requests", "results", "billing", "ward", "platform/components", "platform/report"}) {
        QDirIterator it(source.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A header that cannot be opened is skipped, not failed.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = declaration.globalMatch(text); m.hasNext();) {
                const QRegularExpressionMatch d = m.next();
                // Keyed by class name, so a name declared in two headers keeps the later match's
                // base.
                baseOf[d.captured(1)] = d.captured(2);
            }
        }
    }
    // Every name that appears as some class's base, used below to drop classes that others build
    // on.
    QSet<QString> bases;
    for (const auto& [cls, base] : baseOf)
        bases.insert(base);
    QStringList found;
    for (const auto& [cls, direct] : baseOf) {
        QString base = direct;
        // Climbs from base to base while the base is itself a scanned class. The walk ends at the
        // first name declared outside the scanned headers, such as a toolkit class.
        while (baseOf.count(base))
            base = baseOf.at(base);
        // A class is kept when its chain ends at QDialog, QWidget or QMainWindow and no scanned
        // class derives from it. For example, with B : QDialog and C : B, only C is kept.
        if ((base == "QDialog" || base == "QWidget" || base == "QMainWindow") && !bases.contains(cls))
            found << cls;
    }
    return found;
}

// Builds a slash path from just below top down to w. Unnamed widgets along the way are left out,
// except w itself, which falls back to its class name; for example, "grpInfo/QLineEdit".
QString nameOf(const QWidget* w, const QWidget* top)
{
    QStringList path;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (!p->objectName().isEmpty() || p == w)
            path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join('/');
}

// The boxes of the window whose length limit is not the toolkit's default. A masked box (a date) is
// as long as its mask.
QStringList limitedBoxes(const QWidget* w)
{
    QStringList limited;
    // 32767 is QLineEdit's default maxLength. A box with an input mask is skipped because its mask
    // sets its length.
    for (const QLineEdit* b : w->findChildren<QLineEdit*>())
        if (b->inputMask().isEmpty() && b->maxLength() != 32767)
            limited << QStringLiteral("%1 (%2)").arg(nameOf(b, w)).arg(b->maxLength());
    return limited;
}

// The in-cell editors of the window's entry grids, opened on the first line's cells that take typing,
// whose length limit is not the toolkit's default.
QStringList limitedCellEditors(QWidget* w)
{
    QStringList limited;
    // Only the first line below a grid's fixed rows is opened.
    for (qui::EntryGrid* g : w->findChildren<qui::EntryGrid*>()) {
        const int row = g->FixedRows();
        // Code-only grids, and grids with no line below the fixed rows, have no cell here to open.
        if (g->CodeOnly() || row >= g->Rows())
            continue;
        for (int col = g->FixedCols(); col < g->Cols(); ++col) {
            // Locked cells and cells with an empty rectangle are skipped, since neither takes
            // typing.
            if (g->IsCellLocked(row, col) || g->CellRect(row, col).isEmpty())
                continue;
            g->SetRow(row);
            g->SetCol(col);
            g->EditCurrentCell(g->CellText(row, col)); // its own text: leaving it changes nothing
            // Only line-edit editors are checked. A cell that opens no editor, or one of another
            // kind, is passed over.
            auto* editor = g->IsEditing() ? qobject_cast<QLineEdit*>(g->Editor()) : nullptr;
            if (!editor)
                continue;
            if (editor->maxLength() != 32767)
                limited << QStringLiteral("%1, column %2 (%3)").arg(nameOf(g, w)).arg(col).arg(editor->maxLength());
        }
        // The last editor opened is closed once all of a grid's columns are done.
        g->CommitEdit();
    }
    return limited;
}

} // namespace

// The fixture sets up the hospital and user once for the whole program; each test only closes the
// windows it made.
class TstBoxLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { f.setUp(); }
    void cleanupTestCase() { f.tearDown(); }
    void init();
    void cleanup() { f.closeWindows(); }

    void noBoxCutsWhatTheProgramPutsIn_data();
    void noBoxCutsWhatTheProgramPutsIn();
    void everyWindowIsSwept();

private:
    MainWindowFixture f;
};

// A window a load opens modally is closed at once; a message is answered with its default.
void TstBoxLimits::init()
{
    for (const auto& [cls, make] : windows(f))
        qui::ModalScript::on(cls, [](QWidget* w) { w->close(); });
}

void TstBoxLimits::noBoxCutsWhatTheProgramPutsIn_data()
{
    QTest::addColumn<QString>("window");
    // One data row per window in the map, named by its class, so a failure names the window.
    for (const auto& [cls, make] : windows(f))
        QTest::newRow(qPrintable(cls)) << cls;
}

void TstBoxLimits::noBoxCutsWhatTheProgramPutsIn()
{
    QFETCH(QString, window);
    QWidget* w = nullptr;
    // at() throws for a name missing from the map, and a maker may throw while it builds. Either
    // becomes a failure of this row instead of ending the whole program.
    try {
        w = windows(f).at(window)();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(w);
    // Checked before showing, so limits set while the window is built are reported apart from
    // those its load sets.
    QStringList limited = limitedBoxes(w);
    QVERIFY2(limited.isEmpty(), qPrintable("made with the toolkit's limit: " + limited.join(", ")));

    // The load may make boxes of its own, and the entry grids their editors.
    try {
        w->show();
        // Runs the work that showing posted, so the load's queued steps are done before the boxes
        // are checked again.
        QCoreApplication::sendPostedEvents();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    limited = limitedBoxes(w);
    QVERIFY2(limited.isEmpty(), qPrintable("loaded with the toolkit's limit: " + limited.join(", ")));
    limited = limitedCellEditors(w);
    QVERIFY2(limited.isEmpty(), qPrintable("cell editors with the toolkit's limit: " + limited.join(", ")));
}

// The sweep above knows every window the source declares.
void TstBoxLimits::everyWindowIsSwept()
{
    QStringList missing;
    const QStringList declared = declaredWindows();
    // Requiring more than 50 declared windows keeps an empty or wrong scan from passing with
    // nothing missing.
    QVERIFY(declared.size() > 50);
    for (const QString& cls : declared)
        if (!windows(f).count(cls) && cls != "ReportView") // the page view inside the report windows
            missing << cls;
    QVERIFY2(missing.isEmpty(), qPrintable("not swept: " + missing.join(", ")));
}

QTEST_MAIN(TstBoxLimits)
#include "tst_boxlimits.moc"
