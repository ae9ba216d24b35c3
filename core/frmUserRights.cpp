/*
 * Implements the modal User Rights editor. Opening fills the rights list with one checkable entry
 * per active row of tbPulmoUserSettings; the list and Save stay disabled. A search through
 * spPulmo_SearchPulmoUsers fills a users grid, and choosing a user marks that user's stored
 * rights. Save sends the marked items, the chosen user and the rights read at choosing time to
 * userrights::saveUserRights. m_chosen and m_readRights tie each save to the user last chosen.
 * F12, in the window or in the ID box, replaces this window with the program settings.
 */
#include "core/frmUserRights.h"

#include "core/ActivityTrail.h"
#include "core/RightsEditor.h"
#include "core/frmProgSettings.h"
#include "core/modGlobals.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

namespace {
// Each trail entry is written under the logged-in employee's code.
void trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }
} // namespace

frmUserRights::frmUserRights(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("User Rights"));
    setModal(true);

    lblHeader = qui::label(this, "lblHeader", QStringLiteral("Add/ Edit User Rights "));
    lblHeader->setFont(qui::designFont(QStringLiteral("Arial"), 12, true));

    Frame1 = qui::frame(this, "Frame1", QStringLiteral("1. Search User"));
    txtEmployeeID = qui::textBox(Frame1, "txtEmployeeID");
    cmdSearch = qui::button(Frame1, "cmdSearch", QStringLiteral("..."));
    cmdSearch->setFixedWidth(32);
    txtEmployee = qui::textBox(Frame1, "txtEmployee");
    txtEmployee->setReadOnly(true);
    auto* search = new QHBoxLayout(Frame1);
    search->addWidget(txtEmployeeID, 1);
    search->addWidget(cmdSearch);
    search->addWidget(txtEmployee, 3);

    fmeUsers = qui::frame(this, "fmeUsers", QString());
    grdUsers = qui::grid(fmeUsers, "grdUsers");
    // When the frame appears, the window grows to show the header and eight users whole.
    grdUsers->setMinimumHeight(grdUsers->horizontalHeader()->sizeHint().height() +
                               8 * grdUsers->verticalHeader()->defaultSectionSize() + 2 * grdUsers->frameWidth());
    auto* users = new QVBoxLayout(fmeUsers);
    users->addWidget(grdUsers);
    // The users frame stays hidden until a search opens it, and it hides again once a user is
    // chosen.
    fmeUsers->hide();

    Frame2 = qui::frame(this, "Frame2", QStringLiteral("2. Select User Rights"));
    chkSelectAll = qui::checkBox(Frame2, "chkSelectAll", QStringLiteral("Select &All"));
    lstRights = new QListWidget(Frame2);
    lstRights->setObjectName(QStringLiteral("lstRights"));
    lstRights->setFont(qui::designFont(QStringLiteral("Courier New"), 9));
    // Without a horizontal scroll bar, the clipping at the right edge described below stays in
    // place.
    lstRights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An entry's text runs past the right edge with its blanks and number: the edge cuts it there,
    // so the name shows whole and nothing marks the cut.
    lstRights->setTextElideMode(Qt::ElideNone);
    lstRights->setMinimumHeight(260);
    auto* rights = new QVBoxLayout(Frame2);
    rights->addWidget(chkSelectAll);
    rights->addWidget(lstRights);

    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"));
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto* box = new QVBoxLayout(this);
    box->addWidget(lblHeader);
    box->addWidget(Frame1);
    box->addWidget(fmeUsers);
    box->addWidget(Frame2, 1);
    box->addLayout(buttons);
    setMinimumWidth(520);

    // This filter lets F12 typed in the ID box open the settings too.
    txtEmployeeID->installEventFilter(this);
    qui::linkSearchBox(txtEmployeeID, grdUsers); // Down arrow: into the list, once a search shows it
    // Enter in the ID box and the "..." button run the same search.
    qui::connectGuarded(txtEmployeeID, &QLineEdit::returnPressed, this, QStringLiteral("Search User"),
                        &frmUserRights::cmdSearch_Click);
    qui::onClick(cmdSearch, this, &frmUserRights::cmdSearch_Click);
    qui::connectGuarded(grdUsers, &qui::ListGrid::activated, this, QStringLiteral("Choose User"),
                        &frmUserRights::grdUsers_DblClick);
    qui::connectGuarded(chkSelectAll, &QCheckBox::clicked, this, QStringLiteral("Select All"),
                        &frmUserRights::chkSelectAll_Click);
    qui::onClick(cmdSave, this, &frmUserRights::cmdSave_Click);
    qui::onClick(cmdClose, this, &frmUserRights::cmdClose_Click);

    // The opening steps run guarded under the action "Open User Rights".
    qui::guard(this, QStringLiteral("Open User Rights"), [this] { Form_Load(); });
}

