#include "hospitaldb/ward/Ward.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"

#include <sqlite3.h>

// The department's pharmacy and central-supply requests in the stations' log book: the rows the
// request slips append, the two status lists that read them back, and the older pharmacy sender's
// pair of rows (communication file and log book) under a pharmacy reference of its own.
//
// Numbers: every PH or CS row takes the next station request number (STATION..tbStationRequestNum)
// inside the caller's transaction; a unique index on the log book backs it. The sender's references
// come from the pharmacy reference counter (CLINICAL_AREA..tbPulmoPHRefNum), read and advanced by
// two calls inside the sender's transaction.
namespace hdb {

namespace {

using qdb::Database;
using qdb::RecordSet;

// The next station request number, taken inside the caller's transaction.
QString nextStationNumber(Database& db)
{
    const RecordSet rs = db.query("UPDATE STATION..tbStationRequestNum SET LastNum = LastNum + 1 WHERE Id = 1 RETURNING LastNum");
    if (rs.isEmpty())
        throw qdb::DbError(QStringLiteral("STATION..tbStationRequestNum"),
                           QStringLiteral("the station request counter is missing"));
    return rs.text(0, 0);
}

// One pharmacy or supply row of the log book, in the order of kLogBookInsert.
struct LogBookRow {
    QString requestNum, idNum, hospNum, patientType, revenueId, requestingDept, itemId, description;
    double quantity = 1;
    double amount = 0;
    QString frequency, doctorId, requestDate, userId, remarks, isGeneric, locationId, status;
    QVariant referenceNum, processBy, processDate;
};

void insertLogBookRow(Database& db, const LogBookRow& r)
{
    db.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, PatientType, RevenueID, RequestingDept, "
            "ItemID, ItemName, Description, Quantity, Amount, Frequency, DoctorID, RequestDate, UserID, Remarks, "
            "IsGeneric, LocationID, RecordStatus, referencenum, processby, processdate) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {r.requestNum,  r.idNum,      r.hospNum, r.patientType,  r.revenueId, r.requestingDept, r.itemId, r.description,
             r.description, r.quantity,   r.amount,  r.frequency,    r.doctorId,  r.requestDate,    r.userId, r.remarks,
             r.isGeneric,   r.locationId, r.status,  r.referenceNum, r.processBy, r.processDate});
}

// A quantity as the stations store it: a plain number above 0.
double quantityOf(const QString& procedure, const QString& text)
{
    const std::optional<qdb::Decimal> q = qdb::Decimal::parse(text.trimmed());
    if (!q || q->units <= 0)
        throw qdb::DbError(procedure, QStringLiteral("the quantity \"%1\" is not a number above 0").arg(text));
    return q->toDouble();
}

double amountOf(const QString& procedure, const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<qdb::Money> m = qdb::Money::parse(text.trimmed());
    if (!m)
        throw qdb::DbError(procedure, QStringLiteral("the amount \"%1\" is not a number").arg(text));
    return m->toDouble();
}

void require(const QString& procedure, const QString& what, const QString& value)
{
    if (value.trimmed().isEmpty())
        throw qdb::DbError(procedure, QStringLiteral("%1 is empty").arg(what));
}

