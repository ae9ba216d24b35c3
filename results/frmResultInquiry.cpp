/*
 * Holds two windows of the result inquiry. frmResultInquiry searches patients by family name or
 * hospital number through one of two stored procedures, and records in CashMode which procedure
 * filled the grid. Its Process checks with sp_pulmogetpatresult that the chosen patient has
 * results before opening frmResultInq. frmResultInq repeats that call with the same flag and
 * hospital number, fills the patient's boxes and an exam grid, and opens the chosen exam through
 * results::OpenResultForm. inquiryNames splits the search text into the family and given names
 * that a Last Name search sends.
 */
#include "results/frmResultInquiry.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/components/PatientComponents.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "results/Dispatch.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

using namespace modGlobals;
using qui::Tw;

namespace results {

// For "DELA CRUZ, JUAN" the pair is "DELA CRUZ" and " JUAN", keeping the leading blank; for
// "A,B,C" it is "A" and "B,C".
QPair<QString, QString> inquiryNames(const QString& text)
{
    const int p = int(text.indexOf(QLatin1Char(',')));
    if (p < 0)
        return {text, QString("")};
    return {text.left(p), text.mid(p + 1)};
}

} // namespace results

frmResultInquiry::frmResultInquiry(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("List of Patients"));
    setFixedSize(qui::twSize(7200, 6600));
    setWindowModality(Qt::ApplicationModal);
    qui::label(this, "", QStringLiteral("Search By"), Tw{120, 120, 1800, 255});
    cboSearchBy = qui::comboBox(this, "cboSearchBy", qui::ComboStyle::DropDownList, Tw{120, 390, 1800, 345});
    qui::label(this, "", QStringLiteral("Text Search"), Tw{2040, 120, 4200, 255});
    txtTextSearch = qui::textBox(this, "txtTextSearch", Tw{2040, 390, 4260, 345});
    qui::installUpperCase(txtTextSearch);
    tlbbtnSearch = qui::toolButton(this, "tlbbtnSearch", QStringLiteral("Search Patient"), Tw{6420, 360, 540, 405});
    tlbbtnSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    mfgrdPatient = qui::grid(this, "mfgrdPatient", Tw{120, 900, 6960, 4620});
    qui::linkSearchBox(txtTextSearch, mfgrdPatient);
    qui::label(this, "", QStringLiteral("Double click the patient's name or click Process button."), Tw{120, 5640, 6900, 255});
    cmdCashPatient = qui::button(this, "cmdCashPatient", QStringLiteral("C&ash Patients"), Tw{120, 5940, 1500, 495});
    // The Cash Patients button starts hidden, and while hidden it cannot be clicked, so searches
    // from the window go through the regular procedure.
    cmdCashPatient->setVisible(false);
    cmdProcess = qui::button(this, "cmdProcess", QStringLiteral("&Process"), Tw{3960, 5940, 1500, 495});
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"), Tw{5580, 5940, 1500, 495});
    // Process starts disabled. Typing in the search box, clicking a cell or moving focus into the
    // grid enables it.
    cmdProcess->setEnabled(false);

    qui::onClick(tlbbtnSearch, this, &frmResultInquiry::tlbbtnSearch_Click);
    qui::onClick(cmdCashPatient, this, &frmResultInquiry::cmdCashPatient_Click);
    qui::onClick(cmdProcess, this, &frmResultInquiry::cmdProcess_Click);
    qui::onClick(cmdClose, this, &frmResultInquiry::cmdClose_Click);
    qui::connectGuarded(txtTextSearch, &QLineEdit::returnPressed, this, tr("Search"), &frmResultInquiry::tlbbtnSearch_Click);
    qui::connectGuarded(txtTextSearch, &QLineEdit::textChanged, this, tr("Text Search"), &frmResultInquiry::txtTextSearch_Change);
    qui::connectGuarded(mfgrdPatient, &qui::ListGrid::activated, this, tr("Process"), &frmResultInquiry::cmdProcess_Click);
    // Entering the list, by mouse or by keyboard, enables Process.
    connect(mfgrdPatient, &qui::ListGrid::cellClicked, this, [this](int, int) { cmdProcess->setEnabled(true); });
    // Process is enabled only while the grid has focus, so current-cell changes made while focus
    // is elsewhere, such as by a bind, leave the button as it is.
    connect(mfgrdPatient, &qui::ListGrid::currentCellChanged, this, [this] {
        if (mfgrdPatient->hasFocus())
            cmdProcess->setEnabled(true);
    });
    // This filter is what lets keyboard focus entering the grid enable Process.
    mfgrdPatient->installEventFilter(this);
    connect(cboSearchBy, &QComboBox::activated, this, [this](int) { txtTextSearch->setFocus(); });
}

bool frmResultInquiry::eventFilter(QObject* watched, QEvent* e)
{
    // qui::focusMovedIn decides whether the event brought focus into the grid; the event itself is
    // passed on unchanged.
    if (watched == mfgrdPatient && qui::focusMovedIn(mfgrdPatient, e))
        cmdProcess->setEnabled(true);
    return QWidget::eventFilter(watched, e);
}

