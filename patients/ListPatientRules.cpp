/*
 * Decides what the in-patient list's Process does with one grid row. decideProcess runs first and
 * refuses a closed account before a cash-basis one. decideClearance runs only after the admission
 * is open and handed on. Each refusal carries its fixed message text, and writesTrail says whether
 * the "Click Process; " trail follows.
 */
#include "patients/ListPatientRules.h"

namespace listpatient {

QString closedAccountText()
{
    return QStringLiteral("Patient`s account has already been closed.\r\n"
                          "If you have charges to make, pls. notify the billing for further instructions.");
}

QString cashBasisText()
{
    return QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                          "Pls. refer to Credit and Collection Dept. for further instructions.");
}

QString clearedText()
{
    return QStringLiteral("Patient is already cleared in your department. \r\n"
                          "Please refer to Billing department for further instructions");
}

QString processTrailText() { return QStringLiteral("Click Process; "); }

// The match is exact after trimming, and case matters, so "not okey" is not cash basis.
bool isCashBasis(const ListPatientRow& row) { return row.accountStatus.trimmed() == QLatin1String("Not Okey"); }

Decision decideProcess(const ListPatientRow& row, const ProcessContext& context)
{
    Decision d;
    d.admissionNumber = row.admissionNumber.trimmed();
    // Any non-blank billed date closes the account. It is checked first, so a closed cash-basis
    // row gets the closed-account message.
    if (!row.billedDate.trimmed().isEmpty()) {
        d.outcome = Outcome::ClosedAccount;
        d.message = closedAccountText();
        d.writesTrail = true;
        return d;
    }
    // All three conditions are needed; for example, with allowChargeCashBasis true, a "Not Okey"
    // row still opens.
    if (!context.allowChargeCashBasis && context.firstRowHasAdmission && isCashBasis(row)) {
        d.outcome = Outcome::CashBasis;
        d.message = cashBasisText();
        d.writesTrail = false;
        return d;
    }
    d.outcome = Outcome::OpenAdmission;
    return d;
}

Decision decideClearance(const QString& admissionNumber, bool clearedForDischarge)
{
    Decision d;
    d.admissionNumber = admissionNumber.trimmed();
    if (clearedForDischarge) {
        d.outcome = Outcome::Cleared;
        d.message = clearedText();
        d.exclamation = true;
        d.writesTrail = false;
        return d;
    }
    d.outcome = Outcome::ShowRequest;
    return d;
}

} // namespace listpatient
