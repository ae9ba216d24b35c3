/*
 * Registers, by window name, the handlers through which other subsystems open the cash billing
 * windows. Each handler receives a typed request and copies its fields into the window before
 * showing it. Some handlers reuse a window through qui::instance and others build one through
 * qui::fresh. The assessment and receivable entry unload any loaded copy first, run a guarded
 * Form_Load, and abandon the opening, unloading the window, when that load fails.
 */
#include "billing/Openers.h"

#include "billing/frmAssessment.h"
#include "billing/frmCashPatient.h"
#include "billing/frmCdfViewing.h"
#include "billing/frmListAssessment.h"
#include "billing/frmOutPatient.h"
#include "billing/frmPatientLedger.h"
#include "billing/frmReceivableEntry.h"
#include "billing/modCDF.h"
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Windows.h"

#include <QLineEdit>

namespace billing {

void registerOpeners()
{
    // The CDF summary of request entry: the figures and whether its button shows; then the window.
    openers::add<openers::CdfSummary>("ComputeCDF", [](openers::CdfSummary& h) {
        // The five figures are read from the CDF window instance only after ComputeCDF returns, so
        // the request carries the window's figures as they stand after that call; moving these
        // reads above it would change what is returned.
        h.Show = modCDF::ComputeCDF(h.IdNum, h.HospNum);
        frmCdfViewing* w = qui::instance<frmCdfViewing>();
        h.HospBill = w->hospBill();
        h.TotalCDF = w->totalCDF();
        h.PaidCDF = w->paidCDF();
        h.CDFBalance = w->cdfBalance();
        h.NetHospBill = w->netHospBill();
    });
    openers::add<openers::CdfSummary>("frmCdfViewing", [](openers::CdfSummary& h) {
        frmCdfViewing* w = qui::instance<frmCdfViewing>();
        w->setHospBill(h.HospBill);
        w->setTotalCDF(h.TotalCDF);
        w->setPaidCDF(h.PaidCDF);
        w->setCDFBalance(h.CDFBalance);
        w->setNetHospBill(h.NetHospBill);
        openers::show(w, h);
    });
    // The main window's ledger and assessment status entries.
    openers::add<openers::Plain>("frmPatientLedger",
                                 [](openers::Plain& h) { openers::show(qui::instance<frmPatientLedger>(), h); });
    openers::add<openers::Plain>("frmListAssessment",
                                 [](openers::Plain& h) { openers::show(qui::fresh<frmListAssessment>(), h); });

    // The cash patient listing of a Cash Link item (the Cash Link list's Choose).
    openers::add<openers::CashPatient>("frmCashPatient", [](openers::CashPatient& h) {
        frmCashPatient* w = qui::instance<frmCashPatient>();
        w->setPatientName(h.PatientName);
        w->txtAssessNum->setText(h.AssessNum);
        w->txtItemID->setText(h.ItemID);
        w->txtDescription->setText(h.Description);
        w->txtAmount->setText(h.Amount);
        openers::show(w, h);
    });
    // A walk-in just registered with the cashier's receipt: its paid lines go to the posting window.
    openers::add<openers::OutRequest>("frmOutPatient", [](openers::OutRequest& h) {
        // An empty result leaves the patient boxes as the fresh window has them; the receipt's
        // lines still load below.
        const qdb::RecordSet rs =
            modGlobals::connection().call(QStringLiteral("CLINICAL_AREA..sp_searchcashpatient"), {h.IdNumber});
        frmOutPatient* w = qui::fresh<frmOutPatient>();
        if (!rs.isEmpty()) {
            // A birth date that parses is shown as MM/dd/yyyy, and one that does not is passed
            // through as the stored text. The hospital number fills both of the first two patient
            // fields.
            const QDate birth = qdt::parseDate(rs.text(0, "BirthDate"));
            w->setPatient({rs.text(0, "HospNum"), rs.text(0, "HospNum"), rs.text(0, "LastName"), rs.text(0, "FirstName"),
                           rs.text(0, "MiddleName"), QStringLiteral("OPD"),
                           birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : rs.text(0, "BirthDate"),
                           rs.text(0, "Age"), rs.text(0, "Sex"), rs.text(0, "CivilStatus"), rs.text(0, "HouseStreet"),
                           rs.text(0, "Barangay"), rs.text(0, "Town")});
        }
        w->loadLines(h.CashOrNum, false);
        w->setNursingRequest(false);
        openers::show(w, h);
    });
    // The cash assessment: a fresh window for each opening.
    openers::add<openers::Plain>("frmAssessment", [](openers::Plain& h) {
        // Unloading any loaded copy first means each opening runs Form_Load on a newly made
        // window.
        if (qui::isLoaded<frmAssessment>())
            qui::unload<frmAssessment>();
        frmAssessment* w = qui::instance<frmAssessment>();
        // When Form_Load fails under the guard, the half-loaded window is unloaded and never
        // shown.
        if (!qui::guard(w, QStringLiteral("Open Cash Assessment Entry"), [w] { w->Form_Load(); })) {
            qui::unload<frmAssessment>();
            return;
        }
        openers::show(w, h);
    });
    // The receivable entry: its load reads the search list's admission number first, then the
    // header the select writes replaces what the load put there.
    openers::add<openers::ReceivableEntry>("frmReceivableEntry", [](openers::ReceivableEntry& h) {
        if (qui::isLoaded<frmReceivableEntry>())
            qui::unload<frmReceivableEntry>();
        frmReceivableEntry* w = qui::instance<frmReceivableEntry>();
        // These are set before Form_Load, which reads them. The header boxes below are written
        // only after the load, so they replace whatever it put there.
        w->CashBasis = h.CashBasis;
        w->CashOrNum = h.CashOrNum;
        w->CashPrice = h.CashPrice;
        w->NurseCommnunication = h.NurseCommnunication;
        w->SearchRowAdmission = h.AdmissionNumber;
        if (!qui::guard(w, QStringLiteral("Open Receivable Entry"), [w] { w->Form_Load(); })) {
            qui::unload<frmReceivableEntry>();
            return;
        }
        // Each header value is trimmed, and the doctor boxes are cleared, so no doctor carries
        // over from the load.
        w->txtHospNum->setText(h.HospNum.trimmed());
        w->txtIdNum->setText(h.IdNum.trimmed());
        w->txtLname->setText(h.LastName.trimmed());
        w->txtFname->setText(h.FirstName.trimmed());
        w->txtMname->setText(h.MiddleName.trimmed());
        w->txtRoom->setText(h.Room.trimmed());
        w->txtBdate->setText(h.BirthDate.trimmed());
        w->txtAge->setText(h.Age.trimmed());
        w->txtSex->setText(h.Sex.trimmed());
        w->txtDoctorID->clear();
        w->txtDoctor->clear();
        openers::show(w, h);
    });
}

} // namespace billing