// STATION..Nurse_AppendNurseLogBook, 22 or 25 arguments: a pending row of the log book addressed to
// argument 10, written by department 16, at location 25. Arguments 8, 12, 17 and 19-24 are sent
// by the request slips but mean nothing to the log book.
RecordSet appendNurseLogBook(Database& db, const QStringList& a)
{
    static const QString me = QStringLiteral("STATION..Nurse_AppendNurseLogBook");
    const QString idNum = arg(a, 1).trimmed();
    const QString itemId = arg(a, 3).trimmed();
    const QString revenueId = arg(a, 9).trimmed();
    require(me, QStringLiteral("the admission number"), idNum);
    require(me, QStringLiteral("the item code"), itemId);
    require(me, QStringLiteral("the department addressed"), revenueId);
    const QDateTime requested = qdt::parse(arg(a, 8).trimmed());
    if (!requested.isValid())
        throw qdb::DbError(me, QStringLiteral("the request date \"%1\" is no date").arg(arg(a, 8)));
    const double quantity = quantityOf(me, arg(a, 5));
    const double amount = amountOf(me, arg(a, 4));
    const QString type = arg(a, 2).trimmed().isEmpty() ? QStringLiteral("I") : arg(a, 2).trimmed();
    insertLogBookRow(db, {nextStationNumber(db),
                          idNum,
                          arg(a, 0).trimmed(),
                          type,
                          revenueId,
                          arg(a, 15).trimmed(),
                          itemId,
                          arg(a, 14),
                          quantity,
                          amount,
                          arg(a, 6),
                          arg(a, 10).trimmed(),
                          qdt::storage(requested),
                          arg(a, 12).trimmed(),
                          arg(a, 13),
                          arg(a, 17).trimmed(),
                          a.size() >= 25 ? arg(a, 24).trimmed() : QString(),
                          QString(""),
                          QVariant(),
                          QVariant(),
                          QVariant()});
    return RecordSet();
}

// A stored moment ("yyyy-MM-dd HH:mm:ss") as "MM/dd/yyyy hh:mm:ss AM"; other texts through qdt.
QString stationStamp(const QString& stored)
{
    if (stored.size() == 19 && stored[4] == QLatin1Char('-') && stored[10] == QLatin1Char(' ') &&
        stored[13] == QLatin1Char(':')) {
        const int hour = stored.mid(11, 2).toInt();
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        return stored.mid(5, 2) + QLatin1Char('/') + stored.mid(8, 2) + QLatin1Char('/') + stored.left(4) + QLatin1Char(' ') +
               QStringLiteral("%1").arg(h12, 2, 10, QLatin1Char('0')) + stored.mid(13, 6) +
               (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
    }
    const QDateTime when = qdt::parse(stored);
    return when.isValid() ? qdt::saveStamp(when) : stored;
}

const QStringList kStatusColumns{"PatientName", "RequestDate", "ItemID",       "ItemName",     "ItemDesc", "Quantity", "Amount",
                                 "Remarks",     "Requestnum",  "referencenum", "RecordStatus", "IDNum",    "HospNum"};

QVariant cellValue(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QVariant();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The department's requests to the pharmacy ("PH") or central supply ("CS"), newest first. The
// text is an admission number (exactly) or the beginning of a last name; an empty text lists all.
RecordSet requestStatus(Database& db, const QString& dept, const QString& text)
{
    QString sql = QStringLiteral(
        "SELECT coalesce(m.LastName || ', ' || m.FirstName || CASE WHEN coalesce(m.MiddleName, '') = '' THEN '' "
        "ELSE ' ' || m.MiddleName END, '') AS PatientName, l.RequestDate, l.ItemID, "
        "coalesce(i.ItemName, g.GenericName, l.ItemName) AS ItemName, l.Description AS ItemDesc, l.Quantity, l.Amount, "
        "l.Remarks, l.RequestNum, l.referencenum, l.RecordStatus, l.IdNum, l.HospNum "
        "FROM STATION..tbNurseLogBook l "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum "
        "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = l.ItemID AND l.IsGeneric <> '1' "
        "LEFT JOIN INVENTORY..tbInvGeneric g ON g.GenericID = l.ItemID AND l.IsGeneric = '1' "
        "WHERE l.RevenueID = ? AND l.RequestingDept = ?");
    qdb::Params params{dept, QStringLiteral("PA")};
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        // The beginning of a last name as a range of the name index (NOCASE): every name from the
        // text up to the text followed by the highest character.
        sql += QStringLiteral(" AND (l.IdNum = ? OR l.HospNum IN (SELECT HospNum FROM PATIENT_DATA..tbMaster "
                              "WHERE LastName >= ? AND LastName < ?))");
        params << t << t << t + QChar(0xFFFF);
    }
    sql += QStringLiteral(" ORDER BY l.RequestDate DESC, l.LogID DESC");

    std::vector<QVariantList> rows;
    const auto shape = [](QVariantList& row) {
        // Request date as the stations show it; quantity and amount as plain numbers.
        row[1] = stationStamp(row[1].toString());
        if (!row[5].isNull())
            if (const auto q = qdb::Decimal::fromDouble(row[5].toDouble()))
                row[5] = q->toString();
        if (!row[6].isNull())
            if (const auto m = qdb::Money::fromDouble(row[6].toDouble()))
                row[6] = m->plain();
    };
    if (db.inTransaction()) {
        const RecordSet rs = db.query(sql, params);
        for (int r = 0; r < rs.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < 13; ++c)
                row << (rs.value(r, c).isNull() ? QVariant() : QVariant(rs.text(r, c)));
            shape(row);
            rows.push_back(std::move(row));
        }
        return RecordSet(kStatusColumns, std::move(rows));
    }
    const QString where = QStringLiteral("CLINICAL_AREA..spPulmo_%1Status").arg(dept);
    const qdb::Statement st = qdb::prepareTextStatement(db, where, sql, params);
    sqlite3_stmt* raw = st.get();
    const qdb::ConnectionHold held(db);
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw qdb::DbError(where, QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
        QVariantList row;
        row.reserve(13);
        for (int c = 0; c < 13; ++c)
            row << cellValue(sqlite3_column_value(raw, c));
        shape(row);
        rows.push_back(std::move(row));
    }
    return RecordSet(kStatusColumns, std::move(rows));
}

