#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/billing/BillingArgs.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"

// The procedures of the cash side: the assessment lines and their slip, the billed-patients search
// of the receivable window.
namespace hdb {

namespace {

using qdb::DbError;

double amountOf(const QString& where, const QString& text) { return billingargs::amount(where, text); }
double quantityOf(const QString& where, const QString& text) { return billingargs::quantity(where, text, true); }

QStringList entryParameters()
{
    return {"OrNumber", "PatientName", "TransDate", "RevenueID", "ItemID",  "Quantity",   "Amount", "UserID",
            "RefNum",   "IdNum",       "StatFlag",  "DoctorID",  "HospNum", "DoctorName", "LineNo"};
}

// One line of a cash assessment under its number, open and unpaid, dated by the server's clock at the
// save. The line number is given by the saver (the 15th value); without it the line follows the
// number's last. A second save of a number collides with the first at its line 1.
qdb::RecordSet assessmentEntry(qdb::Database& db, const QStringList& a)
{
    const QString where = QStringLiteral("spPulmo_AssessmentEntry");
    const QString ref = arg(a, 8).trimmed();
    if (ref.isEmpty())
        throw DbError(where, QStringLiteral("the assessment number is empty"));
    QVariant lineNo;
    if (a.size() > 14 && !arg(a, 14).trimmed().isEmpty()) {
        bool ok = false;
        const int n = arg(a, 14).trimmed().toInt(&ok);
        if (!ok || n < 1)
            throw DbError(where, QStringLiteral("the line number \"%1\" is not a number from 1").arg(arg(a, 14)));
        lineNo = n;
    } else {
        lineNo = db.scalar("SELECT coalesce(max(LineNo), 0) + 1 FROM BILLING..tbCashAssessment WHERE RefNum = ?", {ref});
    }
    const QString orNumber = arg(a, 0).trimmed();
    db.exec("INSERT INTO BILLING..tbCashAssessment(Ornumber, PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, "
            "UserID, RefNum, IdNum, StatFlag, DoctorID, HospNum, DoctorName, LineNo, Status) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'OPEN')",
            {orNumber.isEmpty() ? QVariant() : QVariant(orNumber), arg(a, 1), qdt::storage(db.now()), arg(a, 3).trimmed(),
             arg(a, 4).trimmed(), quantityOf(where, arg(a, 5)), amountOf(where, arg(a, 6)), arg(a, 7), ref, arg(a, 9).trimmed(),
             arg(a, 10).trimmed().isEmpty() ? QStringLiteral("N") : arg(a, 10).trimmed(), arg(a, 11).trimmed(),
             arg(a, 12).trimmed(), arg(a, 13), lineNo});
    return qdb::RecordSet();
}

// One printed line of a cash assessment's slip in the shared buffer, under the print's key.
qdb::RecordSet dumpChargeSlip(qdb::Database& db, const QStringList& a)
{
    const QString where = QStringLiteral("spPulmo_DumpChargeSlip");
    const QString ref = arg(a, 6).trimmed();
    if (ref.isEmpty())
        throw DbError(where, QStringLiteral("the slip's key is empty"));
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, RoutinePrice, Amount, "
            "UserID) VALUES(?, ?, ?, ?, ?, ?, ?)",
            {ref, arg(a, 0).trimmed(), arg(a, 1), quantityOf(where, arg(a, 2)),
             arg(a, 3).trimmed().isEmpty() ? 0.0 : amountOf(where, arg(a, 3)), amountOf(where, arg(a, 4)), arg(a, 5)});
    return qdb::RecordSet();
}

QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

QStringList billedColumns()
{
    return {"HospNum",     "IdNum",       "LastName",    "FirstName", "MiddleName", "RoomID", "AdmDate",
            "DcrDate",     "DoctorID",    "AccountNum",  "Sex",       "BirthDate",  "Age",    "PatientType",
            "BillingDate", "LateCharges", "RoomClassID", "StationID", "Doctor"};
}

// The billed patients (admissions and out-patient registrations) whose number is the text, or whose
// last name starts with it; the number's own stay first, then by name and number.
qdb::RecordSet billedPatients(qdb::Database& db, const QStringList& a)
{
    const QString text = arg(a, 0).trimmed();
    const QString stays = QStringLiteral(
        "SELECT 'I' AS Kind, p.IdNum, p.HospNum, p.AdmDate, p.DcrDate, p.BillingDate, p.RoomID, p.AccountNum, p.DoctorID1, "
        "p.LateCharges FROM PATIENT_DATA..tbPatient p %1 "
        "UNION ALL SELECT 'O', o.IdNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate, 'OPD', o.AccountNum, o.DoctorID1, "
        "o.LateCharges FROM PATIENT_DATA..tbOutPatient o %2");
    const QString sql = QStringLiteral(
        "SELECT s.HospNum, s.IdNum, m.LastName, m.FirstName, m.MiddleName, coalesce(s.RoomID, ''), s.AdmDate, s.DcrDate, "
        "coalesce(s.DoctorID1, ''), coalesce(s.AccountNum, ''), coalesce(m.Sex, ''), m.BirthDate, s.Kind, s.BillingDate, "
        "s.LateCharges, coalesce(r.RoomClassID, ''), coalesce(r.StationID, ''), "
        "coalesce(d.LastName || ', ' || d.FirstName, '') "
        "FROM (%1) s JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = s.RoomID "
        "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = s.DoctorID1 ");
    qdb::RecordSet rs;
    if (text.isEmpty())
        return qdb::RecordSet(billedColumns(), {});
    // By number, then by last name (a prefix range the name index serves).
    const qdb::RecordSet byNumber = db.query(sql.arg(stays.arg("WHERE p.IdNum = ?", "WHERE o.IdNum = ?")), {text, text});
    const qdb::RecordSet byName = db.query(
        sql.arg(stays.arg("", "")) + "WHERE m.LastName >= ? AND m.LastName < ? ORDER BY m.LastName, m.FirstName, s.IdNum",
        {text, prefixEnd(text)});
    const QDate today = db.now().date();
    std::vector<QVariantList> rows;
    QSet<QString> seen;
    auto take = [&](const qdb::RecordSet& src) {
        for (int i = 0; i < src.rowCount(); ++i) {
            const QString id = src.text(i, 1);
            if (seen.contains(id.toUpper()))
                continue;
            seen.insert(id.toUpper());
            const QDate birth = qdt::parseDate(src.text(i, 11));
            const QDateTime adm = qdt::parse(src.text(i, 6));
            const QDateTime dcr = qdt::parse(src.text(i, 7));
            const QDateTime billing = qdt::parse(src.text(i, 13));
            rows.push_back({src.value(i, 0), id, src.value(i, 2), src.value(i, 3), src.value(i, 4), src.value(i, 5),
                            adm.isValid() ? QVariant(qdt::usDate(adm.date())) : QVariant(),
                            dcr.isValid() ? QVariant(qdt::usDate(dcr.date())) : QVariant(), src.value(i, 8), src.value(i, 9),
                            src.value(i, 10), birth.isValid() ? QVariant(qdt::usDate(birth)) : QVariant(),
                            birth.isValid() ? qdt::ageOn(birth, today) : 0, src.value(i, 12),
                            billing.isValid() ? QVariant(qdt::usDate(billing.date())) : QVariant(), src.value(i, 14),
                            src.value(i, 15), src.value(i, 16), src.value(i, 17)});
        }
    };
    take(byNumber);
    take(byName);
    return qdb::RecordSet(billedColumns(), std::move(rows));
}

// The patients a cash assessment may be made for: current admissions and open out-patient
// registrations whose last name starts with the name, by name; an empty name lists them all.
qdb::RecordSet cashPatients(qdb::Database& db, const QStringList& a)
{
    const QString name = arg(a, 0).trimmed();
    QString where = QStringLiteral(" WHERE 1 = 1");
    qdb::Params params;
    if (!name.isEmpty()) {
        where = QStringLiteral(" WHERE m.LastName >= ? AND m.LastName < ?");
        params << name << prefixEnd(name) << name << prefixEnd(name);
    }
    const qdb::RecordSet rs = db.query(
        "SELECT * FROM (SELECT m.HospNum, p.IdNum, m.LastName, m.FirstName, m.MiddleName, p.AdmDate, coalesce(p.RoomID, '') "
        "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum" +
            where +
            " AND p.DcrDate IS NULL "
            "UNION ALL SELECT m.HospNum, o.IdNum, m.LastName, m.FirstName, m.MiddleName, o.AdmDate, 'OPD' "
            "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum" +
            where +
            " AND o.BillingDate IS NULL AND o.DcrDate IS NULL) "
            "ORDER BY 3, 4, 2",
        name.isEmpty() ? qdb::Params{} : params);
    std::vector<QVariantList> rows;
    rows.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QDateTime adm = qdt::parse(rs.text(i, 5));
        rows.push_back({rs.value(i, 0), rs.value(i, 1), rs.value(i, 2), rs.value(i, 3), rs.value(i, 4),
                        adm.isValid() ? QVariant(qdt::usDate(adm.date())) : QVariant(), rs.value(i, 6)});
    }
    return qdb::RecordSet(QStringList{"HospNum", "IdNum", "LastName", "FirstName", "MiddleName", "AdmDate", "RoomID"},
                          std::move(rows));
}

} // namespace

void registerAssessmentProcedures()
{
    qdb::ProcedureRegistry::add(
        "CLINICAL_AREA..sp_Get_PulmoCashPatient",
        {{"LastName"}, {}, {"HospNum", "IdNum", "LastName", "FirstName", "MiddleName", "AdmDate", "RoomID"}}, cashPatients);
    qdb::ProcedureRegistry::add("Clinical_Area..spPulmo_AssessmentEntry", {entryParameters(), {14, 15}, {}}, assessmentEntry);
    qdb::ProcedureRegistry::add("CLINICAL_AREA..spPulmo_DumpChargeSlip",
                                {{"ItemID", "Description", "Quantity", "RoutinePrice", "Amount", "UserID", "RefNum"}, {}, {}},
                                dumpChargeSlip);
    // The receivable search's list, and the receivable window's patient row (by admission number).
    qdb::ProcedureRegistry::add("RADIOLOGY..spGlobal_BilledPatients", {{"SearchText"}, {}, billedColumns()}, billedPatients);
}

} // namespace hdb
