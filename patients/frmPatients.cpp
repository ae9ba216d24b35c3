/*
 * Registers a walk-in cash patient and sends it straight on to out-patient request entry. The text
 * fields are typed in upper case, and Save is enabled from the last and first names alone. Leaving
 * the birth date fills the age. Leaving town or civil status opens a code look-up, and the chosen
 * code is kept apart from the shown text. Save registers the entry through walkin::registerWalkIn,
 * opens the out-patient request window with the OR number and amount, and closes without asking.
 * Each show started by the program begins from an empty entry.
 */
#include "patients/frmPatients.h"

#include "core/Openers.h"
#include "core/modGlobals.h"
#include "patients/WalkInSaver.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modGlobals;
using qui::Tw;

frmPatients::frmPatients(QWidget* parent) : QWidget(parent)
{
    // Fixed size, without minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    setFixedSize(qui::twSize(6720, 5220));

    qui::label(this, "", QStringLiteral("Last Name"), Tw{120, 180, 1680, 255});
    txtLastName = qui::textBox(this, "txtLastName", Tw{1920, 150, 4560, 315});
    qui::label(this, "", QStringLiteral("First Name"), Tw{120, 570, 1680, 255});
    txtFirstName = qui::textBox(this, "txtFirstName", Tw{1920, 540, 4560, 315});
    qui::label(this, "", QStringLiteral("Middle Name"), Tw{120, 960, 1680, 255});
    txtMiddleName = qui::textBox(this, "txtMiddleName", Tw{1920, 930, 4560, 315});
    qui::label(this, "", QStringLiteral("Birth Date"), Tw{120, 1350, 1680, 255});
    mskBdate = qui::textBox(this, "mskBdate", Tw{1920, 1320, 1500, 315});
    mskBdate->setInputMask(QStringLiteral("99/99/9999;_"));
    qui::label(this, "", QStringLiteral("Age"), Tw{3600, 1350, 600, 255});
    txtAge = qui::textBox(this, "txtAge", Tw{4200, 1320, 800, 315});
    qui::label(this, "", QStringLiteral("Sex"), Tw{120, 1740, 1680, 255});
    cboSex = qui::comboBox(this, "cboSex", qui::ComboStyle::DropDownList, Tw{1920, 1710, 1500, 315});
    qui::label(this, "", QStringLiteral("Civil Status"), Tw{120, 2130, 1680, 255});
    txtCivilStatus = qui::textBox(this, "txtCivilStatus", Tw{1920, 2100, 2400, 315});
    cmdCivilStatus = qui::button(this, "cmdCivilStatus", QStringLiteral("..."), Tw{4380, 2100, 420, 315});
    cmdCivilStatus->setToolTip(QStringLiteral("Civil statuses"));
    qui::label(this, "", QStringLiteral("St./House No."), Tw{120, 2520, 1680, 255});
    txtHouse = qui::textBox(this, "txtHouse", Tw{1920, 2490, 4560, 315});
    qui::label(this, "", QStringLiteral("Barangay"), Tw{120, 2910, 1680, 255});
    txtBarangay = qui::textBox(this, "txtBarangay", Tw{1920, 2880, 4560, 315});
    qui::label(this, "", QStringLiteral("Town/Province"), Tw{120, 3300, 1680, 255});
    txtTown = qui::textBox(this, "txtTown", Tw{1920, 3270, 4080, 315});
    cmdTown = qui::button(this, "cmdTown", QStringLiteral("..."), Tw{6060, 3270, 420, 315});
    cmdTown->setToolTip(QStringLiteral("Towns"));

    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{1920, 4200, 1440, 495});
    cmdIgnore = qui::button(this, "cmdIgnore", QStringLiteral("&Ignore"), Tw{3480, 4200, 1440, 495});
    cmdExit = qui::button(this, "cmdExit", QStringLiteral("&Exit"), Tw{5040, 4200, 1440, 495});

    const QList<QWidget*> order{txtLastName, txtFirstName,   txtMiddleName,  mskBdate,  txtAge,
                                cboSex,      txtCivilStatus, cmdCivilStatus, txtHouse,  txtBarangay,
                                txtTown,     cmdTown,        cmdSave,        cmdIgnore, cmdExit};
    // Chains each widget to the next one: 15 widgets give 14 links, from last name through Exit.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtHouse, txtBarangay, txtTown, txtCivilStatus})
        qui::installUpperCase(box);
    qui::installEnterAsTab(this); // Enter, unless a button has the focus, moves to the next field

    // Save is re-checked on each text change of these boxes; sex and birth date are left out
    // because only the two names decide it.
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown, txtCivilStatus})
        connect(box, &QLineEdit::textChanged, this, &frmPatients::refreshSave);
    // These three widgets get their leave checks through eventFilter below.
    for (QWidget* w : {static_cast<QWidget*>(mskBdate), static_cast<QWidget*>(txtTown), static_cast<QWidget*>(txtCivilStatus)})
        w->installEventFilter(this);

    qui::onClick(cmdSave, this, &frmPatients::cmdSave_Click);
    qui::onClick(cmdIgnore, this, &frmPatients::cmdIgnore_Click);
    qui::onClick(cmdExit, this, &frmPatients::cmdExit_Click);
    qui::onClick(cmdTown, this, &frmPatients::cmdTown_Click);
    qui::onClick(cmdCivilStatus, this, &frmPatients::cmdCivilStatus_Click);

    Form_Load();
}

