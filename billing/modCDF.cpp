/*
 * Gathers a patient's bill transactions, CDF total and utilized CDF into cdf::CdfFacts, computes
 * the CDF summary from them and hands its figures to the frmCdfViewing instance. ComputeCDF is the
 * entry point. ReadCdfFacts reads in order the transactions, then the CDF count and sum, then the
 * utilized amount.
 */
#include "billing/modCDF.h"

#include "billing/Numeric.h"
#include "billing/frmCdfViewing.h"
#include "core/modGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Windows.h"

namespace modCDF {

namespace {
// A null or unconvertible value counts as zero money, so a missing sum or amount never stops the
// read.
qdb::Money amount(const QVariant& v) { return qdb::Money::fromValue(v).value_or(qdb::Money()); }
} // namespace

cdf::CdfFacts ReadCdfFacts(qdb::Database& db, const QString& idNum, const QString& hospNum)
{
    cdf::CdfFacts facts;
    // The two procedures take the ID in swapped slots: the admission form gets it first with an
    // empty second argument, and the consolidated form gets an empty first and the ID second.
    const qdb::RecordSet rows =
        billing::isNumeric(idNum)
            ? db.call("billing..sp_billing_search_for_patient_transactions_Kidney", {idNum, QString("")})
            : db.call("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated", {QString(""), idNum});
    // Column positions are looked up once by name and reused for every row.
    const int revenue = rows.columnIndex("RevenueID"), amt = rows.columnIndex("Amount"), item = rows.columnIndex("ItemID"),
              drcr = rows.columnIndex("DrCr"), lgrp = rows.columnIndex("LGRP"), location = rows.columnIndex("LocationID"),
              hemo = rows.columnIndex("hemorequest");
    facts.transactions.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r)
        facts.transactions.push_back({rows.text(r, revenue), amount(rows.value(r, amt)), rows.text(r, item), rows.text(r, drcr),
                                      rows.text(r, lgrp), rows.text(r, location), rows.value(r, hemo)});
    const qdb::RecordSet cdfRows =
        db.query("SELECT count(*), sum(Amount) FROM BILLING..tbParsCDFTransaction WHERE HospNum = ?", {hospNum});
    // The sum is taken only when rows exist; otherwise totalCDF keeps its default of zero.
    if (cdfRows.value(0, 0).toLongLong() > 0)
        facts.totalCDF = amount(cdfRows.value(0, 1));
    const qdb::RecordSet utilized = db.call("Billing..sp_Pars_Get_UtilizedCDF", {hospNum});
    // No utilized row means zero utilized.
    facts.utilized = utilized.isEmpty() ? qdb::Money() : amount(utilized.value(0, "Amount"));
    return facts;
}

bool ComputeCDF(const QString& IdNum, const QString& HospNum)
{
    cdf::CdfResult result;
    try {
        result = cdf::compute(ReadCdfFacts(modGlobals::connection(), IdNum, HospNum));
    } catch (const std::exception&) {
        result = {}; // the request window opens without the button
    }
    // The figures are set even after a failure; they then come from the default result.
    frmCdfViewing* w = qui::instance<frmCdfViewing>();
    w->setHospBill(result.summary.HospBill);
    w->setTotalCDF(result.summary.TotalCDF);
    w->setPaidCDF(result.summary.PaidCDF);
    w->setCDFBalance(result.summary.CDFBalance);
    w->setNetHospBill(result.summary.NetHospBill);
    return result.show;
}

} // namespace modCDF
