#pragma once
#include <QDateTime>
#include <QString>

namespace qdb {
class Database;
}

// The nebulization record's saves, without the window.
namespace nebsave {

struct Therapists {
    QString shift7to3, shift3to11, shift11to7;
};

struct Entry {
    QString idNum;
    int counter = 0; // 0: a new row, numbered inside the save
    QDateTime orderDate;
    QDate dateGiven;
    QTime timeGiven;
    QString medicine, remarks;
    QString userID;
};

// Apostrophes become backquotes, as the record keeps them.
QString backquoted(QString text);

// One transaction: the row (a new one takes the highest counter of the patient plus 1, or 1) and the
// therapists of the patient. Returns the row's counter; throws on failure (nothing is kept).
int save(qdb::Database& db, const Entry& e, const Therapists& t);

// The therapists alone (before a print).
void saveTherapists(qdb::Database& db, const QString& idNum, const Therapists& t);

} // namespace nebsave
