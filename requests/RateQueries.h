#pragma once
#include "core/ChargePricing.h"

#include <QString>

namespace qdb {
class Database;
}

// The patient and exam rate queries of the request windows: yes/no questions about the patient and
// one rate of an exam from the exam master. Each runs one bound statement on the program's
// connection; no row answers False or 0 (Check_IfHMO too). Comparisons with "Y", "P", "QV" and the
// station names count letter case.
namespace requestrates {

enum class Kind { InPatient, OutPatient }; // frmRequest: admissions; frmOutRequest: registrations

bool IsFixrateComm(qdb::Database& db, const QString& examCode);
// The patient is charged to an account other than his own hospital number.
bool GetCompanyPrice(qdb::Database& db, Kind kind, const QString& number);
bool isWexmoraPatient(qdb::Database& db, Kind kind, const QString& number);
bool Check_IfHMO(qdb::Database& db, const QString& number);
// In-patients: the company of the admission's AccountNum1; out-patients: of the registration's
// AccountNum.
bool Check_IfInterNationalRate(qdb::Database& db, Kind kind, const QString& number);
qdb::Money GetInterNationalRate(qdb::Database& db, Kind kind, const QString& examCode, const QString& cls);
bool Check_IfICURate(qdb::Database& db, const QString& number);
qdb::Money GetICURate(qdb::Database& db, const QString& examCode);
using pricing::Check_IfERRate;
using pricing::GetERRate;

// ---- The rules, without the database ----
// The exam master column of a class's international rate: "A".."I" give HMORateA..HMORateI, and
// for in-patients "HMOICURATE" gives HMOICURate; "" for any other class.
QString internationalRateColumn(Kind kind, const QString& cls);
bool isIntensiveCareStation(const QString& station); // exactly ICU, NIC, PICU or NICU
bool isCompanyAccount(const QString& hospNum, const QString& accountNum);
// A rate as read: null (or no amount) is 0.
qdb::Money rateOf(const QVariant& v);

} // namespace requestrates
