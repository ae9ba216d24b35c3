#pragma once
#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>

namespace qdb {
class Database;
}

// One stored-procedure call: the procedure's name and its arguments, each passed as a value (never
// pasted into a statement).
struct ProcCall {
    QString procedure;
    QStringList args;

    bool operator==(const ProcCall& o) const
    {
        return procedure.compare(o.procedure, Qt::CaseInsensitive) == 0 && args == o.args;
    }
    bool operator!=(const ProcCall& o) const { return !(*this == o); }

    // How the call reads in a message or a test failure: name 'a','b'.
    QString display() const;

    qdb::RecordSet run(qdb::Database& db) const;

    // A call written as text with placeholders, as "RADIOLOGY..spGlobal_CashPatients '#1','#2','#3'":
    // the procedure name, a blank, then the arguments separated by commas, each in single quotes
    // (a doubled quote stands for one) or bare. "#1", "#2" and "#3" inside an argument are replaced by
    // the given values; the values become arguments, never statement text. A template that does not
    // read as a call throws std::invalid_argument naming the template.
    static ProcCall fromTemplate(const QString& queryTemplate, const QStringList& values);
};