// The older sender's communication file row: a pending request to the pharmacy under the
// reference, with its own station number.
RecordSet phAddNurseCommunication(Database& db, const QStringList& a)
{
    static const QString me = QStringLiteral("CLINICAL_AREA..sp_pulmophaddnursecommunication");
    const QString idNum = arg(a, 1).trimmed();
    const QString itemId = arg(a, 3).trimmed();
    require(me, QStringLiteral("the admission number"), idNum);
    require(me, QStringLiteral("the item code"), itemId);
    require(me, QStringLiteral("the reference"), arg(a, 8));
    const double quantity = quantityOf(me, arg(a, 4));
    const QString generic = arg(a, 10).trimmed();
    const RecordSet name =
        db.query(generic == QLatin1String("1") ? "SELECT GenericName FROM INVENTORY..tbInvGeneric WHERE GenericID = ?"
                                               : "SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?",
                 {itemId});
    db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, ItemID, "
            "ItemName, Quantity, Amount, DoctorID, RequestDate, Remarks, RefNurseReq, StationID, Frequency, IsGeneric, "
            "UserID, RecordStatus) VALUES(?,?,?,?,'PH',?,?,?,0,?,?,?,?,'PA',?,?,?,'')",
            {nextStationNumber(db), idNum, arg(a, 0).trimmed(), arg(a, 2).trimmed(), itemId,
             name.isEmpty() ? QString() : name.text(0, 0), quantity, arg(a, 6).trimmed(), qdt::storage(db.now()), arg(a, 9),
             arg(a, 8).trimmed(), arg(a, 5), generic, arg(a, 7).trimmed()});
    return RecordSet();
}

// The older sender's log book row: under the station number of the communication row of the same
// reference (a new number when there is none).
RecordSet phAddNurseLogBook(Database& db, const QStringList& a)
{
    static const QString me = QStringLiteral("CLINICAL_AREA..sp_pulmophaddnurselogbook");
    const QString idNum = arg(a, 1).trimmed();
    const QString itemId = arg(a, 3).trimmed();
    const QString ref = arg(a, 7).trimmed();
    require(me, QStringLiteral("the admission number"), idNum);
    require(me, QStringLiteral("the item code"), itemId);
    require(me, QStringLiteral("the reference"), ref);
    const double quantity = quantityOf(me, arg(a, 4));
    const RecordSet comm = db.query("SELECT RequestNum, DoctorID FROM STATION..tbNurseCommunicationFile "
                                    "WHERE RevenueID = 'PH' AND RefNurseReq = ? AND IdNum = ?",
                                    {ref, idNum});
    const QString number = comm.isEmpty() ? nextStationNumber(db) : comm.text(0, 0);
    insertLogBookRow(db, {number,
                          idNum,
                          arg(a, 0).trimmed(),
                          arg(a, 2).trimmed(),
                          QStringLiteral("PH"),
                          QStringLiteral("PA"),
                          itemId,
                          arg(a, 10),
                          quantity,
                          0,
                          arg(a, 5),
                          comm.isEmpty() ? QString() : comm.text(0, 1),
                          qdt::storage(db.now()),
                          arg(a, 6).trimmed(),
                          arg(a, 8),
                          arg(a, 9).trimmed(),
                          QString(""),
                          QString(""),
                          ref,
                          QVariant(),
                          QVariant()});
    return RecordSet();
}

} // namespace

