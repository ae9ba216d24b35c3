/*
 * Window for entering a new walk-in patient, laid out in twips and reset to a blank entry each
 * time the program shows it. On Save, record() and entryCheck() are read from the fields and
 * passed to walkin::registerWalkIn with the pulmonary add procedure. A refusal is shown and the
 * window is kept as typed; a save sets NewEntry and closes. An event filter drives the keyboard:
 * Enter moves through m_order, the zip code and birth date have Enter actions, and leaving the
 * town or birth date runs checks. Closing asks before dropping an unsaved entry, and each step
 * writes the activity trail through gobjCashPatientSearch.
 */
#include "patients/frmAddWalkIn.h"

#include "core/modGlobals.h"
#include "patients/WalkInSaver.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

using namespace modGlobals;
using qui::Tw;

frmAddWalkIn::frmAddWalkIn(QWidget* parent) : QWidget(parent)
{
    // Only the title bar and close button are requested, so the window has no minimize or maximize
    // buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Walk-In Patients"));
    setFixedSize(qui::twSize(7080, 6480));

    QLabel* banner = qui::label(this, "lblBanner", QStringLiteral("Add Walk-In Patients"), Tw{120, 60, 6840, 420});
    QFont bf = banner->font();
    bf.setBold(true);
    bf.setPointSize(bf.pointSize() + 4);
    banner->setFont(bf);
    qui::setForeColor(banner, qui::rgb(0, 0, 128));

    QGroupBox* fraName = qui::frame(this, "fraName", QStringLiteral("Patient's Name"), Tw{120, 540, 6840, 1380});
    qui::label(fraName, "", QStringLiteral("Last Name"), Tw{120, 330, 1500, 255});
    txtLastName = qui::textBox(fraName, "txtLastName", Tw{1680, 300, 5000, 315});
    qui::label(fraName, "", QStringLiteral("First Name"), Tw{120, 690, 1500, 255});
    txtFirstName = qui::textBox(fraName, "txtFirstName", Tw{1680, 660, 5000, 315});
    qui::label(fraName, "", QStringLiteral("Middle Name"), Tw{120, 1050, 1500, 255});
    txtMiddleName = qui::textBox(fraName, "txtMiddleName", Tw{1680, 1020, 5000, 315});

    QGroupBox* fraSex = qui::frame(this, "fraSex", QStringLiteral("Sex"), Tw{120, 2000, 2400, 900});
    optSex[0] = qui::optionButton(fraSex, "optSex_0", QStringLiteral("Male"), Tw{240, 300, 1900, 255});
    optSex[1] = qui::optionButton(fraSex, "optSex_1", QStringLiteral("Female"), Tw{240, 570, 1900, 255});

    qui::label(this, "", QStringLiteral("Birth Date"), Tw{2760, 2060, 1800, 255});
    mskBdate = qui::dateBox(this, "mskBdate", Tw{2760, 2340, 1800, 345});
    qui::label(this, "", QStringLiteral("Age"), Tw{4800, 2060, 900, 255});
    txtAge = qui::textBox(this, "txtAge", Tw{4800, 2340, 900, 345});

    QGroupBox* fraCivil = qui::frame(this, "fraCivil", QStringLiteral("Civil Status"), Tw{120, 3000, 6840, 900});
    const char* civilNames[6] = {"optCivil_0", "optCivil_1", "optCivil_2", "optCivil_3", "optCivil_4", "optCivil_5"};
    const QString civilCaptions[6] = {QStringLiteral("Child"),    QStringLiteral("Single"),    QStringLiteral("Married"),
                                      QStringLiteral("Widow/er"), QStringLiteral("Separated"), QStringLiteral("Divorced")};
    // The six civil options sit in two rows of three; index i goes to column i % 3 and row i / 3,
    // so i = 4 (Separated) lands at x 240 + 2200 = 2440 and y 300 + 270 = 570.
    for (int i = 0; i < 6; ++i)
        optCivil[i] = qui::optionButton(fraCivil, civilNames[i], civilCaptions[i],
                                        Tw{240 + (i % 3) * 2200, 300 + (i / 3) * 270, 2000, 255});

    QGroupBox* fraAddress = qui::frame(this, "fraAddress", QStringLiteral("Address"), Tw{120, 4000, 6840, 1440});
    qui::label(fraAddress, "", QStringLiteral("St./House No."), Tw{120, 330, 1500, 255});
    txtHouse = qui::textBox(fraAddress, "txtHouse", Tw{1680, 300, 5000, 315});
    qui::label(fraAddress, "", QStringLiteral("Barangay"), Tw{120, 690, 1500, 255});
    txtBarangay = qui::textBox(fraAddress, "txtBarangay", Tw{1680, 660, 5000, 315});
    qui::label(fraAddress, "", QStringLiteral("Town/Province"), Tw{120, 1050, 1500, 255});
    txtZipCode = qui::textBox(fraAddress, "txtZipCode", Tw{1680, 1020, 900, 315});
    cmdTown = qui::button(fraAddress, "cmdTown", QStringLiteral("..."), Tw{2640, 1020, 420, 315});
    cmdTown->setToolTip(QStringLiteral("Towns"));
    txtTown = qui::textBox(fraAddress, "txtTown", Tw{3120, 1020, 3560, 315});

    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save Entry"), Tw{120, 5640, 2160, 555});
    cmdIgnore = qui::button(this, "cmdIgnore", QStringLiteral("&Clear Entry"), Tw{2460, 5640, 2160, 555});
    cmdExit = qui::button(this, "cmdExit", QStringLiteral("&Exit w/o Saving"), Tw{4800, 5640, 2160, 555});

    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtHouse, txtBarangay, txtTown})
        qui::installUpperCase(box);

    // The tab order: names, sex, birth date, age, civil status, address, buttons.
    QList<QWidget*> order{txtLastName, txtFirstName, txtMiddleName, optSex[0], optSex[1], mskBdate, txtAge};
    for (QRadioButton* o : optCivil)
        order << o;
    order << txtHouse << txtBarangay << txtZipCode << txtTown << cmdTown << cmdSave << cmdIgnore << cmdExit;
    // Each widget is chained after the one before it; the same list is kept in m_order so
    // focusAfter can move through it by Enter.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_order = order;

    // txtAge and the buttons are left out, so Enter in the age box or on a button is not taken
    // over by the filter.
    for (QWidget* w : {static_cast<QWidget*>(txtLastName), static_cast<QWidget*>(txtFirstName),
                       static_cast<QWidget*>(txtMiddleName), static_cast<QWidget*>(txtHouse), static_cast<QWidget*>(txtBarangay),
                       static_cast<QWidget*>(txtZipCode), static_cast<QWidget*>(mskBdate), static_cast<QWidget*>(txtTown)})
        w->installEventFilter(this);
    for (QRadioButton* o : optSex)
        o->installEventFilter(this);
    for (QRadioButton* o : optCivil)
        o->installEventFilter(this);

    // Any text change re-tests Save, whose state walkin::saveAvailable decides from the last and
    // first names only.
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown, txtZipCode})
        connect(box, &QLineEdit::textChanged, this, &frmAddWalkIn::refreshSave);
    // textEdited fires only on the user's own typing, not on setText, so a town filled from the
    // list does not mark the town as typed.
    connect(txtTown, &QLineEdit::textEdited, this, [this] { m_townTyped = true; });

    qui::onClick(cmdSave, this, &frmAddWalkIn::cmdSave_Click);
    qui::onClick(cmdIgnore, this, &frmAddWalkIn::cmdIgnore_Click);
    qui::onClick(cmdExit, this, &frmAddWalkIn::cmdExit_Click);
    qui::onClick(cmdTown, this, &frmAddWalkIn::cmdTown_Click);
    // The birth date's leave goes to mskBdate_LostFocus with the widget that focus is going to,
    // under qui::connectGuarded.
    qui::connectGuarded(mskBdate, &qui::DateBox::left, this, tr("Birth Date"), &frmAddWalkIn::mskBdate_LostFocus);

    Form_Load();
}