void frmResultInquiry::Form_Load()
{
    move(0, 0);
    cboSearchBy->clear();
    // The kinds are rebuilt on each load, so the search kind returns to Last Name.
    cboSearchBy->addItems({QStringLiteral("Last Name"), QStringLiteral("Hosp. No.")});
    cboSearchBy->setCurrentIndex(0);
    // Headings and widths are set before any search, so the empty grid already shows its two
    // columns.
    mfgrdPatient->keepHeaders({QStringLiteral("Hosp. No."), QStringLiteral("Patient Name")});
    mfgrdPatient->setColumnWidthsTw({1500, 5100});
    qui::focusOnActivation(this, txtTextSearch);
}

// Clearing the box disables Process even after the grid was entered. Any text enables it, whether
// or not rows are listed.
void frmResultInquiry::txtTextSearch_Change() { cmdProcess->setEnabled(!txtTextSearch->text().isEmpty()); }

void frmResultInquiry::search(const QString& procedure, bool cash)
{
    const QString text = txtTextSearch->text();
    QVariantList args;
    // A Hosp. No. search sends H with the text as the fourth argument. Any other kind sends L, the
    // family and given names and an empty fourth argument: for "SANTOS,ANA" that is L, SANTOS, ANA
    // and an empty string.
    if (cboSearchBy->currentText() == QLatin1String("Hosp. No.")) {
        args = {QStringLiteral("H"), QString(""), QString(""), text};
    } else {
        const auto [family, given] = results::inquiryNames(text);
        args = {QStringLiteral("L"), family, given, QString("")};
    }
    qdb::RecordSet rs = gcnMain->call(procedure, args);
    // With no rows, the grid keeps its previous list and CashMode still names the procedure that
    // filled it, because CashMode is set only after a bind.
    if (rs.isEmpty()) {
        qui::msgBox(QStringLiteral("No patient data."), qui::vbOKOnly, QStringLiteral("Message"));
        txtTextSearch->clear();
        txtTextSearch->setFocus();
        return;
    }
    mfgrdPatient->bind(std::move(rs));
    mfgrdPatient->setColumnWidthsTw({1500, 5100});
    // CashMode follows the grid, so Process tells sp_pulmogetpatresult which list the hospital
    // number came from.
    CashMode = cash;
}

void frmResultInquiry::tlbbtnSearch_Click() { search(QStringLiteral("Clinical_Area..sp_pulmogetpatient"), false); }

void frmResultInquiry::cmdCashPatient_Click() { search(QStringLiteral("Clinical_Area..sp_pulmocashgetpatient"), true); }

