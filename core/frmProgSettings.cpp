/*
 * Edits the list of rights items. A search fills the grid from a stored procedure, a click on a
 * row loads that row's code, description and status into the properties frame, and Add or Edit
 * unlock the frame for a Save. The window keeps the item as it last read it in m_readCode and
 * m_readItem, and a save of that same code passes the read item along to
 * userrights::saveProgramSettings. When a save is refused because the item changed meanwhile, the
 * window reloads the grid and the fields from storage. Each step writes a line to the activity
 * trail, and done writes the exit line once, however the window is closed.
 */
#include "core/frmProgSettings.h"

#include "core/ActivityTrail.h"
#include "core/RightsEditor.h"
#include "core/modGlobals.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace modGlobals;

namespace {
// Each trail line is written under gstrEmployeeCode as it stands at the time of the call.
void trail(const QString& text) { ActivityTrail::Write(gstrEmployeeCode, text); }
} // namespace

frmProgSettings::frmProgSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgSettings"));
    setWindowTitle(QStringLiteral("RADIOLOGY: Access Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    lblHeader = qui::label(this, "lblHeader", QStringLiteral("Add/Edit Program Access Settings"));
    lblHeader->setFont(qui::designFont(QStringLiteral("Arial"), 12, true));
    QLabel* lblSearch = qui::label(this, "", QStringLiteral(" Search Text : "));
    txtSearchText = qui::textBox(this, "txtSearchText");
    cmdSearch = qui::button(this, "cmdSearch", QStringLiteral("..."));
    cmdSearch->setFixedWidth(32);
    grdAccess = qui::grid(this, "grdAccess");
    grdAccess->setMinimumHeight(220);

    fmeProperties = qui::frame(this, "fmeProperties", QString());
    txtCode = qui::textBox(fmeProperties, "txtCode");
    txtCode->setReadOnly(true);
    txtDescription = qui::textBox(fmeProperties, "txtDescription");
    chkStatus = qui::checkBox(fmeProperties, "chkStatus", QStringLiteral("&Active"));
    auto* props = new QGridLayout(fmeProperties);
    props->addWidget(qui::label(fmeProperties, "", QStringLiteral(" Code : ")), 0, 0);
    props->addWidget(txtCode, 0, 1);
    props->addWidget(qui::label(fmeProperties, "", QStringLiteral(" Description :")), 1, 0);
    props->addWidget(txtDescription, 1, 1);
    props->addWidget(qui::label(fmeProperties, "", QStringLiteral(" Status : ")), 2, 0);
    props->addWidget(chkStatus, 2, 1);

    cmdAdd = qui::button(this, "cmdAdd", QStringLiteral("A&dd"));
    cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"));
    cmdEdit = qui::button(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdClose = qui::button(this, "cmdClose", QStringLiteral("&Close"));

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(txtSearchText, 1);
    search->addWidget(cmdSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdAdd, cmdSave, cmdEdit, cmdClose})
        buttons->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lblHeader);
    box->addLayout(search);
    box->addWidget(grdAccess, 1);
    box->addWidget(fmeProperties);
    box->addLayout(buttons);
    setMinimumWidth(480);

    qui::linkSearchBox(txtSearchText, grdAccess); // Down arrow: into the list
    qui::onClick(cmdSearch, this, &frmProgSettings::cmdSearch_Click);
    qui::connectGuarded(txtSearchText, &QLineEdit::returnPressed, this, QStringLiteral("Search"),
                        &frmProgSettings::cmdSearch_Click);
    qui::connectGuarded(grdAccess, &qui::ListGrid::cellClicked, this, QStringLiteral("Choose"),
                        &frmProgSettings::grdAccess_Click);
    qui::onClick(cmdAdd, this, &frmProgSettings::cmdAdd_Click);
    qui::onClick(cmdEdit, this, &frmProgSettings::cmdEdit_Click);
    qui::onClick(cmdSave, this, &frmProgSettings::cmdSave_Click);
    qui::onClick(cmdClose, this, &frmProgSettings::cmdClose_Click);

    // The first search and the locked starting state run inside the constructor, wrapped by
    // qui::guard with the label "Open Access Settings".
    qui::guard(this, QStringLiteral("Open Access Settings"), [this] { Form_Load(); });
}

void frmProgSettings::Form_Load()
{
    SearchProgramAccess();
    // Save and the properties frame start disabled, so a row click only shows an item until Add or
    // Edit is pressed.
    cmdSave->setEnabled(false);
    fmeProperties->setEnabled(false);
    trail(QStringLiteral("Open Program Access Settings Form; "));
    qui::focusOnShow(this, txtSearchText);
}

void frmProgSettings::FormatAccessGrid()
{
    // The grid is emptied to four columns before the widths, in twips, are set for the result that
    // follows.
    grdAccess->clearList(4);
    grdAccess->setColumnWidthsTw({200, 1000, 2800, 1000});
}