void frmAddWalkIn::Form_Load()
{
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdIgnore->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Form_Load runs once, from the constructor, after every control exists; resetEntry also runs
    // again on each program showing.
    resetEntry();
    qui::focusOnActivation(this, txtLastName);
}

void frmAddWalkIn::resetEntry()
{
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown, txtZipCode})
        box->clear();
    mskBdate->setNull();
    optSex[0]->setChecked(true);
    optCivil[1]->setChecked(true);
    m_townTyped = false;
    // The freshly cleared fields are kept in m_opening as the entry's starting state; a save
    // replaces this snapshot.
    m_opening = fieldState();
    refreshSave();
}

void frmAddWalkIn::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example a restore, so they keep the
    // typed entry; only a show the program asks for starts over.
    if (!e->spontaneous()) {
        // Each showing is a new entry, in the middle of the screen.
        resetEntry();
        m_closing = false;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        trail(QStringLiteral("Open Walk-In Patient Form; "));
    }
    QWidget::showEvent(e);
}

QStringList frmAddWalkIn::fieldState() const
{
    // Sex is stored as "M" or "F", and only the index of the checked civil option is appended, so
    // two states match only if every field and both choices match.
    QStringList s{txtLastName->text(),   txtFirstName->text(),
                  txtMiddleName->text(), mskBdate->displayText(),
                  txtAge->text(),        txtHouse->text(),
                  txtBarangay->text(),   txtZipCode->text(),
                  txtTown->text(),       optSex[0]->isChecked() ? "M" : "F"};
    for (int i = 0; i < 6; ++i)
        if (optCivil[i]->isChecked())
            s << QString::number(i);
    return s;
}

