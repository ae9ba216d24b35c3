#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// Where a patient stands against the patient's CDF: every bill line sorted into one of seventeen charge
// buckets or nine credit buckets, the hospital bill they make, and the five figures the CDF window shows.
// Pure: the rows come from the billing procedures, the figures go to the window.
namespace cdf {

// One line of the patient's bill, as the transaction procedures return it.
struct BillRow {
    QString RevenueID;
    qdb::Money Amount; // added as it comes, with its sign
    QString ItemID;
    QString DrCr; // the bill line's charge kind
    QString LGRP;
    QString LocationID;
    QVariant hemorequest; // compared as a number with 1
};

// The charge buckets, named by the first code that feeds each, in the order they are added.
enum ChargeBucket { X1, X2, X3, X4, X5, X6, X7, X8, X9, Y1, Y2, Y3, Y4, Y5, Y6, OtherCharges, MD, ChargeBucketCount };
// The credit buckets.
enum CreditBucket { Z1, Z2, Z3, Z4, Z5, Z6, Z7, Z8, CP, CreditBucketCount };

// The bucket a row's amount goes to: a charge bucket, a credit bucket, or none.
struct Bucket {
    enum Kind { None, Charge, Credit } kind = None;
    int index = -1;
    bool operator==(const Bucket&) const = default;
};
Bucket charge(ChargeBucket b);
Bucket credit(CreditBucket b);

// The text a code is compared as: blanks around it cut, upper case (Null reads as "").
QString codeOf(const QString& text);

// The one bucket of a row (the first matching line of the revenue code table decides).
Bucket bucketOf(const BillRow& row);

struct Buckets {
    qdb::Money charges[ChargeBucketCount];
    qdb::Money credits[CreditBucketCount];
    void add(const BillRow& row);
};

struct CDFSummary {
    qdb::Money HospBill;
    qdb::Money TotalCDF;
    qdb::Money PaidCDF;
    qdb::Money CDFBalance;
    qdb::Money NetHospBill;
    bool operator==(const CDFSummary&) const = default;
};

// The patient's CDF rows (none, or their total) and the utilized amount the billing database gives.
struct CdfFacts {
    std::vector<BillRow> transactions;
    std::optional<qdb::Money> totalCDF; // nullopt: the patient has no CDF row
    qdb::Money utilized;
};

struct CdfResult {
    CDFSummary summary;
    bool show = false; // a CDF row exists and the balance is not 0
};

// Charges less the absolute credits.
qdb::Money hospitalBill(const Buckets& b);
CdfResult compute(const CdfFacts& facts);

// "1,234.50", a negative amount in parentheses: "(1,234.50)".
QString figureText(qdb::Money m);

} // namespace cdf