void frmUserRights::Form_Load()
{
    trail(QStringLiteral("Open User Rights Form; "));
    LoadRightsList();
    // The rights list and Save stay disabled until a user is chosen from the grid.
    Frame2->setEnabled(false);
    cmdSave->setEnabled(false);
    qui::focusOnShow(this, txtEmployeeID);
}

void frmUserRights::LoadRightsList()
{
    lstRights->clear();
    chkSelectAll->setChecked(false);
    // Only items with status 'A' are offered. Inactive items never appear, so no entry is sent for
    // them on save.
    const qdb::RecordSet rs =
        connection().query("SELECT ItemID, Description FROM CLINICAL_AREA..tbPulmoUserSettings WHERE Status = 'A'");
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto* item = new QListWidgetItem(userrights::listEntryText(rs.text(r, "Description"), rs.text(r, "ItemID")), lstRights);
        // The ItemID is kept on the entry itself. Marking and saving read it from there, not from
        // the displayed text.
        item->setData(Qt::UserRole, rs.text(r, "ItemID"));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frmUserRights::FormatUserGrid()
{
    // Four columns. The first is 80 twips wide, so it is barely visible.
    grdUsers->clearList(4);
    grdUsers->keepHeaders(
        {QString(), QStringLiteral("Employee Code"), QStringLiteral("Employee Name"), QStringLiteral("Position")});
    grdUsers->setColumnWidthsTw({80, 1100, 3000, 2000});
}

void frmUserRights::SearchUsers()
{
    qdb::RecordSet rs =
        connection().call("CLINICAL_AREA..spPulmo_SearchPulmoUsers",
                          {gobjCurrentUser ? gobjCurrentUser->PasswordDeptcode() : QString(""), txtEmployeeID->text()});
    // With no result the grid keeps whatever rows it had before. cmdSearch_Click still shows the
    // frame and moves focus to it.
    if (rs.isEmpty())
        return;
    FormatUserGrid();
    grdUsers->bind(std::move(rs), true);
    grdUsers->setEnabled(true);
}

void frmUserRights::cmdSearch_Click()
{
    fmeUsers->show();
    SearchUsers();
    fmeUsers->setEnabled(true);
    grdUsers->setEnabled(true);
    // The current row is kept if there is one, otherwise row 0, in column 1 (the employee code),
    // so the choice starts on a visible cell.
    grdUsers->setCurrentCell(grdUsers->currentRow() < 0 ? 0 : grdUsers->currentRow(), 1);
    grdUsers->setFocus(Qt::OtherFocusReason);
}

void frmUserRights::clearMarks()
{
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(Qt::Unchecked);
    chkSelectAll->setChecked(false);
}

void frmUserRights::LoadUserRights()
{
    // The ID box was just set to the chosen code, so this reads that user's stored rights. The
    // text is kept for the save.
    const QString saved = userrights::storedRights(connection(), txtEmployeeID->text());
    m_readRights = saved;
    QStringList ids;
    for (int i = 0; i < lstRights->count(); ++i)
        ids << lstRights->item(i)->data(Qt::UserRole).toString();
    // marksFor gives one flag per list entry, in list order, so flag i belongs to item i.
    const QList<bool> marks = userrights::marksFor(saved, ids);
    for (int i = 0; i < marks.size(); ++i)
        if (marks[i])
            lstRights->item(i)->setCheckState(Qt::Checked);
}

void frmUserRights::grdUsers_DblClick()
{
    if (grdUsers->isEmptyList())
        return; // no user listed: nothing to choose
    // Column 1 is the code and column 2 the name. The trimmed code becomes the save's target.
    txtEmployeeID->setText(grdUsers->currentText(1));
    txtEmployee->setText(grdUsers->currentText(2));
    m_chosen = grdUsers->currentText(1).trimmed();
    // The marks are the chosen user's alone: a previous user's ticks never carry over to this save.
    clearMarks();
    LoadUserRights();
    fmeUsers->hide();
    // Only now can the rights be marked and saved.
    Frame2->setEnabled(true);
    cmdSave->setEnabled(true);
}

void frmUserRights::chkSelectAll_Click()
{
    // The clicked signal fires only for user clicks, not for setChecked. clearMarks and
    // LoadRightsList can therefore reset the box without wiping every mark.
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(state);
}

void frmUserRights::cmdSave_Click()
{
    // Saves only for a user chosen from the list and still shown: after a save, or with another code
    // typed over the chosen one, there is nobody to save for.
    QString employee = m_chosen;
    // Example: "E001" was chosen, then "E002" was typed over it. The employee sent is then empty,
    // while typedEmployee still carries "E002".
    if (txtEmployeeID->text().trimmed() != m_chosen)
        employee.clear();
    QList<userrights::RightsEntry> entries;
    for (int i = 0; i < lstRights->count(); ++i)
        entries.append({lstRights->item(i)->data(Qt::UserRole).toString(), lstRights->item(i)->checkState() == Qt::Checked});
    userrights::UserRightsSave s;
    s.actingEmployee = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    s.department = gobjCurrentUser ? gobjCurrentUser->PasswordDeptcode() : QString();
    s.employee = employee;
    s.typedEmployee = txtEmployeeID->text();
    s.rights = userrights::rightsText(entries);
    // The rights read at choosing time are sent only with a real target, or "" if they were never
    // read.
    if (!employee.isEmpty())
        s.readRights = m_readRights.value_or(QString());
    const userrights::SaveOutcome out = userrights::saveUserRights(connection(), s);
    if (!out.saved) {
        qui::msgBox(this, out.message, qui::vbOKOnly | out.style,
                    out.style == qui::vbCritical ? QString() : QStringLiteral("Message"));
        if (out.changedMeanwhile) {
            // The list shows the rights as they are stored now; the user marks again from there.
            clearMarks();
            LoadUserRights();
        }
        return;
    }
    qui::msgBox(this, out.message, qui::vbInformation, QStringLiteral("Message"));
    trail(QStringLiteral("Click Save; "));
    // After a successful save the ticks and Select All are reset. The user is forgotten, so Save
    // has no target until someone is chosen again.
    LoadRightsList();
    txtEmployeeID->clear();
    txtEmployee->clear();
    m_chosen.clear();
    m_readRights.reset();
}

void frmUserRights::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmUserRights::ShowProgramSettings()
{
    // This window hides first, the settings run modally, and this window closes once they return,
    // so it never reappears.
    hide();
    qui::showModal(qui::fresh<frmProgSettings>());
    close();
}

void frmUserRights::keyPressEvent(QKeyEvent* e)
{
    // F12 in the window runs the settings under the action "Access Settings"; every other key gets
    // the dialog's usual handling.
    if (e->key() == Qt::Key_F12) {
        qui::guard(this, QStringLiteral("Access Settings"), [this] { ShowProgramSettings(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmUserRights::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtEmployeeID && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F12) {
        qui::guard(this, QStringLiteral("Access Settings"), [this] { ShowProgramSettings(); });
        // Returning true keeps F12 from reaching the ID box.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
