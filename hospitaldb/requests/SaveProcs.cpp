#include "hospitaldb/requests/Requests.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"

// The procedures of the request save: the charge slip and request counters, the exam's result form,
// the charged request rows, the ward rows it writes or closes, the bill lines and the print buffer
// lines of its charge slip. Each runs inside the caller's transaction (or alone) and throws on any
// failure, so that a save commits whole or not at all.
namespace hdb {

namespace {

using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// An amount sent as text: plain or grouped decimal text; anything else fails the call.
double amountArg(const QString& where, const QString& what, const QString& text)
{
    const std::optional<qdb::Money> m = qdb::Money::parse(text.trimmed());
    if (!m)
        throw DbError(where, QStringLiteral("the %1 \"%2\" is not an amount").arg(what, text));
    return m->toDouble();
}

// A quantity sent as text.
double quantityArg(const QString& where, const QString& text)
{
    const std::optional<qdb::Decimal> d = qdb::Decimal::parse(text.trimmed());
    if (!d)
        throw DbError(where, QStringLiteral("the quantity \"%1\" is not a number").arg(text));
    return d->toDouble();
}

// The patient's hospital number of an admission or out-patient registration ("" when neither).
QString hospNumOf(qdb::Database& db, const QString& idNum)
{
    return db
        .scalar("SELECT coalesce((SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?1), "
                "(SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?1), '')",
                {idNum})
        .toString();
}

// The ward rows a request save (stage "0": still waiting) or a result or cancellation (stage "1":
// charged or resulted) works on, by patient number and nurse request number, as an updatable result.
RecordSet wardRow(qdb::Database& db, const QString& table, const QString& where, const QString& stage, const QString& idNum,
                  const QString& nurseReq)
{
    QString status;
    if (stage == QLatin1String("0"))
        status = QStringLiteral(" AND coalesce(RecordStatus, '') = ''");
    else if (stage == QLatin1String("1"))
        status = QStringLiteral(" AND RecordStatus IN ('X', 'W')");
    else
        throw DbError(where, QStringLiteral("unknown stage '%1' (0 or 1)").arg(stage));
    // No nurse request number names no row (the rows without one are not this line's).
    if (nurseReq.isEmpty())
        return db.queryTable(table, QStringLiteral("0"));
    return db.queryTable(table, QStringLiteral("IdNum = ? AND RequestNum = ?") + status, {idNum, nurseReq},
                         QStringLiteral("rowid"));
}

// The columns of the ward's two tables, as their rows come back.
const QStringList kCommFileColumns = {
    "RequestNum",  "IdNum",     "HospNum",  "PatientType", "RevenueID",       "ItemID",       "ItemName",    "Type",
    "Quantity",    "Amount",    "DoctorID", "RequestDate", "RequestingNurse", "Remarks",      "RefNurseReq", "ControlNum",
    "RequestCode", "StationID", "IsCash",   "PrintStatus", "RecordStatus",    "referencenum", "processby",   "processdate",
    "Frequency",   "IsGeneric", "UserID"}; // the last three: the pharmacy sender's (station module)
const QStringList kLogBookColumns = {"LogID",        "RequestNum",     "IdNum",       "HospNum",    "PatientType",
                                     "RevenueID",    "RequestingDept", "ItemID",      "ItemName",   "Description",
                                     "Quantity",     "Amount",         "Frequency",   "DoctorID",   "RequestDate",
                                     "UserID",       "Remarks",        "IsGeneric",   "LocationID", "RecordStatus",
                                     "referencenum", "processby",      "processdate", "resultby",   "resultdate"};

} // namespace

void registerRequestSaveProcedures()
{
    // The next charge slip number (no row when the counter has none).
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmogetrefnum", {{}, {}, {"ChargeSlip"}},
                           [](qdb::Database& db, const QStringList&) {
                               return db.query("SELECT chargeslip AS ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip");
                           });
    // Advances the charge slip counter and records the number it passes as issued under the request
    // reference "C<n>PA": a number is issued once (the issued numbers' key refuses a second time).
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoincrefnum", {{}, {}, {}}, [](qdb::Database& db, const QStringList&) {
        const RecordSet rs =
            db.query("UPDATE CLINICAL_AREA..tbPulmoSlip SET chargeslip = chargeslip + 1 RETURNING chargeslip - 1");
        if (rs.isEmpty())
            throw DbError(QStringLiteral("CLINICAL_AREA..tbPulmoSlip"), QStringLiteral("the charge slip counter has no row"));
        const qlonglong n = rs.value(0, 0).toLongLong();
        db.exec("INSERT INTO CLINICAL_AREA..tbPulmoIssuedSlip(ChargeSlip, RefNum, IssuedAt) VALUES(?, ?, ?)",
                {n, QStringLiteral("C%1PA").arg(n), qdt::storage(db.now())});
        return RecordSet();
    });
    // The next request number, and its advance.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmogetrequestnum", {{}, {}, {"Requestnum"}},
                           [](qdb::Database& db, const QStringList&) {
                               return db.query("SELECT Requestnum FROM CLINICAL_AREA..tbPulmoRequestNum");
                           });
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoincrequestnum", {{}, {}, {}}, [](qdb::Database& db, const QStringList&) {
        if (db.exec("UPDATE CLINICAL_AREA..tbPulmoRequestNum SET Requestnum = Requestnum + 1") != 1)
            throw DbError(QStringLiteral("CLINICAL_AREA..tbPulmoRequestNum"), QStringLiteral("the request counter has no row"));
        return RecordSet();
    });
    // The result form of an exam (no row for an unknown exam).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_getPulmoFormtype", {{"ItemID"}, {}, {"Formtype"}}, [](qdb::Database& db, const QStringList& a) {
            return db.query("SELECT Formtype FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {arg(a, 0).trimmed()});
        });

    // One charged line (status "X", the server time). Eighteen arguments from request entry and the
    // receivable window, fourteen from cash billing (the rest empty, stat "N"); a nineteenth of ours
    // is the description its charge slip printed.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmoaddrequest",
        {{"HospNum", "IdNum", "RequestNum", "ItemID", "Amount", "DoctorID", "PatientType", "RefNum", "UserID", "NurseRequestNum",
          "Formtype", "Quantity", "ChargeFlag", "RevenueID", "StatFlag", "Remarks", "ReaderFee", "DoctorName", "SlipDescription"},
         {14, 18, 19},
         {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString where = QStringLiteral("sp_pulmoaddrequest");
            const QString number = arg(a, 2).trimmed();
            if (number.isEmpty())
                throw DbError(where, QStringLiteral("the request number is empty"));
            const QString stat = a.size() > 14 ? arg(a, 14) : QStringLiteral("N");
            // A department line posted without its result form (the cash posting's call) takes the
            // exam's, so that the request reaches its result window.
            QVariant formtype = arg(a, 10);
            if (arg(a, 10).trimmed().isEmpty() && arg(a, 13).trimmed().compare(QLatin1String("PA"), Qt::CaseInsensitive) == 0)
                if (const QVariant f =
                        db.scalar("SELECT Formtype FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {arg(a, 3).trimmed()});
                    !f.isNull())
                    formtype = f.toString();
            const double readerFee =
                a.size() > 16 && !arg(a, 16).trimmed().isEmpty() ? amountArg(where, "reader's fee", arg(a, 16)) : 0.0;
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(HospNum, IDNum, RequestNum, ItemID, Amount, DoctorID, PatientType, "
                    "RefNum, UserID, NurseRequestNum, Formtype, Quantity, ChargeFlag, RevenueID, StatFlag, Remarks, ReaderFee, "
                    "DoctorName, SlipDescription, RequestStatus, transdate) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X', ?)",
                    {arg(a, 0).trimmed(),
                     arg(a, 1).trimmed(),
                     number,
                     arg(a, 3).trimmed(),
                     amountArg(where, "amount", arg(a, 4)),
                     arg(a, 5),
                     arg(a, 6),
                     arg(a, 7).trimmed(),
                     arg(a, 8),
                     arg(a, 9),
                     formtype,
                     quantityArg(where, arg(a, 11)),
                     arg(a, 12),
                     arg(a, 13),
                     stat,
                     arg(a, 15),
                     readerFee,
                     arg(a, 17),
                     arg(a, 18),
                     qdt::storage(db.now())});
            return RecordSet();
        });

    // The department's own log book row of a charged exam: already processed by the saving user.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmoaddnurselogbook",
        {{"HospNum", "IdNum", "ItemID", "Description", "Amount", "UserID", "ProcessBy", "RefNum", "RevenueID", "PatientType",
          "RequestNum", "Quantity", "Remarks"},
         {},
         {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString where = QStringLiteral("sp_pulmoaddnurselogbook");
            const QString now = qdt::storage(db.now());
            db.exec("INSERT INTO STATION..tbNurseLogBook(HospNum, IdNum, ItemID, ItemName, Description, Amount, UserID, "
                    "processby, referencenum, RevenueID, RequestingDept, PatientType, RequestNum, Quantity, Remarks, "
                    "RequestDate, processdate, RecordStatus) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X')",
                    {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed(), arg(a, 3), arg(a, 3),
                     amountArg(where, "amount", arg(a, 4)), arg(a, 5), arg(a, 6), arg(a, 7).trimmed(), arg(a, 8).trimmed(),
                     arg(a, 8).trimmed(), arg(a, 9), arg(a, 10).trimmed(), quantityArg(where, arg(a, 11)), arg(a, 12), now, now});
            return RecordSet();
        });

    // The ward's request row of a line (stage "0" while it waits, "1" once charged), by patient number
    // and nurse request number, as an updatable result; no row when there is none. The kind, revenue
    // and item are the caller's description of the line; the key finds it, so a supply or medicine
    // row is found as well as an exam.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmochecknursecommunicationfile",
        {{"NurseStage", "PatientType", "RevenueID", "ItemID", "IdNum", "NurseRequestNum"}, {}, kCommFileColumns},
        [](qdb::Database& db, const QStringList& a) {
            return wardRow(db, QStringLiteral("STATION..tbNurseCommunicationFile"),
                           QStringLiteral("sp_pulmochecknursecommunicationfile"), arg(a, 0).trimmed(), arg(a, 4).trimmed(),
                           arg(a, 5).trimmed());
        });
    // The ward's log book row of a line, the same way (arguments in the log book's order).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmochecknurselogbook",
        {{"NurseStage", "PatientType", "IdNum", "RevenueID", "ItemID", "NurseRequestNum"}, {}, kLogBookColumns},
        [](qdb::Database& db, const QStringList& a) {
            return wardRow(db, QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("sp_pulmochecknurselogbook"),
                           arg(a, 0).trimmed(), arg(a, 2).trimmed(), arg(a, 5).trimmed());
        });

    // One bill line; a negative amount reverses a line. Twelve arguments (a doctor's fee, a
    // reversal), fourteen (the doctor's code and name follow) or fifteen (the applied mark-up, then
    // the doctor's code and name).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmoaddbill",
        {{"PatientType", "IdNum", "TransDate", "RefNum", "ItemID", "Amount", "RevenueID", "UserID", "Quantity", "DeptRevenue",
          "ChargeKind", "RoomID", "MarkupPct", "DoctorID", "DoctorName"},
         {12, 14, 15},
         {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString where = QStringLiteral("sp_pulmoaddbill");
            const QDateTime when = qdt::parse(arg(a, 2).trimmed());
            if (!when.isValid())
                throw DbError(where, QStringLiteral("the date \"%1\" is no date").arg(arg(a, 2)));
            QVariant markup;
            QString doctorID, doctorName;
            if (a.size() == 15) {
                if (!arg(a, 12).trimmed().isEmpty()) {
                    const std::optional<qdb::Decimal> pct = qdb::Decimal::parse(arg(a, 12).trimmed());
                    if (!pct)
                        throw DbError(where, QStringLiteral("the mark-up \"%1\" is not a number").arg(arg(a, 12)));
                    markup = pct->toDouble();
                }
                doctorID = arg(a, 13);
                doctorName = arg(a, 14);
            } else if (a.size() == 14) {
                doctorID = arg(a, 12);
                doctorName = arg(a, 13);
            }
            const QString idNum = arg(a, 1).trimmed();
            db.exec("INSERT INTO BILLING..tbBillTransaction(PatientType, IdNum, HospNum, TransDate, RefNum, ItemID, Amount, "
                    "RevenueID, UserID, Quantity, DeptRevenue, ChargeKind, RoomID, MarkupPct, DoctorID, DoctorName) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {arg(a, 0).trimmed(), idNum, hospNumOf(db, idNum), qdt::storage(when), arg(a, 3).trimmed(),
                     arg(a, 4).trimmed(), amountArg(where, "amount", arg(a, 5)), arg(a, 6).trimmed(), arg(a, 7),
                     quantityArg(where, arg(a, 8)), arg(a, 9), arg(a, 10), arg(a, 11).trimmed(), markup, doctorID.trimmed(),
                     doctorName});
            return RecordSet();
        });

    // One line of a charge slip print, under the slip's reference (the sixth argument).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoSaveChargeSlip2", {{"ItemID", "Description", "Quantity", "Amount", "UserID", "RefNum"}, {}, {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString where = QStringLiteral("sp_PulmoSaveChargeSlip2");
            const QString ref = arg(a, 5).trimmed();
            if (ref.isEmpty())
                throw DbError(where, QStringLiteral("the slip's reference is empty"));
            db.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, Amount, UserID) "
                    "VALUES(?, ?, ?, ?, ?, ?)",
                    {ref, arg(a, 0).trimmed(), arg(a, 1), quantityArg(where, arg(a, 2)), amountArg(where, "amount", arg(a, 3)),
                     arg(a, 4)});
            return RecordSet();
        });
}

} // namespace hdb
