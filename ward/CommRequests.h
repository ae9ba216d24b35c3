#pragma once
#include <QString>

namespace qdb {
class Database;
}

// The requests of the communication file without a window: whether one still waits for the
// department, and its revoke. A request is the patient's number with the request's reference; it
// waits while one of its lines has no status. Another workstation may take (charge) or revoke it at
// any time, so each action asks again before it acts.
namespace commfile {

struct RequestKey {
    QString number; // admission or registration number
    QString reference; // the request's reference
    QString code; // request code
};

// Whether the request still has a waiting line of the department.
bool stillWaiting(qdb::Database& db, const RequestKey& key);

// In one transaction: the request's waiting lines and their log book rows are revoked and the change
// log gets "REVOKE COMM.REQUEST FORM " and the number. When no line waited any more (the request
// was taken or revoked meanwhile), nothing is written and the answer is false.
bool revoke(qdb::Database& db, const RequestKey& key, const QString& user, const QString& module);

} // namespace commfile