void frmAddWalkIn::refreshSave() { cmdSave->setEnabled(walkin::saveAvailable(txtLastName->text(), txtFirstName->text())); }

walkin::WalkInRecord frmAddWalkIn::record() const
{
    walkin::WalkInRecord r;
    r.lastName = txtLastName->text();
    r.firstName = txtFirstName->text();
    r.middleName = txtMiddleName->text();
    r.house = txtHouse->text();
    r.barangay = txtBarangay->text();
    r.zipCode = txtZipCode->text();
    r.sex = optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    // The workstation's short date ("M/d/yyyy").
    r.birthDate = mskBdate->date() ? mskBdate->date()->toString(QStringLiteral("M/d/yyyy")) : QString("");
    // "1" (Single) is the fallback when no civil option is checked.
    r.civilStatus = QStringLiteral("1");
    for (int i = 0; i < 6; ++i)
        if (optCivil[i]->isChecked())
            r.civilStatus = QString::number(i);
    r.age = txtAge->text();
    return r;
}

walkin::EntryCheck frmAddWalkIn::entryCheck() const
{
    walkin::EntryCheck c;
    c.lastName = txtLastName->text();
    c.firstName = txtFirstName->text();
    // A new walk-in must have a birth date, while updateWalkIn sets birthRequired false.
    c.birthRequired = true;
    c.birthEmpty = mskBdate->isNull();
    c.birthDate = mskBdate->date();
    c.age = txtAge->text();
    return c;
}

