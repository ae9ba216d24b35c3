/*
 * Builds the shared patient chooser dialog and runs its search. The constructor lays out the
 * banner, the search strip, the list and the buttons and wires them together. Each showing
 * requested by the program resets the results and loads the list through the subclass's statement,
 * and Select or Close ends the window. LoadList and FormatGrid work as a pair: FormatGrid always
 * disables Select, so LoadList re-enables it only when rows came back, and activating a row
 * selects only while Select is enabled.
 */
#include "patients/PatientChooser.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/TextStart.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

PatientChooser::PatientChooser(QWidget* parent) : QDialog(parent)
{
    // Fixed border, no control box: only Select and Close end the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(qui::twSize(9900, 6900));

    lblLabel0 = new QLabel(this);
    lblLabel0->setObjectName("lblLabel0");
    lblLabel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bf(QStringLiteral("Verdana"));
    bf.setPointSizeF(14.25);
    bf.setBold(true);
    lblLabel0->setFont(bf);
    lblLabel0->setMinimumHeight(qui::tw(600));
    qui::setBackColor(lblLabel0, qui::rgb(0, 0, 128));
    qui::setForeColor(lblLabel0, qui::rgb(255, 255, 255));

    auto* lblSearch = new QLabel(tr("Search"), this);
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName("cmbSearch");
    cmbSearch->setEditable(false); // a drop-down list
    txtSearch = new QLineEdit(this);
    qui::showFromStart(txtSearch);
    txtSearch->setObjectName("txtSearch");
    lblSearch->setBuddy(txtSearch);
    qui::installUpperCase(txtSearch);

    fraList = new QGroupBox(tr("Patient List"), this);
    fraList->setObjectName("fraList");
    grdTable = new qui::ListGrid(fraList);
    grdTable->setObjectName("grdTable");
    qui::linkSearchBox(txtSearch, grdTable);
    chkCurrent = new QCheckBox(tr("Current Registration Only"), fraList);
    chkCurrent->setObjectName("chkCurrent");
    chkCurrent->setChecked(true);
    auto* frameLayout = new QVBoxLayout(fraList);
    frameLayout->addWidget(grdTable, 1);
    auto* below = new QHBoxLayout;
    below->addWidget(chkCurrent);
    below->addStretch(1);
    frameLayout->addLayout(below);

    cmdSelect = new QPushButton(tr("&Select"), this);
    cmdSelect->setObjectName("cmdSelect");
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* b : {cmdSelect, cmdClose}) {
        b->setAutoDefault(false); // Enter belongs to the search box and the list
        b->setMinimumSize(qui::twSize(1300, 450));
    }

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, qui::tw(120));
    top->addWidget(lblLabel0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(qui::tw(120), 0, qui::tw(120), 0);
    auto* strip = new QHBoxLayout;
    strip->addWidget(lblSearch);
    strip->addWidget(cmbSearch);
    strip->addWidget(txtSearch, 1);
    inner->addLayout(strip);
    inner->addWidget(fraList, 1);
    buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdSelect);
    buttonRow->addWidget(cmdClose);
    inner->addLayout(buttonRow);
    top->addLayout(inner, 1);

    // Enter in the search box and a click on the current-only box both rerun LoadList, so the list
    // follows the strip's present state.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { qui::guard(this, tr("Search"), [this] { LoadList(); }); });
    connect(chkCurrent, &QCheckBox::clicked, this, [this] { qui::guard(this, tr("Search"), [this] { LoadList(); }); });
    connect(grdTable, &qui::ListGrid::activated, this, [this] { grdTable_Activated(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Runs once here so the empty grid has its columns and Select starts disabled before the first
    // showing.
    FormatGrid();
}

void PatientChooser::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only a show requested by the program reloads, so restoring keeps the list and the typed
    // search.
    if (e->spontaneous())
        return;
    qui::guard(this, tr("Open the list"), [this] { Form_Load(); });
    // The search box, when shown, takes the focus each time the window becomes active.
    qui::focusOnActivation(this, txtSearch);
}

void PatientChooser::Form_Load()
{
    // ResultCode, Valid and the dialog result are cleared first, so an opener never reads a choice
    // left from an earlier showing, even if the load below fails.
    ResultCode.clear();
    Valid = false;
    setResult(QDialog::Rejected);
    cmbSearch->clear();
    // The search types are rebuilt at each showing; index 0 ("Last Name") reaches the statement as
    // "0" and index 1 as "1".
    cmbSearch->addItems({tr("Last Name"), tr("Admission #")});
    cmbSearch->setCurrentIndex(0);
    // Every showing starts with the current registrations, whatever the last showing left.
    chkCurrent->setChecked(true);
    prepareShowing();
    // PatientRecord goes into the box before LoadList, which reads the box's text, so the first
    // list is filtered by the opener's key.
    txtSearch->setText(PatientRecord);
    LoadList();
}

void PatientChooser::LoadList()
{
    qui::Hourglass wait;
    // currentIndex is -1 while the combo is empty; qMax maps that to 0, so the type sent is only
    // ever "0" or "1".
    const QString strType = QString::number(qMax(0, cmbSearch->currentIndex()));
    // Stored before running, so lastCall() names this load's statement even when running it fails.
    m_lastCall = statement(currentFlag(), strType, txtSearch->text().trimmed());
    qdb::RecordSet rs = m_lastCall.run(modGlobals::connection());
    // The grid's earlier update state is restored afterwards rather than forced on, and repainting
    // waits until binding and formatting are done.
    const bool updates = grdTable->updatesEnabled();
    grdTable->setUpdatesEnabled(false);
    if (rs.isEmpty()) {
        // No rows: the grid is emptied to its six columns and FormatGrid leaves Select disabled,
        // so nothing can be chosen.
        grdTable->clearList(6);
        FormatGrid();
    } else {
        // The list shows the number and the next four columns; the rest stays out of the grid.
        rs.keepColumns(5);
        grdTable->bind(std::move(rs), true);
        FormatGrid();
        // Must come after FormatGrid, which disables Select.
        cmdSelect->setEnabled(true);
    }
    grdTable->setUpdatesEnabled(updates);
}

void PatientChooser::FormatGrid()
{
    grdTable->setColumnCount(6);
    grdTable->setColumnWidthsTw({200, 1000, 2000, 2000, 2000, 1500});
    const QStringList headers = ownHeaders();
    // An empty list keeps the headers that binding the result gave.
    if (!headers.isEmpty())
        grdTable->setHeaders(headers);
    cmdSelect->setEnabled(false);
}

void PatientChooser::grdTable_Activated()
{
    // Activating a row of an empty list does nothing, since Select stays disabled then.
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void PatientChooser::cmdSelect_Click()
{
    Valid = true;
    // Read from the grid's current row; column 1 holds the number the opener expects.
    ResultCode = grdTable->currentText(1);
    accept();
}

void PatientChooser::cmdClose_Click()
{
    Valid = false;
    // QDialog::reject is named explicitly, because a plain reject() would call the override below
    // and loop.
    QDialog::reject();
}

void PatientChooser::reject()
{
    // Esc and the window's own close mean Close.
    cmdClose_Click();
}
