/*
 * Helpers that insert rows into the patient master, out-patient registrations, admissions,
 * walk-ins and discharge notices, with fixed addresses and dates. A look-up test then states only
 * the fields it varies. session() opens a login row and keeps its sequence in the modGlobals
 * globals. trail() reads that row back, so session must be called before trail. scripted() enables
 * the message and modal scripting, and resetScripts() resets the windows and both scripts between
 * tests.
 */
#pragma once
// Rows of the patient files for the look-up tests, and the scripted test mode.
#include "core/ActivityTrail.h"
#include "core/modGlobals.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QVariant>

namespace fixture {

inline void master(qdb::Database& db, const QString& hosp, const QString& last, const QString& first,
                   const QString& middle = "CRUZ", const QVariant& civil = "2", const QString& birth = "1980-05-17")
{
    db.exec("INSERT INTO PATIENT_DATA..tbMaster(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
            "HouseStreet, Barangay, Town, Province) VALUES(?, ?, ?, ?, 'F', ?, ?, '12 RIZAL ST.', 'SAN ROQUE', "
            "'RIVERSIDE', 'RIVER PROVINCE')",
            {hosp, last, first, middle, birth, civil});
}

// An out-patient registration (open when dcr is null).
inline void registration(qdb::Database& db, const QString& id, const QString& hosp, const QVariant& account,
                         const QVariant& billing = QVariant(), const QVariant& wexmora = 0,
                         const QString& adm = "2026-03-05 14:05:00", const QVariant& dcr = QVariant())
{
    db.exec("INSERT INTO PATIENT_DATA..tbOutPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, Wexmora, "
            "OPDStatus) VALUES(?, ?, ?, ?, ?, ?, ?, 'A')",
            {id, hosp, adm, dcr, billing, account, wexmora});
}

// An admission (admitted while dcr is null); askCashBasis 1 places the account under cash basis.
inline void admission(qdb::Database& db, const QString& id, const QString& hosp, const QVariant& billing = QVariant(),
                      const QVariant& askCashBasis = 0, const QVariant& dcr = QVariant(), const QString& room = "2N-201")
{
    // Two rows per admission. tbPatient gets a fixed admission date and account C0001, and
    // tbPatient2 holds the cash-basis flag under the same IdNum.
    db.exec("INSERT INTO PATIENT_DATA..tbPatient(IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum, "
            "AccountNum1) VALUES(?, ?, '2026-03-01 09:30:00', ?, ?, ?, 'C0001', 'C0001')",
            {id, hosp, dcr, billing, room});
    db.exec("INSERT INTO PATIENT_DATA..tbPatient2(IdNum, AskCashbasis) VALUES(?, ?)", {id, askCashBasis});
}

inline void walkIn(qdb::Database& db, const QString& hosp, const QString& last, const QString& first,
                   const QString& reg = "2026-03-05 10:00:00")
{
    // Each walk-in gets a fixed middle name, sex, birth date and age, and an empty CivilStatus.
    db.exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, "
            "CivilStatus, RegDate) VALUES(?, ?, ?, 'REYES', 'M', '1990-01-02', '36', '', ?)",
            {hosp, last, first, reg});
}

// A discharge notice of an admission (cleared when clear is not null).
inline void notice(qdb::Database& db, const QString& id, const QVariant& clear)
{
    db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, NoticeDate, PAClearDate) VALUES(?, '2026-03-05 08:00:00', ?)",
            {id, clear});
}

// Opens this run's session row, so that the activity trail can be read back.
inline qlonglong session(qdb::Database& db)
{
    // The code is stored in the global first and passed to OpenSession from there, so the global
    // and the session row name the same employee.
    modGlobals::gstrEmployeeCode = "1002";
    modGlobals::glngLogSequence =
        ActivityTrail::OpenSession(db, QVariant(), modGlobals::gstrEmployeeCode, "LogIn:", "3/5/2026 8:00:00 AM");
    return modGlobals::glngLogSequence;
}

inline QString trail(qdb::Database& db)
{
    // Cuts off the "LogIn:" prefix the session was opened with, leaving only the remarks added
    // since. For example, a row holding "LogIn:ABC" gives "ABC".
    return db.scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {modGlobals::glngLogSequence})
        .toString()
        .mid(int(QString("LogIn:").size()));
}

inline void scripted()
{
    qui::MsgScript::enable();
    qui::ModalScript::enable();
}

inline void resetScripts()
{
    qui::resetWindows();
    qui::MsgScript::reset();
    qui::ModalScript::reset();
}

} // namespace fixture
