/*
 * Shows a modal picker of the stock interpretations that sp_pulmolistinterpretation returns, and
 * writes the chosen one into the QTextEdit given to Run. Run gets a window from qui::fresh, stores
 * the target, loads the grid, centres the picker over the target's window and shows it modally.
 * OK, or activating a grid row, looks the current row's code up with sp_pulmosearchinterpretation;
 * its Interpretation text replaces the target's text, and the picker closes. Cancel only closes.
 */
#include "results/frmListInterpretations.h"

#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QPushButton>
#include <QTextEdit>

using namespace modGlobals;
using qui::Tw;

frmListInterpretations::frmListInterpretations(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("List of Interpretations"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(qui::twSize(7200, 5400));
    mshflxgrdInterpretation = qui::grid(this, "mshflxgrdInterpretation", Tw{120, 120, 6960, 4080});
    qui::label(this, "", QStringLiteral("Double click interpretation or click the OK button to select."),
               Tw{120, 4290, 6960, 255});
    cmdOK = qui::button(this, "cmdOK", QStringLiteral("OK"), Tw{4440, 4680, 1260, 435});
    cmdCancel = qui::button(this, "cmdCancel", QStringLiteral("Cancel"), Tw{5820, 4680, 1260, 435});
    qui::onClick(cmdOK, this, &frmListInterpretations::cmdOK_Click);
    qui::onClick(cmdCancel, this, &frmListInterpretations::cmdCancel_Click);
    // Activating a grid row takes the same path as the OK button.
    qui::connectGuarded(mshflxgrdInterpretation, &qui::ListGrid::activated, this, tr("OK"), &frmListInterpretations::cmdOK_Click);
}

void frmListInterpretations::Run(QTextEdit* target)
{
    frmListInterpretations* w = qui::fresh<frmListInterpretations>();
    w->Target = target;
    w->Form_Load();
    // Centring needs a target inside a window. With a null target the picker keeps its default
    // place, and OK later writes nothing.
    if (QWidget* owner = target ? target->window() : nullptr)
        w->move(owner->geometry().center() - w->rect().center());
    qui::showModal(w);
}

void frmListInterpretations::Form_Load()
{
    const qdb::RecordSet rs = gcnMain->call("CLINICAL_AREA..sp_pulmolistinterpretation");
    // An empty result leaves the grid unbound, so OK then sends an empty code.
    if (!rs.isEmpty()) {
        mshflxgrdInterpretation->bind(rs);
        mshflxgrdInterpretation->setColumnWidthsTw({1500, 5000});
    }
    qui::focusOnShow(this, mshflxgrdInterpretation);
}

void frmListInterpretations::cmdOK_Click()
{
    // With no rows the code sent is empty; otherwise it is column 0 of the current row, trimmed.
    const QString code = mshflxgrdInterpretation->isEmptyList() ? QString("") : mshflxgrdInterpretation->currentText(0).trimmed();
    const qdb::RecordSet rs = gcnMain->call("CLINICAL_AREA..sp_pulmosearchinterpretation", {code});
    // A stock interpretation without a text leaves the box as it was.
    if (!rs.isEmpty() && !rs.value(0, "Interpretation").isNull() && Target)
        Target->setPlainText(rs.text(0, "Interpretation"));
    // The picker closes whether or not a text was written.
    close();
}

void frmListInterpretations::cmdCancel_Click() { close(); }
