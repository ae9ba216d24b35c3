/*
 * Takes walk-in hospital numbers from a shared counter row and runs the walk-in registration and
 * walk-in update saves. NextWalkInHospNum reads the counter, writes the advanced value back only
 * if the row still holds what was read, and repeats until the number it gets is not already filed.
 * registerWalkIn checks the entry first, then takes the number, picks the mode and calls the add
 * procedure, all inside one qdb::Transaction. It turns database errors into a SaveResult the
 * window can show. updateWalkIn runs its checks and writes inside a transaction too, but lets
 * database errors reach its caller.
 */
#include "patients/WalkInSaver.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QDate>

namespace walkin {

QString NextWalkInHospNum(qdb::Database& db)
{
    const QString where = QStringLiteral("NextWalkInHospNum");
    // Each pass consumes one counter value; the loop ends only when the advanced number has no
    // tbCashPatient row, so numbers already filed are stepped over.
    for (;;) {
        const qdb::RecordSet counter = db.query("SELECT rowid, lastopd FROM PATIENT_DATA..tbLastWalkInNum LIMIT 1");
        if (counter.isEmpty())
            throw qdb::DbError(where, QStringLiteral("the walk-in counter has no row"));
        const std::optional<NextNumber> next = nextNumber(counter.text(0, 1));
        if (!next)
            throw qdb::DbError(where, QStringLiteral("the walk-in counter holds no number"));
        // Advances the row read, only while it still holds what was read.
        const int changed = db.exec("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = ?, transnum = ? "
                                    "WHERE rowid = ? AND lastopd = ?",
                                    {next->number, next->digits, counter.value(0, 0), counter.text(0, 1)});
        // Zero changed rows means the compared lastopd no longer matched, so the read value was
        // taken elsewhere; the whole save fails instead of retrying.
        if (changed != 1)
            throw qdb::DbError(where, QStringLiteral("the walk-in counter was changed by another workstation"));
        const qlonglong filed =
            db.scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {next->number}).toLongLong();
        if (filed == 0)
            return next->number;
    }
}

// Builds an unsaved result (saved stays false) that carries only the text and title to show.
static SaveResult refused(const QString& message, const QString& title = QStringLiteral("Warning"))
{
    SaveResult r;
    r.message = message;
    r.title = title;
    return r;
}

SaveResult registerWalkIn(qdb::Database& db, const QString& procedure, const EntryCheck& check, const WalkInRecord& record,
                          bool alwaysInsert)
{
    // The check runs before any transaction is opened, so a refused entry touches nothing in the
    // database.
    if (const QString refusal = checkEntry(check, QDate::currentDate()); !refusal.isEmpty())
        return refused(refusal);
    SaveResult r;
    try {
        qdb::Transaction tx(db);
        r.number = NextWalkInHospNum(db);
        r.mode = QStringLiteral("0");
        // With alwaysInsert the mode stays "0" whatever is on file; otherwise "1" when
        // tbCashPatient already has a row under the taken number.
        if (!alwaysInsert && !db.query("SELECT * FROM PATIENT_DATA..tbCashPatient WHERE hospnum = ?", {r.number}).isEmpty())
            r.mode = QStringLiteral("1");
        QVariantList args;
        for (const QString& v : addValues(r.mode, r.number, record))
            args << v;
        db.call(procedure, args);
        tx.commit();
    } catch (const qdb::DbError& e) {
        if (e.busy()) {
            SaveResult busy = refused(e.reason());
            busy.busy = true;
            return busy;
        }
        return refused(notSavedText());
    }
    r.saved = true;
    return r;
}

QString notOnFileText(const QString& hospNum)
{
    return QStringLiteral("The walk-in patient %1 is no longer on file. Nothing was saved.").arg(hospNum.trimmed());
}

// Refusals here carry an empty title, unlike registerWalkIn's "Warning".
SaveResult updateWalkIn(qdb::Database& db, const WalkInUpdate& update, const QString& employeeCode, const QString& module)
{
    EntryCheck check;
    check.lastName = update.lastName;
    check.firstName = update.firstName;
    // The birth date is optional on an update, but when one is given it is still checked.
    check.birthRequired = false;
    check.birthEmpty = !update.birthDate;
    check.birthDate = update.birthDate;
    check.age = update.age;
    if (const QString refusal = checkEntry(check, QDate::currentDate()); !refusal.isEmpty())
        return refused(refusal, QString());
    SaveResult r;
    r.number = update.hospNum.trimmed();
    qdb::Transaction tx(db);
    // A number with no tbCashPatient row returns before any write, so the update and its log row
    // are either both attempted or neither is.
    if (db.scalar("SELECT count(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?", {r.number}).toLongLong() == 0)
        return refused(notOnFileText(r.number), QString());
    QVariantList args;
    for (const QString& v : updateValues(update))
        args << v;
    db.call("PATIENT_DATA..spGlobal_UpdateWalkIn", args);
    // The log call shares the transaction, so a failure here leaves the walk-in update uncommitted
    // as well.
    db.call("BUILD_FILE..spBuild_LogUserUpdate", {employeeCode, module, QStringLiteral("UPDATE WALK-IN FILE ") + r.number});
    tx.commit();
    r.saved = true;
    return r;
}

} // namespace walkin