void frmAddWalkIn::cmdSave_Click()
{
    // Saved without leaving the birth date (Alt+S): its age, as leaving it would have written.
    if (mskBdate->date() && *mskBdate->date() <= QDate::currentDate() && txtAge->text().trimmed().isEmpty())
        txtAge->setText(QString::number(walkin::AgeInYears(mskBdate->displayText(), QDate::currentDate())));
    const walkin::SaveResult r = walkin::registerWalkIn(
        modGlobals::connection(), QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"), entryCheck(), record());
    if (!r.saved) {
        qui::msgBox(this, r.message, qui::vbOKOnly | qui::vbExclamation, r.title);
        // The refusal is matched by its text to the field it concerns, and focus goes to that
        // field; any other refusal leaves focus where it was.
        if (r.message == walkin::birthDateMissingText() || r.message == walkin::birthDateInvalidText() ||
            r.message == walkin::birthDateFutureText())
            mskBdate->setFocus();
        else if (r.message == walkin::ageInvalidText())
            txtAge->setFocus();
        return; // the window stays as typed
    }
    // m_chooserSearch, when set, gets the new last name; closeEvent clears it, so the link lasts
    // for one showing only.
    if (m_chooserSearch)
        m_chooserSearch->setText(txtLastName->text());
    NewEntry = true;
    trail(QStringLiteral("Click Save; "));
    m_opening = fieldState(); // nothing unsaved now
    // With m_closing set, closeEvent skips the unsaved-entry question and takes its else branch.
    m_closing = true;
    close();
}

void frmAddWalkIn::cmdIgnore_Click()
{
    // The zip code box is not in this list, so it keeps its value, and m_opening is not retaken.
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtAge, txtHouse, txtBarangay, txtTown})
        box->clear();
    mskBdate->setNull(); // the picker holds no date again
    optCivil[1]->setChecked(true);
    optSex[0]->setChecked(true);
    m_townTyped = false;
    trail(QStringLiteral("Click Clear; "));
    txtLastName->setFocus();
}

void frmAddWalkIn::cmdExit_Click()
{
    NewEntry = false;
    trail(QStringLiteral("Exit Walk-In Patient Form; "));
    close();
}

void frmAddWalkIn::closeEvent(QCloseEvent* e)
{
    // A No answer ignores the close event, and the window stays open with its entry.
    if (!m_closing && unsavedEntry()) {
        if (qui::msgBox(this, exitQuestionText(), qui::vbYesNo, QStringLiteral("Message")) != qui::vbYes) {
            e->ignore();
            return;
        }
    } else {
        trail(QStringLiteral("Exit Walk-In Patient Form; "));
    }
    // Both fields are reset after any close that goes through, so the next showing starts without
    // the save flag or a search box.
    m_closing = false;
    m_chooserSearch = nullptr;
    QWidget::closeEvent(e);
}

void frmAddWalkIn::townList(const QString& key)
{
    // When nothing is chosen from the list, the town, zip code and typed flag are all left as they
    // were.
    if (gobjCodeSearch->SearchListing(key, clsCodeSearch::Towns)) {
        const AddressRecordData& a = gobjCodeSearch->AddressRecord();
        txtTown->setText(a.Town + QStringLiteral(", ") + a.Province);
        txtZipCode->setText(a.ResultCode);
        // The town is now settled, so leaving the town box does not open the list again.
        m_townTyped = false;
    }
}

void frmAddWalkIn::cmdTown_Click()
{
    townList(QString(""));
    // In m_order the "..." button is followed by Save, so a chosen town moves focus to Save.
    focusAfter(cmdTown);
}

void frmAddWalkIn::txtTown_LostFocus()
{
    // A town typed by hand is settled through the list; one the list gave is left alone.
    if (!m_townTyped)
        return;
    // An empty key opens the full town list.
    townList(QString(""));
}

void frmAddWalkIn::txtZipCode_Return()
{
    townList(txtZipCode->text());
    // After the zip code look-up, focus moves to the town box, the next entry in m_order.
    focusAfter(txtZipCode);
}

void frmAddWalkIn::mskBdate_Return()
{
    if (const std::optional<QDate> d = mskBdate->date())
        txtAge->setText(QString::number(walkin::AgeInYears(d->toString(QStringLiteral("MM/dd/yyyy")), QDate::currentDate())));
    focusAfter(mskBdate);
}