void frmPatients::Form_Load()
{
    cboSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    // resetEntry runs again on every show the program starts, so this first call only sets up the
    // initial build.
    resetEntry();
    qui::focusOnShow(this, txtLastName);
}

void frmPatients::resetEntry()
{
    for (QLineEdit* box :
         {txtLastName, txtFirstName, txtMiddleName, mskBdate, txtAge, txtHouse, txtBarangay, txtTown, txtCivilStatus})
        box->clear();
    // Index 0 is MALE, the first of the two items added at load.
    cboSex->setCurrentIndex(0);
    m_zipCode.clear();
    m_civilCode.clear();
    // The snapshot is taken after the clears, so it matches exactly what fieldState reads from the
    // empty entry.
    m_opening = fieldState();
    refreshSave();
}

void frmPatients::showEvent(QShowEvent* e)
{
    // Only shows the program asks for reset the entry. A spontaneous show from the window system,
    // such as restoring a minimised window, keeps what was typed.
    if (!e->spontaneous()) {
        resetEntry();
        m_closing = false;
        move(0, 0); // the top-left corner of the screen
        trail(QStringLiteral("Open Walk-In Patient Form; "));
    }
    QWidget::showEvent(e);
}

QStringList frmPatients::fieldState() const
{
    // Twelve values: nine boxes, the sex and the two look-up codes. The date uses displayText, so
    // the mask's placeholder characters are part of the compared text.
    return {txtLastName->text(), txtFirstName->text(), txtMiddleName->text(), mskBdate->displayText(), txtAge->text(),
            txtHouse->text(),    txtBarangay->text(),  txtTown->text(),       txtCivilStatus->text(),  cboSex->currentText(),
            m_zipCode,           m_civilCode};
}

void frmPatients::refreshSave() { cmdSave->setEnabled(walkin::saveAvailable(txtLastName->text(), txtFirstName->text())); }

QString frmPatients::birthDateText() const
{
    bool any = false;
    // An unfilled mask shows "__/__/____". With no digit at all the date counts as empty and "" is
    // returned; a partly filled one such as "01/2_/____" is returned as shown.
    for (const QChar c : mskBdate->displayText())
        any = any || c.isDigit();
    return any ? mskBdate->displayText() : QString("");
}

walkin::WalkInRecord frmPatients::record() const
{
    walkin::WalkInRecord r;
    r.lastName = txtLastName->text();
    r.firstName = txtFirstName->text();
    r.middleName = txtMiddleName->text();
    r.house = txtHouse->text();
    r.barangay = txtBarangay->text();
    // The zip code sent comes from the town look-up, not from the box text. Typing a town without
    // a look-up sends an empty code.
    r.zipCode = m_zipCode;
    // Any sex other than MALE is stored as F.
    r.sex = cboSex->currentText() == QLatin1String("MALE") ? QStringLiteral("M") : QStringLiteral("F");
    r.birthDate = birthDateText();
    r.civilStatus = m_civilCode;
    r.age = txtAge->text();
    return r;
}

walkin::EntryCheck frmPatients::entryCheck() const
{
    walkin::EntryCheck c;
    c.lastName = txtLastName->text();
    c.firstName = txtFirstName->text();
    c.birthRequired = false; // an empty box sends an empty birth date
    c.birthEmpty = birthDateText().isEmpty();
    // The date is parsed as month/day/year. An impossible date such as 02/30/2000 leaves birthDate
    // unset while birthEmpty stays false.
    const QDate d = QDate::fromString(mskBdate->displayText(), QStringLiteral("MM/dd/yyyy"));
    if (d.isValid())
        c.birthDate = d;
    c.age = txtAge->text();
    return c;
}

