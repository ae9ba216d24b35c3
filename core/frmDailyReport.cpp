/*
 * Builds the options dialog of the daily transaction report and hands the choice to the report
 * through globals: the period, the patient class given by the button's index, the exam or supply
 * code, and the per-exam flag. Each opening resets the fields in Form_Load and refills the exam
 * list. A button writes every global through answer and then closes the dialog. Exit, or a close
 * with no answer, writes the Exit class and sets gstrDateFrom to "CANCEL". gstrPerExam also
 * follows the check box as it is clicked.
 */
#include "core/frmDailyReport.h"

#include "core/frmDateEntry.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

namespace {
// Each button's index, 0 to 4, becomes gstrPatientClass; the fifth button is Exit.
const char* const kCaptions[5] = {"&IN Patients", "&OUT Patients", "&CASH Patients", "&ALL Patients", "E&xit"};
const char* const kNames[5] = {"cmdOptions_0", "cmdOptions_1", "cmdOptions_2", "cmdOptions_3", "cmdOptions_4"};
} // namespace

frmDailyReport::frmDailyReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDailyReport"));
    setWindowTitle(QStringLiteral("Daily Transaction Report"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    lblHeading = qui::label(this, "lblHeading", QStringLiteral("Report Options"));
    QFont hf = lblHeading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() + 1);
    lblHeading->setFont(hf);

    lblStart = qui::label(this, "lblStart", QStringLiteral("Start Date:"));
    lblEnd = qui::label(this, "lblEnd", QStringLiteral("End Date:"));
    dtpReportDate = reportdialogs::datePicker(this, "dtpReportDate");
    dtpEndDate = reportdialogs::datePicker(this, "dtpEndDate");

    chkOption = qui::checkBox(this, "chkOption", QStringLiteral("per Exam/Procedure"));
    qui::connectGuarded(chkOption, &QCheckBox::clicked, this, chkOption->text(), &frmDailyReport::chkOption_Click);

    fraProcedure = qui::frame(this, "fraProcedure", QString());
    cboProcedure = qui::comboBox(fraProcedure, "cboProcedure", qui::ComboStyle::DropDownCombo);
    cboProcedure->setMinimumWidth(qui::tw(5200));
    cboProcedure->setMaxVisibleItems(20);
    auto* fraLayout = new QVBoxLayout(fraProcedure);
    fraLayout->setContentsMargins(8, 6, 8, 6);
    fraLayout->addWidget(cboProcedure);
    // The frame stays hidden until per Exam/Procedure is ticked; the fixed-size layout then grows
    // the dialog to fit it.
    fraProcedure->hide();

    auto* dates = new QGridLayout;
    dates->addWidget(lblStart, 0, 0);
    dates->addWidget(dtpReportDate, 0, 1);
    dates->addWidget(lblEnd, 1, 0);
    dates->addWidget(dtpEndDate, 1, 1);
    dates->setColumnStretch(2, 1);
    dates->setHorizontalSpacing(12);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = qui::button(this, kNames[i], QString::fromLatin1(kCaptions[i]));
        b->setMinimumSize(qui::tw(1400), qui::tw(495));
        cmdOptions[size_t(i)] = b;
        buttons->addWidget(b);
        qui::onClick(b, this, [this, i] { cmdOptions_Click(i); });
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 12);
    outer->addWidget(lblHeading);
    outer->addLayout(dates);
    outer->addWidget(chkOption);
    outer->addWidget(fraProcedure);
    outer->addSpacing(6);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize); // a fixed border; it grows with the frame shown
    qui::focusOnShow(this, dtpReportDate);
}

void frmDailyReport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show the program asks for resets the fields; a spontaneous one from the window
    // system, such as a restore, keeps what the user entered.
    if (!e->spontaneous())
        Form_Load();
}

void frmDailyReport::Form_Load()
{
    // Cleared at each opening so that closing the window writes Exit unless a button has answered.
    m_answered = false;
    const QDate today = QDate::currentDate();
    dtpReportDate->setDate(today);
    dtpEndDate->setDate(today);
    chkOption->setChecked(false);
    fraProcedure->hide();
    // A list that cannot be read is told; the window still opens with the period and the classes.
    qui::guard(this, QStringLiteral("List of exams and supplies"), [this] { fillProcedures(); });
}

void frmDailyReport::fillProcedures()
{
    cboProcedure->clear();
    // Set before the list is read, so the text still shows if the read fails.
    cboProcedure->setEditText(initialProcedureText());
    const qdb::RecordSet rs = modGlobals::connection().call(QStringLiteral("Clinical_Area..spPulmo_ListofExamsSupply"), {});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString id = rs.text(r, QStringLiteral("ItemID"));
        // Each entry shows "code  - name" and keeps the code alone as its data.
        cboProcedure->addItem(id + QStringLiteral("  - ") + rs.text(r, QStringLiteral("ItemName")), id);
    }
    // Adding the first item makes it current and puts its text in the edit box, so the selection
    // is cleared and the initial text is set again.
    cboProcedure->setCurrentIndex(-1);
    cboProcedure->setEditText(initialProcedureText());
}

void frmDailyReport::chkOption_Click()
{
    const bool on = chkOption->isChecked();
    fraProcedure->setVisible(on);
    // The global follows the box as soon as it is clicked, not only when a button answers.
    gstrPerExam = on ? QStringLiteral("OK") : QStringLiteral("NO");
}

QString frmDailyReport::itemCode() const
{
    // The code of a chosen entry is taken whole (codes may be longer than five characters).
    const QString text = cboProcedure->currentText();
    // Example: with the entry "ABC1234  - X" chosen, the code "ABC1234" comes from its data; a
    // typed "AB12 something" that matches no entry gives its first five characters, trimmed,
    // "AB12".
    const int i = cboProcedure->findText(text, Qt::MatchExactly);
    if (i >= 0)
        return cboProcedure->itemData(i).toString().trimmed();
    return text.left(5).trimmed();
}

void frmDailyReport::answer(int index)
{
    gstrDateFrom = qdt::shortDate(dtpReportDate->date());
    gstrDateTo = qdt::shortDate(dtpEndDate->date());
    gstrPatientClass = QString::number(index);
    gstrReportItemCode = itemCode();
    gstrPerExam = chkOption->isChecked() ? QStringLiteral("OK") : QStringLiteral("NO");
    // Exit still writes all the globals, then marks the period as cancelled by overwriting the
    // start date.
    if (index == kExit)
        gstrDateFrom = QStringLiteral("CANCEL");
    m_answered = true;
}

void frmDailyReport::cmdOptions_Click(int index)
{
    // An index outside the buttons is ignored, and the dialog stays open.
    if (index < 0 || index > kExit)
        return;
    answer(index);
    // Exit rejects and every class accepts, so the opener can also tell them apart by the dialog's
    // result.
    index == kExit ? reject() : accept();
}

void frmDailyReport::keyPressEvent(QKeyEvent* e)
{
    // Esc and Enter have no handling of their own.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    // Accepting the key keeps QDialog from rejecting on Esc or pressing a default button on Enter,
    // so only the buttons and the close box end the dialog.
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void frmDailyReport::closeEvent(QCloseEvent* e)
{
    // The close box is "E&xit": the opener runs nothing, whatever the globals held before.
    if (!m_answered)
        answer(kExit);
    QDialog::closeEvent(e);
}