void frmResultInquiry::cmdProcess_Click()
{
    // With an empty grid the hospital number is empty, and the results check below is what stops
    // Process.
    const QString hospNum = mfgrdPatient->isEmptyList() ? QString("") : mfgrdPatient->currentText(0);
    // Y marks the cash list and N the regular one; the same flag becomes frmResultInq's
    // CashPatient.
    const QString flag = CashMode ? QStringLiteral("Y") : QStringLiteral("N");
    // This is the same call that frmResultInq::Form_Load repeats, so a patient without results
    // never gets the second window.
    if (gcnMain->call("Clinical_Area..sp_pulmogetpatresult", {flag, hospNum}).isEmpty()) {
        qui::msgBox(QStringLiteral("No results found."), qui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    frmResultInq* w = qui::fresh<frmResultInq>();
    w->PatHospNum = hospNum;
    w->CashPatient = flag;
    // A patient whose results went meanwhile: the window closes at once and this one stays as it was.
    if (!w->Form_Load()) {
        // The unused window is scheduled for deletion instead of being shown.
        w->deleteLater();
        return;
    }
    qui::showModal(w);
}

void frmResultInquiry::cmdClose_Click() { close(); }

frmResultInq::frmResultInq(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("List of Results"));
    setFixedSize(qui::twSize(12480, 7800));
    setWindowModality(Qt::ApplicationModal);
    QGroupBox* fra = qui::frame(this, "fraPatient", QStringLiteral("Patient's Information"), Tw{120, 600, 12240, 1140});
    // The three arrays run in parallel: index i gives a caption, an object name and the member
    // that receives the box.
    const char* const labels[] = {"Family Name", "Given Name", "Middle Name", "Hospital No.", "Sex", "Age"};
    const char* const names[] = {"txtLname", "txtFname", "txtMname", "txtHospNum", "txtSex", "txtAge"};
    QLineEdit** boxes[] = {&txtLname, &txtFname, &txtMname, &txtHospNum, &txtSex, &txtAge};
    for (int i = 0; i < 6; ++i) {
        // Boxes go three to a row. For i = 4 (Sex): column 1, row 1, so x = 120 + 4020 = 4140 and
        // y = 270 + 405 = 675 twips.
        const int x = 120 + (i % 3) * 4020, y = 270 + (i / 3) * 405;
        qui::label(fra, "", QString::fromLatin1(labels[i]), Tw{x, y, 1260, 255});
        *boxes[i] = qui::textBox(fra, names[i], Tw{x + 1320, y - 30, 2580, 315});
        (*boxes[i])->setReadOnly(true);
        (*boxes[i])->setFocusPolicy(Qt::NoFocus); // read only: the focus goes to the exams
    }
    tlbView = qui::toolButton(this, "tlbView", QStringLiteral("View Exams"), Tw{120, 120, 540, 405});
    tlbView->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    tlbNextPatient = qui::toolButton(this, "tlbNextPatient", QStringLiteral("Next Patient"), Tw{720, 120, 540, 405});
    tlbNextPatient->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ssdbgrdExams = qui::grid(this, "ssdbgrdExams", Tw{120, 1860, 12240, 4680});
    qui::label(this, "", QStringLiteral("Highlight the chosen exam and click the Select Exam button"), Tw{120, 6660, 7000, 255});
    qui::label(this, "", QStringLiteral("or double click the chosen exam to view its contents."), Tw{120, 6930, 7000, 255});
    cmdProcess = qui::button(this, "cmdProcess", QStringLiteral("&Select Exam"), Tw{9180, 6660, 1500, 495});
    cmdExit = qui::button(this, "cmdExit", QStringLiteral("E&xit"), Tw{10800, 6660, 1500, 495});
    // Escape clicks Exit, which closes the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdExit, &QPushButton::click);

    qui::onClick(tlbView, this, &frmResultInq::tlbView_Click);
    qui::onClick(tlbNextPatient, this, &frmResultInq::tlbNextPatient_Click);
    qui::onClick(cmdProcess, this, &frmResultInq::cmdProcess_Click);
    qui::onClick(cmdExit, this, &frmResultInq::cmdExit_Click);
    qui::connectGuarded(ssdbgrdExams, &qui::ListGrid::activated, this, tr("Select Exam"), &frmResultInq::cmdProcess_Click);
}

bool frmResultInq::Form_Load()
{
    move(0, 0);
    // Requestnum is cleared so that View before any selection opens with an empty request number.
    Requestnum.clear();
    // PatHospNum and CashPatient must be set before Form_Load; they are the two arguments
    // frmResultInquiry's check sent.
    const qdb::RecordSet rs = gcnMain->call("Clinical_Area..sp_pulmogetpatresult", {CashPatient, PatHospNum});
    if (rs.isEmpty())
        return false;
    txtLname->setText(rs.text(0, "last name"));
    txtFname->setText(rs.text(0, "first name"));
    txtMname->setText(rs.text(0, "middle name"));
    txtHospNum->setText(PatHospNum);
    // Age and sex come from the patient master only for the regular list and only when LoadPatient
    // succeeds; otherwise those boxes are not set.
    if (CashPatient != QLatin1String("Y") && gobjPatient) {
        clsPatientMaster* master = gobjPatient->clsPatientMaster();
        if (master && master->LoadPatient(PatHospNum)) {
            txtAge->setText(master->Age());
            txtSex->setText(master->Sex());
        }
    }
    std::vector<QVariantList> rows;
    for (int k = 0; k < rs.rowCount(); ++k)
        rows.push_back({rs.text(k, "Trans. No."), rs.text(k, "trans. date"), rs.text(k, "Exam"), rs.text(k, "user id")});
    // The first heading is empty, so the grid has an unnamed 500-twip column 0. The bound rows
    // carry only the four named headings, which puts the transaction number in column 1.
    const QStringList headers{QString(""), QStringLiteral("Trans. No."), QStringLiteral("Trans. Date"), QStringLiteral("Exam"),
                              QStringLiteral("User ID")};
    ssdbgrdExams->keepHeaders(headers);
    ssdbgrdExams->bind(qdb::RecordSet(headers.mid(1), std::move(rows)), true);
    ssdbgrdExams->setColumnWidthsTw({500, 1500, 3000, 5000, 2000});
    // The exams are chosen by keyboard as well: arrows, then Enter.
    qui::focusOnShow(this, ssdbgrdExams);
    return true;
}

void frmResultInq::cmdProcess_Click()
{
    // No rows, or no current row, gives an empty request number; otherwise column 1, the
    // transaction number, is taken.
    if (ssdbgrdExams->isEmptyList() || ssdbgrdExams->currentRowIndex() < 0)
        Requestnum = QString("");
    else
        Requestnum = ssdbgrdExams->currentText(1);
    // Select and View share one path: whatever Requestnum holds is what opens.
    tlbView_Click();
}

void frmResultInq::tlbView_Click()
{
    results::OpenResultForm(*gcnMain, gstrClientName, results::DispatchSource::Inquiry, Requestnum, true);
}

// Next Patient and Exit both only close the window.
void frmResultInq::tlbNextPatient_Click() { close(); }

void frmResultInq::cmdExit_Click() { close(); }