bool frmAddWalkIn::leaveChecksRun(QWidget* next) const
{
    // The "..." button, Clear Entry and Exit leave the field without its checks.
    return isVisible() && next != cmdTown && next != cmdIgnore && next != cmdExit;
}

void frmAddWalkIn::mskBdate_LostFocus(QWidget* next)
{
    if (!leaveChecksRun(next))
        return;
    // On the way to Save the save's own checks tell what is missing; only the age is written.
    const bool toSave = next == cmdSave;
    // Heading to Save with no valid date returns quietly, and the save's own check then reports
    // the problem.
    if (toSave && !mskBdate->date())
        return;
    // An empty box is reported as missing; a partly typed or impossible date is reported as
    // invalid by the next check.
    if (mskBdate->isNull()) {
        qui::msgBox(this, walkin::birthDateMissingText(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Warning"));
        mskBdate->setFocus();
        return;
    }
    if (!mskBdate->date()) {
        qui::msgBox(this, walkin::birthDateInvalidText(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Warning"));
        mskBdate->setFocus();
        return;
    }
    txtAge->setText(QString::number(walkin::AgeInYears(mskBdate->displayText(), QDate::currentDate())));
    // The age is written: a move on to it goes one field further.
    if (next == txtAge && txtAge->hasFocus())
        focusAfter(txtAge);
}

void frmAddWalkIn::focusAfter(QWidget* w)
{
    // A widget not in m_order gives indexOf −1, so i starts at 0, fails i > 0, and nothing moves;
    // after the last widget the loop also ends without moving.
    for (qsizetype i = m_order.indexOf(w) + 1; i > 0 && i < m_order.size(); ++i) {
        QWidget* to = m_order[i];
        if (!to->isEnabled() || !to->isVisibleTo(this))
            continue;
        if (auto* option = qobject_cast<QRadioButton*>(to)) {
            // an option frame is entered at its chosen option
            for (QObject* o : option->parent()->children())
                if (auto* r = qobject_cast<QRadioButton*>(o); r && r->isChecked())
                    to = r;
        }
        to->setFocus(Qt::TabFocusReason);
        return;
    }
}

bool frmAddWalkIn::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && watched == txtTown) {
        QWidget* next = qui::focusLeftTo(txtTown, e);
        if (next && leaveChecksRun(next))
            QMetaObject::invokeMethod(
                this, [this] { qui::guard(this, tr("Town"), [this] { txtTown_LostFocus(); }); }, Qt::QueuedConnection);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == txtZipCode) {
        if (enter) {
            qui::guard(this, tr("Zip Code"), [this] { txtZipCode_Return(); });
            return true;
        }
        return false;
    }
    if (watched == mskBdate) {
        if (enter) {
            qui::guard(this, tr("Birth Date"), [this] { mskBdate_Return(); });
            return true;
        }
        return false;
    }
    if (watched == txtLastName || watched == txtFirstName || watched == txtMiddleName || watched == txtHouse ||
        watched == txtBarangay) {
        if (enter) {
            focusAfter(static_cast<QWidget*>(watched));
            return true;
        }
        return false;
    }
    if (auto* option = qobject_cast<QRadioButton*>(watched)) {
        // Any typed character moves on; the arrow keys still choose within the frame.
        if (enter || (!k->text().isEmpty() && k->text().at(0).isPrint())) {
            // Space also checks the focused option before focus moves on.
            if (k->key() == Qt::Key_Space)
                option->setChecked(true);
            const bool sex = option == optSex[0] || option == optSex[1];
            // Leaving after optSex[1] lands on the birth date, and leaving after optCivil[5] lands
            // on the house box, so the whole option group is skipped.
            focusAfter(sex ? static_cast<QWidget*>(optSex[1]) : static_cast<QWidget*>(optCivil[5]));
            return true;
        }
    }
    return false;
}

// Each entry goes under gstrEmployeeCode.
void frmAddWalkIn::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }
