#pragma once
#include <QString>

namespace qdb {
class Database;
}

// The request form of one transaction (a patient and a charge slip reference or official receipt):
// its printed flag.
namespace requestform {

// Marks the transaction printed: the rows of that patient and reference whose Printed is empty or
// missing take "Y" (the cash assessment lines by Ornumber for a reference beginning "OR", the
// request rows by Refnum otherwise); rows already printed are left alone. One statement on its own.
// Returns the rows marked.
int markPrinted(qdb::Database& db, const QString& hospitalNumber, const QString& reference);

} // namespace requestform
