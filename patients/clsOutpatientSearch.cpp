/*
 * Looks up a registered out-patient through Clinical_Area..spGlobal_RegisteredOPD and fills m_rec.
 * A key that returns exactly one row is filled at once. Any other count, zero or several, opens
 * the modal chooser frmRegisteredOPD. The code it returns is queried again and must pass
 * accountAccepted, which reads BillingDate, HospNum and AccountNum from that row and may consult
 * isWexmoraPatient. m_rec is overwritten only on success, because the chosen row is first filled
 * into a separate candidate.
 */
#include "patients/clsOutpatientSearch.h"

#include "core/modGlobals.h"
#include "patients/frmRegisteredOPD.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"

using namespace modGlobals;

namespace {

const char* kProcedure = "Clinical_Area..spGlobal_RegisteredOPD";

// A value that is there: not null, not blank.
QString present(const qdb::RecordSet& rs, const QString& field) { return qdb::RecordSet::toText(rs.value(0, field)).trimmed(); }

} // namespace

QString clsOutpatientSearch::closedAccountText()
{
    return QStringLiteral("Cannot post charges because the patient's account has already been closed.\r\n"
                          "Please contact BILLING DEPARTMENT for further instructions.");
}

QString clsOutpatientSearch::personalAccountText()
{
    return QStringLiteral("Patient`s with Personal Account is Not Allowed.\r\n"
                          "Please Use Cash Assessment Entry Option for this Patient.");
}

bool clsOutpatientSearch::ValidatePatient(const QString& AdmNum)
{
    using patientlookup::Kind;
    qdb::Database& db = modGlobals::connection();
    qdb::RecordSet rs = db.call(kProcedure, {QStringLiteral("0"), QStringLiteral("1"), AdmNum});
    // Both no match and several matches fall through to the chooser, seeded with the typed key.
    if (rs.rowCount() == 1) {
        // A key that names exactly one registration is taken as it is, with no account check.
        if (patientlookup::fillRecord(rs, 0, Kind::OutPatient, m_rec))
            return true;
        patientlookup::showNotFound(AdmNum);
        return false;
    }

    frmRegisteredOPD* chooser = qui::instance<frmRegisteredOPD>();
    chooser->PatientRecord = AdmNum;
    qui::showModal(chooser);
    // The chooser's Valid flag stays false when nothing was chosen, and the look-up then fails
    // quietly without a message.
    if (!chooser->Valid)
        return false;

    const QString chosen = chooser->ResultCode;
    // The chosen code is queried again so the account fields checked below come from the chosen
    // registration itself.
    rs = db.call(kProcedure, {QStringLiteral("0"), QStringLiteral("1"), chosen});
    // The chosen row is filled into a separate record, so a row that then fails the account checks
    // never reaches m_rec.
    PatientLookupRecord candidate;
    if (!patientlookup::fillRecord(rs, 0, Kind::OutPatient, candidate)) {
        patientlookup::showNotFound(chosen);
        return false;
    }
    if (!accountAccepted(rs, chosen))
        return false;
    m_rec = candidate;
    return true;
}

bool clsOutpatientSearch::accountAccepted(const qdb::RecordSet& rs, const QString& chosen)
{
    const bool closed = !present(rs, "BillingDate").isEmpty();
    const QString hosp = present(rs, "HospNum");
    const QString account = present(rs, "AccountNum");
    // An account is personal when its account number equals the hospital number; for example
    // HospNum "12345" with AccountNum "12345" is personal, while a blank AccountNum never is.
    const bool personal = !hosp.isEmpty() && !account.isEmpty() && hosp == account;
    auto refuseClosed = [] { qui::msgBox(closedAccountText(), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message")); };
    auto refusePersonal = [] {
        qui::msgBox(personalAccountText(), qui::vbOKOnly | qui::vbInformation, QStringLiteral("Message"));
    };

    // In the Wexmora branch the checks stop at the first refusal, so at most one message is shown.
    if (gblnIsWexmora) {
        // Patients of the programme are charged whatever their account.
        if (isWexmoraPatient(chosen.trimmed()))
            return true;
        if (closed) {
            refuseClosed();
            return false;
        }
        if (personal) {
            refusePersonal();
            return false;
        }
        return true;
    }

    // Here both checks always run, so a closed personal account with gblnAllowChargeCashBasis
    // false shows two messages before the call returns false.
    bool accepted = true;
    if (closed) {
        refuseClosed();
        accepted = false;
    }
    // Personal accounts pay in cash, unless charging accounts on cash basis is allowed.
    if (!gblnAllowChargeCashBasis && personal) {
        refusePersonal();
        accepted = false;
    }
    return accepted;
}

bool clsOutpatientSearch::isWexmoraPatient(const QString& strAdmNum)
{
    const qdb::RecordSet rs = modGlobals::connection().query(
        "Select coalesce(Wexmora, 0) as Wexmora From Patient_Data..tbOutPatient Where Idnum = ?", {strAdmNum});
    // No tbOutPatient row for the number counts as not Wexmora, and coalesce turns a null flag
    // into 0.
    return !rs.isEmpty() && qdb::RecordSet::toBoolean(rs.value(0, "Wexmora"));
}