// Schema step: the columns the sender's rows need, the station request counter (started above
// every request number the stations hold), its unique index, the pharmacy reference counter and
// the indexes of the status lists. It may meet a file that has it already (a file whose version
// was set back), so each part is made only when missing.
void createPharmacyRequests(Database& db)
{
    const RecordSet cols = db.query("SELECT name FROM pragma_table_info('STATION.tbNurseCommunicationFile')");
    QStringList have;
    for (int r = 0; r < cols.rowCount(); ++r)
        have << cols.text(r, 0).toLower();
    const QList<std::pair<QString, QString>> added = {{"frequency", "Frequency TEXT NOT NULL DEFAULT ''"},
                                                      {"isgeneric", "IsGeneric TEXT NOT NULL DEFAULT '0'"},
                                                      {"userid", "UserID TEXT NOT NULL DEFAULT ''"}};
    for (const auto& [name, definition] : added)
        if (!have.contains(name))
            db.execScript(QStringLiteral("ALTER TABLE STATION..tbNurseCommunicationFile ADD COLUMN %1;").arg(definition));
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS STATION..tbStationRequestNum(
    Id      INTEGER PRIMARY KEY CHECK (Id = 1),
    LastNum INTEGER NOT NULL);
INSERT INTO STATION..tbStationRequestNum(Id, LastNum)
SELECT 1, max(coalesce((SELECT max(CAST(RequestNum AS INTEGER)) FROM STATION..tbNurseLogBook), 0),
              coalesce((SELECT max(CAST(RequestNum AS INTEGER)) FROM STATION..tbNurseCommunicationFile), 0), 0)
WHERE NOT EXISTS (SELECT 1 FROM STATION..tbStationRequestNum);
CREATE UNIQUE INDEX IF NOT EXISTS ux_NurseLog_StationNum ON STATION..tbNurseLogBook(RevenueID, RequestNum)
    WHERE RevenueID IN ('PH', 'CS');

CREATE TABLE IF NOT EXISTS CLINICAL_AREA..tbPulmoPHRefNum(
    Id         INTEGER PRIMARY KEY CHECK (Id = 1),
    ChargeSlip INTEGER NOT NULL);
INSERT INTO CLINICAL_AREA..tbPulmoPHRefNum(Id, ChargeSlip) SELECT 1, 1
WHERE NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoPHRefNum);
CREATE UNIQUE INDEX IF NOT EXISTS ux_NurseComm_PHRef ON STATION..tbNurseCommunicationFile(RefNurseReq) WHERE RevenueID = 'PH';

CREATE INDEX IF NOT EXISTS ix_NurseLog_Requesting ON STATION..tbNurseLogBook(RevenueID, RequestingDept, RequestDate);
CREATE INDEX IF NOT EXISTS ix_NurseLog_HospNum ON STATION..tbNurseLogBook(HospNum);
)");
}

