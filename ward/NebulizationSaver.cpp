/*
 * A nebulization row and the patient's three therapist shifts are saved in one transaction. Free
 * text has its apostrophes turned into backquotes first.
 */
#include "ward/NebulizationSaver.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"

namespace nebsave {

QString backquoted(QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('`')); }

namespace {

void therapists(qdb::Database& db, const QString& idNum, const Therapists& t)
{
    db.call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"),
            {idNum, backquoted(t.shift7to3), backquoted(t.shift3to11), backquoted(t.shift11to7)});
}

} // namespace

int save(qdb::Database& db, const Entry& e, const Therapists& t)
{
    qdb::Transaction tx(db);
    int counter = e.counter;
    // A counter of zero or below means a new row, so the next counter is read inside the same
    // transaction. A patient without rows gets 1.
    if (counter <= 0)
        counter =
            db.scalar("SELECT coalesce(max(Counter), 0) + 1 FROM Clinical_Area..tbPulmoNebulization WHERE IdNum = ?", {e.idNum})
                .toInt();
    // An empty string stands for a missing date or time given. A time without a date given takes
    // the order's date.
    db.call(QStringLiteral("Clinical_Area..spPulmo_GetNebulization"),
            {e.idNum, qdt::saveStamp(e.orderDate), e.dateGiven.isValid() ? qdt::usDate(e.dateGiven) : QString(""),
             e.timeGiven.isValid()
                 ? qdt::saveStamp(QDateTime(e.dateGiven.isValid() ? e.dateGiven : e.orderDate.date(), e.timeGiven))
                 : QString(""),
             backquoted(e.medicine), e.userID, QString::number(counter), backquoted(e.remarks)});
    therapists(db, e.idNum, t);
    tx.commit();
    return counter;
}

void saveTherapists(qdb::Database& db, const QString& idNum, const Therapists& t)
{
    qdb::Transaction tx(db);
    therapists(db, idNum, t);
    tx.commit();
}

} // namespace nebsave