void frmProgSettings::SearchProgramAccess()
{
    // The search text is trimmed and passed as a bound argument of the procedure.
    qdb::RecordSet rs = connection().call("CLINICAL_AREA..spPulmo_SearchProgramAccess", {txtSearchText->text().trimmed()});
    // An empty result leaves the grid as it was, so the previous list stays on screen.
    if (rs.isEmpty())
        return;
    FormatAccessGrid();
    grdAccess->bind(std::move(rs), true);
}

void frmProgSettings::ClearFields()
{
    txtCode->clear();
    txtDescription->clear();
    // A cleared form defaults to Active, so a new item is active unless the box is unchecked.
    chkStatus->setChecked(true);
}

void frmProgSettings::cmdSearch_Click() { SearchProgramAccess(); }

void frmProgSettings::grdAccess_Click()
{
    // An empty list has no current row to read.
    if (grdAccess->isEmptyList())
        return;
    // Columns 1, 2 and 3 of the current row are taken as code, description and status; the code
    // and status are trimmed, and the description is kept as shown.
    showItem(grdAccess->currentText(1).trimmed(), {grdAccess->currentText(2), grdAccess->currentText(3).trimmed()});
}

void frmProgSettings::showItem(const QString& code, const userrights::StoredItem& item)
{
    txtCode->setText(code);
    txtDescription->setText(item.description);
    // Only a status of exactly "A" checks the box; any other value, such as "I", shows as
    // inactive.
    chkStatus->setChecked(item.status == QLatin1String("A"));
    // Remembering what was shown lets a later save of this code be checked against the stored row.
    m_readCode = code;
    m_readItem = item;
}

void frmProgSettings::cmdAdd_Click()
{
    ClearFields();
    fmeProperties->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    // The code box is read-only; this placeholder is the code cmdSave_Click sends for an item not
    // yet stored.
    txtCode->setText(QStringLiteral("(NEW)"));
    txtDescription->setFocus(Qt::OtherFocusReason);
    trail(QStringLiteral("Click Add; "));
}

void frmProgSettings::cmdEdit_Click()
{
    // Edit keeps the fields as they were last shown; it does not reread them.
    fmeProperties->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdAdd->setEnabled(false);
    txtDescription->setFocus(Qt::OtherFocusReason);
    trail(QStringLiteral("Click Edit; "));
}

void frmProgSettings::cmdSave_Click()
{
    userrights::ProgramSettingsSave s;
    // With no current user object, the acting employee is sent empty.
    s.actingEmployee = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    s.code = txtCode->text();
    s.description = txtDescription->text();
    s.active = chkStatus->isChecked();
    // The read item is sent only when the trimmed code on screen equals the code last read. For
    // example, read code "12" and a box holding " 12 " match, so the read item goes along; after
    // Add, the box holds "(NEW)", and no read item is sent unless that was the read code.
    if (m_readItem && txtCode->text().trimmed() == m_readCode)
        s.readItem = m_readItem;
    const userrights::SaveOutcome out = userrights::saveProgramSettings(connection(), s);
    if (!out.saved) {
        // Messages styled critical get an empty title, and all others are titled "Message".
        qui::msgBox(this, out.message, qui::vbOKOnly | out.style,
                    out.style == qui::vbCritical ? QString() : QStringLiteral("Message"));
        if (out.changedMeanwhile) {
            // The grid and the fields show the item as it is stored now.
            SearchProgramAccess();
            const QString code = txtCode->text().trimmed();
            if (const std::optional<userrights::StoredItem> now = userrights::storedItem(connection(), code))
                showItem(code, *now);
        }
        return;
    }
    // The returned id replaces "(NEW)". The saved values become the new read item, with the
    // description trimmed and the status set to "A" or "I" from the box, so a following Save of
    // the same item is checked against what was just written.
    txtCode->setText(out.itemId);
    m_readCode = out.itemId;
    m_readItem = userrights::StoredItem{s.description.trimmed(), s.active ? QStringLiteral("A") : QStringLiteral("I")};
    qui::msgBox(this, out.message, qui::vbInformation);
    trail(QStringLiteral("Click Save; "));
    SearchProgramAccess();
    // The buttons return to browsing: Save is locked again, and Add and Edit are available.
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(true);
    cmdAdd->setEnabled(true);
}

void frmProgSettings::cmdClose_Click()
{
    trail(QStringLiteral("Click Close; "));
    close();
}

void frmProgSettings::done(int r)
{
    // done is reached by accept, reject and close alike; the flag keeps the exit trail to one line
    // even if done runs twice.
    if (!m_unloaded) {
        m_unloaded = true;
        trail(QStringLiteral("Exit Program Access Settings Form; "));
    }
    QDialog::done(r);
}