// Demo: requests of this department to the pharmacy and to central supply, in every status, for
// the first admitted in-patients, so that the status lists show each icon.
void fillPharmacyDemo(Database& db)
{
    if (!db.tableExists("PATIENT_DATA..tbPatient") || !db.tableExists("INVENTORY..tbInvMaster"))
        return;
    const RecordSet pats = db.query("SELECT IdNum, HospNum, coalesce(DoctorID1, '') FROM PATIENT_DATA..tbPatient "
                                    "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 3");
    if (pats.isEmpty())
        return;
    const QDateTime now = db.now();
    const QStringList statuses{"", "C", "X", "1", "R", "W"};
    const QStringList remarks{"FOR TODAY", "", "STAT PLEASE", "", "AS ORDERED", ""};
    for (const QString dept : {QStringLiteral("PH"), QStringLiteral("CS")}) {
        const RecordSet items = db.query("SELECT ItemID, ItemName, SellingPriceIn FROM INVENTORY..tbInvMaster "
                                         "WHERE ItemType = ? AND Inactive = 0 ORDER BY ItemID LIMIT 6",
                                         {dept});
        for (int i = 0; i < items.rowCount(); ++i) {
            const int p = i % pats.rowCount();
            const double qty = 1 + i % 3;
            const auto price = qdb::Money::fromDouble(items.value(i, 2).toDouble()).value_or(qdb::Money{});
            const QString status = statuses[i % statuses.size()];
            const QDateTime at = now.addSecs(-3600 * (i + 1) - (dept == QLatin1String("CS") ? 600 : 0));
            const bool processed = status == "X" || status == "1";
            insertLogBookRow(db, {nextStationNumber(db),
                                  pats.text(p, 0),
                                  pats.text(p, 1),
                                  QStringLiteral("I"),
                                  dept,
                                  QStringLiteral("PA"),
                                  items.text(i, 0),
                                  items.text(i, 1),
                                  qty,
                                  qdb::Money::fromCentavos(price.centavos() * qint64(qty)).toDouble(),
                                  dept == QLatin1String("PH") ? QStringLiteral("PRN") : QString(""),
                                  pats.text(p, 2),
                                  qdt::storage(at),
                                  QStringLiteral("1001"),
                                  remarks[i % remarks.size()],
                                  QStringLiteral("0"),
                                  QString(""),
                                  status,
                                  QVariant(),
                                  processed ? QVariant("PHARMACY") : QVariant(),
                                  processed ? QVariant(qdt::storage(at.addSecs(1800))) : QVariant()});
        }
    }
}

void registerPharmacyProcedures()
{
    using qdb::ProcedureRegistry;

    const QStringList logBook{"HospNum",     "PatIdNum",       "PatientType", "ItemID",    "Amount", "Quantity", "Frequency",
                              "Blank",       "RequestDate",    "RevenueID",   "DoctorID",  "Blank2", "UserID",   "Remarks",
                              "Description", "RequestingDept", "IsCSR",       "IsGeneric", "Zero1",  "Zero2",    "Zero3",
                              "ZeroBare",    "Empty1",         "Empty2",      "LocationID"};
    ProcedureRegistry::add("STATION..Nurse_AppendNurseLogBook", {logBook, {22, 25}, {}}, appendNurseLogBook);

    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_PHStatus", {{"SearchText"}, {}, kStatusColumns},
                           [](Database& db, const QStringList& a) { return requestStatus(db, QStringLiteral("PH"), arg(a, 0)); });
    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_CSStatus", {{"SearchText"}, {}, kStatusColumns},
                           [](Database& db, const QStringList& a) { return requestStatus(db, QStringLiteral("CS"), arg(a, 0)); });

    // The pharmacy reference counter: the number the next reference takes, and its advance.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmogetphrefnum", {{}, {}, {"ChargeSlip"}}, [](Database& db, const QStringList&) {
        return db.query("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoPHRefNum WHERE Id = 1");
    });
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmophincrefnum", {{}, {}, {}}, [](Database& db, const QStringList&) {
        db.exec("UPDATE CLINICAL_AREA..tbPulmoPHRefNum SET ChargeSlip = ChargeSlip + 1 WHERE Id = 1");
        return RecordSet();
    });

    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmophaddnursecommunication",
                           {{"HospNum", "PatIdNum", "PatientType", "ItemID", "Quantity", "Frequency", "DoctorID", "UserID",
                             "RefNum", "Remarks", "IsGeneric"},
                            {},
                            {}},
                           phAddNurseCommunication);
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmophaddnurselogbook",
                           {{"HospNum", "PatIdNum", "PatientType", "ItemID", "Quantity", "Frequency", "UserID", "RefNum",
                             "Remarks", "IsGeneric", "Description"},
                            {},
                            {}},
                           phAddNurseLogBook);
}

} // namespace hdb
