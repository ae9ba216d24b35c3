#pragma once
#include <QString>

namespace hdb {

// The name a charge line prints under, as one SQL expression over the line's own columns, for the
// statements that print lines from their stored rows (the request form, an assessment's slip):
//  - a doctor's fee ("MD") by its code's doctor, "(PF) DR. LAST, FIRST", as the fee search shows him;
//  - the department's own revenue by the exam master;
//  - any other revenue by the stock items (supplies, medicines), else by the other revenues
//    (equipment, oxygen), else by the exam master.
// Null where none of them names the line: each caller adds its own fallback around it.
// `revenue` and `code` name the line's columns ("r.RevenueID", "r.ItemID"); `department` the
// statement's parameter that holds the department's code ("?1"). Each look-up reads one row by its
// file's primary key.
QString lineNameSql(const QString& revenue, const QString& code, const QString& department);

} // namespace hdb