void frmPatients::cmdSave_Click()
{
    // The busy cursor is released before any message box and before the request window opens.
    qui::Hourglass wait;
    // Always a new walk-in: the number is never one already filed.
    const walkin::SaveResult r = walkin::registerWalkIn(
        modGlobals::connection(), QStringLiteral("RADIOLOGY..sp_nucaddcashpatient"), entryCheck(), record(), true);
    // On a refused save, the title and message come from the saver and the entry stays for
    // correction.
    if (!r.saved) {
        wait.release();
        qui::msgBox(this, r.message, qui::vbOKOnly | qui::vbExclamation, r.title);
        return;
    }
    // Re-taking the snapshot right after the save marks the typed entry as stored.
    m_opening = fieldState();
    openers::OutRequest request;
    request.IdNumber = r.number;
    request.CashOrNum = PatOrNum;
    request.CashPrice = PatAmount;
    request.CashBasis = true;
    request.NurseCommnunication = false;
    // The request window opens modeless, and it takes the walk-in number from the save result.
    request.Modal = false;
    wait.release();
    // The walk-in is saved whatever the request window answers.
    openers::openOrTell("frmOutRequest", QStringLiteral("Out-Patient Request Entry"), request);
    trail(QStringLiteral("Click Save; "));
    // m_closing makes closeEvent skip the exit question, since the entry has been saved.
    m_closing = true;
    close();
}

void frmPatients::cmdIgnore_Click()
{
    for (QLineEdit* box :
         {txtLastName, txtFirstName, txtMiddleName, mskBdate, txtAge, txtHouse, txtBarangay, txtTown, txtCivilStatus})
        box->clear();
    cboSex->setCurrentIndex(0);
    // The codes of the earlier look-ups go too: a later save would send them for the new entry.
    m_zipCode.clear();
    m_civilCode.clear();
    trail(QStringLiteral("Click Ignore; "));
    // Save's enabled state follows through the textChanged links fired by the clears above.
    txtLastName->setFocus();
}

void frmPatients::cmdExit_Click()
{
    trail(QStringLiteral("Click Exit; "));
    close();
}

void frmPatients::closeEvent(QCloseEvent* e)
{
    // The question comes only for a close other than the one after Save, and only when
    // unsavedEntry reports an entry. The exit trail is written whichever answer is given.
    if (!m_closing && unsavedEntry()) {
        const int answer = qui::msgBox(this, QStringLiteral("Are you sure you want to exit?"), qui::vbYesNo | qui::vbQuestion,
                                       QStringLiteral("Message"));
        trail(QStringLiteral("Exit Walk-In Patient Form; "));
        if (answer != qui::vbYes) {
            // Ignoring the event keeps the window open with its entry.
            e->ignore();
            return;
        }
    }
    // Reset so that a later close asks again.
    m_closing = false;
    QWidget::closeEvent(e);
}

void frmPatients::townList()
{
    if (gobjCodeSearch->SearchListing(txtTown->text(), clsCodeSearch::Towns)) {
        const AddressRecordData& a = gobjCodeSearch->AddressRecord();
        // The box shows "town, province - code", for example "A, B - 1000" for town A, province B
        // and code 1000. A look-up that returns false leaves both the text and the code unchanged.
        txtTown->setText(a.Town + QStringLiteral(", ") + a.Province + QStringLiteral(" - ") + a.ResultCode);
        m_zipCode = a.ResultCode;
    }
}

void frmPatients::civilStatusList()
{
    if (gobjCodeSearch->SearchListing(txtCivilStatus->text(), clsCodeSearch::CivilStatuses)) {
        txtCivilStatus->setText(gobjCodeSearch->CivilStatusRecord().CivilStatus);
        // The code, not the shown name, is what record sends as the civil status.
        m_civilCode = gobjCodeSearch->CivilStatusRecord().ResultCode;
    }
}

void frmPatients::cmdTown_Click() { townList(); }
void frmPatients::cmdCivilStatus_Click() { civilStatusList(); }

void frmPatients::mskBdate_LostFocus()
{
    // The age is recomputed from the birth date text, against today's date, each time the date box
    // is left.
    txtAge->setText(QString::number(walkin::AgeInYears(birthDateText(), QDate::currentDate())));
}

bool frmPatients::eventFilter(QObject* watched, QEvent* e)
{
    // Only focus-out events are handled here. Returning false every time lets each event reach the
    // watched widget as usual.
    if (e->type() != QEvent::FocusOut || !watched->isWidgetType())
        return false;
    QWidget* next = qui::focusLeftTo(static_cast<QWidget*>(watched), e);
    // None of the buttons runs the leave-checks.
    if (!next || qobject_cast<QAbstractButton*>(next) || !isVisible())
        return false;
    if (watched == mskBdate)
        mskBdate_LostFocus();
    else if (watched == txtTown)
        QMetaObject::invokeMethod(
            this, [this] { qui::guard(this, tr("Town"), [this] { townList(); }); }, Qt::QueuedConnection);
    else if (watched == txtCivilStatus)
        QMetaObject::invokeMethod(
            this, [this] { qui::guard(this, tr("Civil Status"), [this] { civilStatusList(); }); }, Qt::QueuedConnection);
    return false;
}

void frmPatients::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }
