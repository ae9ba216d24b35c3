#pragma once
#include "billing/CdfRules.h"

#include <QString>

namespace qdb {
class Database;
}

namespace modCDF {

// The patient's bill lines, CDF rows and utilized CDF, read from the billing database: the
// admission's lines when idNum is a number, else the registration's (consolidated).
cdf::CdfFacts ReadCdfFacts(qdb::Database& db, const QString& idNum, const QString& hospNum);

// Works the patient's CDF summary out and hands its five figures to frmCdfViewing (without showing
// it). True when the patient has a CDF row and the CDF balance is not 0. A failure of any statement
// gives False, the figures then all 0, so the request window opens with the button hidden.
bool ComputeCDF(const QString& IdNum, const QString& HospNum);

} // namespace modCDF
