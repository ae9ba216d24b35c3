/*
 * Sorts each bill row into one charge or credit bucket, mainly by its revenue code, with the
 * issuing location, the hemodialysis flag, the senior item, the charge kind and LGRP settling the
 * cases the code leaves open. compute runs bucketOf over every row through Buckets::add, then sums
 * the arrays in hospitalBill and derives the CDF figures from them. Nothing here reads the
 * database or keeps state between calls.
 */
#include "billing/CdfRules.h"

#include "core/modCDF.h"

#include <QStringList>

namespace cdf {

Bucket charge(ChargeBucket b) { return {Bucket::Charge, int(b)}; }
Bucket credit(CreditBucket b) { return {Bucket::Credit, int(b)}; }

QString codeOf(const QString& text) { return modCDF::TrimUpper(text); }

namespace {

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// True only for a non-null value whose trimmed text reads as exactly 1, so " 1 " and "1.0" count
// while "", "2" or a word do not.
bool isHemoRequest(const QVariant& v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double n = v.toString().trimmed().toDouble(&ok);
    return ok && n == 1.0;
}

// Line 3: medicines by the place they were issued from.
Bucket medicines(const QString& location)
{
    if (location == "114")
        return charge(OtherCharges);
    if (isOneOf(location, {"93", "109", "110"}))
        return charge(X8);
    if (location == "113")
        return charge(Y5);
    if (location == "103")
        return charge(X4);
    return charge(X2);
}

// Line 4: supplies; a hemodialysis request's supplies are the X7 bucket's whatever their place.
Bucket supplies(const QString& location, const QVariant& hemorequest)
{
    // Checked before the location, so a hemodialysis request's supplies never reach the location
    // tests.
    if (isHemoRequest(hemorequest))
        return charge(X7);
    if (location == "22")
        return charge(OtherCharges);
    if (location == "100" || location == "36")
        return charge(X4);
    if (isOneOf(location, {"30", "26", "43"}))
        return charge(X8);
    if (location == "41")
        return charge(X7);
    if (location == "31")
        return charge(Y5);
    return charge(X3);
}

std::optional<Bucket> bySeniorItem(const QString& item)
{
    if (item == "SS1")
        return credit(Z1);
    if (item == "SS2")
        return credit(Z2);
    if (item == "SS3")
        return credit(Z3);
    if (item == "SS4")
        return credit(Z4);
    return std::nullopt;
}

} // namespace

// Codes are compared trimmed and upper case, and the first matching branch wins, so the order of
// these tests is the table. An "SS" row whose item is not SS1 to SS4 gets the empty bucket and
// adds nothing.
Bucket bucketOf(const BillRow& row)
{
    const QString code = codeOf(row.RevenueID);
    const QString item = codeOf(row.ItemID);
    if (code == "CP")
        return credit(CP);
    if (isOneOf(code, {"X1", "RA"}))
        return charge(X1);
    if (isOneOf(code, {"X2", "PH", "PC"}))
        return medicines(codeOf(row.LocationID));
    if (isOneOf(code, {"X3", "CS", "CC", "NS"}))
        return supplies(codeOf(row.LocationID), row.hemorequest);
    if (isOneOf(code, {"X4", "OR", "OS", "RM"}))
        return charge(X4);
    if (code == "X5")
        return charge(X5);
    if (code == "X6")
        return charge(X6);
    if (isOneOf(code, {"X7", "DI", "KS"}))
        return charge(X7);
    if (isOneOf(code, {"X8", "XR", "US", "CT"}))
        return charge(X8);
    if (isOneOf(code, {"X9", "NU"}))
        return charge(X9);
    if (isOneOf(code, {"Y1", "LB"}))
        return charge(Y1);
    if (isOneOf(code, {"Y2", "PT"}))
        return charge(Y2);
    if (isOneOf(code, {"Y3", "NE"}))
        return charge(Y3);
    if (isOneOf(code, {"Y4", "EL", "HS"}))
        return charge(Y4);
    if (isOneOf(code, {"Y5", "PA"}))
        return charge(Y5);
    if (isOneOf(code, {"Y6", "PN"}))
        return charge(Y6);
    if (code == "SS")
        return bySeniorItem(item).value_or(Bucket{});
    if (code == "Z1")
        return credit(Z1);
    if (code == "Z2")
        return credit(Z2);
    if (code == "Z3")
        return credit(Z3);
    if (code == "Z4")
        return credit(Z4);
    if (isOneOf(code, {"Z5", "PY"}))
        return credit(Z5);
    if (isOneOf(code, {"Z6", "CD"}))
        return credit(Z6);
    if (isOneOf(code, {"Z7", "PP"}))
        return credit(Z7);
    if (isOneOf(code, {"Z8", "QF"}))
        return credit(Z8);
    if (code == "MD")
        return charge(MD);
    // Any other code, the empty one included.
    if (const auto senior = bySeniorItem(item))
        return *senior;
    // Once the senior item has been tried, a "P" charge kind makes a doctor's fee and an LGRP of
    // "D" a Z6 credit; anything left becomes an other charge.
    if (codeOf(row.DrCr) == "P")
        return charge(MD);
    if (codeOf(row.LGRP) == "D")
        return credit(Z6);
    return charge(OtherCharges);
}

void Buckets::add(const BillRow& row)
{
    const Bucket b = bucketOf(row);
    // A None bucket adds nothing; amounts keep their sign, so a negative row lowers its bucket's
    // total.
    if (b.kind == Bucket::Charge)
        charges[b.index] += row.Amount;
    else if (b.kind == Bucket::Credit)
        credits[b.index] += row.Amount;
}

qdb::Money hospitalBill(const Buckets& b)
{
    qdb::Money charges;
    for (const qdb::Money& m : b.charges)
        charges += m;
    qdb::Money credits;
    for (const qdb::Money& m : b.credits)
        credits += m;
    // Subtracts the credit total's magnitude either way: charges 1,000 with credits 200 or -200
    // both give 800.
    return credits >= qdb::Money() ? charges - credits : charges + credits;
}

CdfResult compute(const CdfFacts& facts)
{
    Buckets buckets;
    for (const BillRow& row : facts.transactions)
        buckets.add(row);
    CdfResult r;
    CDFSummary& s = r.summary;
    s.HospBill = hospitalBill(buckets);
    s.TotalCDF = facts.totalCDF.value_or(qdb::Money());
    const qdb::Money cp = buckets.credits[CP];
    s.PaidCDF = cp;
    // A positive utilized amount pushes PaidCDF away from zero: CP -300 with 100 utilized gives
    // -400, and CP 300 gives 400. A zero or negative utilized amount leaves CP as it is.
    if (facts.utilized > qdb::Money())
        s.PaidCDF = cp < qdb::Money() ? cp - facts.utilized : cp + facts.utilized;
    s.CDFBalance = s.TotalCDF - s.PaidCDF;
    s.NetHospBill = s.HospBill - s.TotalCDF - s.PaidCDF;
    // Without a CDF row, show stays false whatever the balance; with one, a balance of exactly 0
    // also hides it.
    r.show = facts.totalCDF.has_value() && s.CDFBalance != qdb::Money();
    return r;
}

QString figureText(qdb::Money m)
{
    // A negative amount is negated before formatting, so the parentheses hold its magnitude and no
    // minus sign.
    if (m < qdb::Money())
        return QStringLiteral("(%1)").arg((-m).toString());
    return m.toString();
}

} // namespace cdf
