#include "hospitaldb/reports/Reports.h"
#include "platform/db/DateText.h"

// The procedures the catalogue's report templates read: one per template, CLINICAL_AREA..rpt_ and the
// template's base name. A period comes as its first and last day ("mm/dd/yyyy" or the workstation's
// short date); the last day is included whole. Revoked request lines ("R") are never counted.
namespace hdb {

namespace {

using qdb::Database;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

struct Period {
    QString lower; // first moment, as stored
    QString upper; // the moment after the last day
};

QDate dayArg(const QString& text, const QString& proc, const char* which)
{
    const QDate d = qdt::parseDate(text);
    if (!d.isValid())
        throw qdb::DbError(proc, QStringLiteral("the %1 date '%2' is not a date").arg(QLatin1String(which), text));
    return d;
}

// The period of arguments i and i + 1; both empty: the server's today.
Period period(Database& db, const QStringList& a, int i, const QString& proc)
{
    QDate from, to;
    if (arg(a, i).trimmed().isEmpty() && arg(a, i + 1).trimmed().isEmpty()) {
        from = to = db.now().date();
    } else {
        from = dayArg(arg(a, i), proc, "first");
        to = dayArg(arg(a, i + 1), proc, "last");
    }
    return {qdt::storage(from), qdt::storage(to.addDays(1))};
}

// The name of a charged line's item; and of its patient too, for the reports that list patients.
const char* const kItemJoins = " LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID"
                               " LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID ";
const char* const kLineJoins = " LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID"
                               " LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = r.ItemID"
                               " LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum"
                               " LEFT JOIN PATIENT_DATA..tbCashPatient c ON c.HospNum = r.HospNum ";
const char* const kItemName = "coalesce(e.QelExam, o.OtherRevenue, nullif(r.SlipDescription, ''), r.ItemID)";
const char* const kPatientName = "coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, "
                                 "c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, r.HospNum)";
const char* const kKind = "CASE r.PatientType WHEN 'I' THEN 'IN-PATIENT' WHEN 'O' THEN 'OUT-PATIENT' ELSE 'CASH' END";
// Request lines of the period that were charged (not revoked).
const char* const kCharged = " WHERE r.transdate >= ?1 AND r.transdate < ?2 AND r.RequestStatus <> 'R' ";
// A request line posted under the official receipt of a paid cash assessment (not revoked): the exam
// was paid at the cashier, so it is that assessment's cash income and never charge income as well.
// The cash side counts it through the assessment (Ornumber given, Status not "REVOKED").
const char* const kPaidByReceipt = "(r.RefNum <> '' AND EXISTS (SELECT 1 FROM BILLING..tbCashAssessment pa "
                                   "WHERE pa.Ornumber = r.RefNum AND pa.Status <> 'REVOKED'))";
// Exam counts by kind of patient: the admitted ones, and every other (out-patients and walk-ins);
// each line in exactly one of the two.
const char* const kCounts = " AS Examination, sum(CASE WHEN r.PatientType = 'I' THEN 1 ELSE 0 END) AS InPatient, "
                            "sum(CASE WHEN r.PatientType = 'I' THEN 0 ELSE 1 END) AS OutPatient, count(*) AS Total ";

QString sql(std::initializer_list<const char*> parts)
{
    QString s;
    for (const char* p : parts)
        s += QString::fromLatin1(p);
    return s;
}

using Body = std::function<RecordSet(Database&, const QStringList&, const QString& proc)>;

void add(const char* base, QStringList params, QStringList columns, Body body)
{
    const QString name = QStringLiteral("CLINICAL_AREA..rpt_") + QString::fromLatin1(base);
    ProcedureRegistry::add(name, {std::move(params), {}, std::move(columns)},
                           [name, body](Database& db, const QStringList& a) { return body(db, a, name); });
}

// A report over the request lines of a period: the statement binds the period as ?1, ?2.
void addLines(const char* base, QStringList columns, const QString& statement)
{
    add(base, {"DateFrom", "DateTo"}, std::move(columns), [statement](Database& db, const QStringList& a, const QString& proc) {
        const Period p = period(db, a, 0, proc);
        return db.query(statement, {p.lower, p.upper});
    });
}

// Exams charged to one kind of patient ("I", "O") per exam: quantity and amount. Exams paid by
// receipt are cash income (the cash and prepaid reports), not charges.
QString perExamOfKind(const char* kind)
{
    return sql({"SELECT r.ItemID AS ItemID, ", kItemName, " AS Examination, sum(r.Quantity) AS Quantity, ",
                "count(*) AS Lines, sum(r.Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins, kCharged,
                " AND e.QelExamID IS NOT NULL AND r.PatientType = '", kind, "' AND NOT ", kPaidByReceipt,
                " GROUP BY r.ItemID ORDER BY 2, 1"});
}

QStringList perExamColumns() { return {"ItemID", "Examination", "Quantity", "Lines", "Amount"}; }

void registerCensus()
{
    // (date "yyyy/mm/dd", unused) -> nothing: rebuilds that date's census rows, in one transaction:
    // the in-patients admitted on that day or before and not discharged before it, by station and room,
    // and the out-patients registered that day.
    auto rebuild = [](Database& db, const QStringList& a, const QString& proc) {
        const QDate day = dayArg(arg(a, 0), proc, "census");
        const QString date = qdt::storage(day), next = qdt::storage(day.addDays(1));
        qdb::Transaction tx(db);
        db.exec("DELETE FROM PATIENT_DATA..tbCensus WHERE CensusDate = ?", {date});
        db.exec("INSERT INTO PATIENT_DATA..tbCensus(CensusDate, PatientType, StationID, RoomID, IdNum, HospNum, PatientName, "
                "AdmDate, DoctorID) "
                "SELECT ?1, 'I', coalesce(nullif(rm.StationID, ''), '(NO STATION)'), coalesce(p.RoomID, ''), p.IdNum, p.HospNum, "
                "coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, p.HospNum), p.AdmDate, "
                "coalesce(p.DoctorID1, '') "
                "FROM PATIENT_DATA..tbPatient p LEFT JOIN BUILD_FILE..tbCoRoom rm ON rm.RoomID = p.RoomID "
                "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                "WHERE p.AdmDate < ?2 AND (p.DcrDate IS NULL OR p.DcrDate >= ?1)",
                {date, next});
        db.exec("INSERT INTO PATIENT_DATA..tbCensus(CensusDate, PatientType, StationID, RoomID, IdNum, HospNum, PatientName, "
                "AdmDate, DoctorID) "
                "SELECT ?1, 'O', 'OUT-PATIENT', '', p.IdNum, p.HospNum, "
                "coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, p.HospNum), p.AdmDate, "
                "coalesce(p.DoctorID1, '') "
                "FROM PATIENT_DATA..tbOutPatient p LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                "WHERE p.AdmDate >= ?1 AND p.AdmDate < ?2",
                {date, next});
        tx.commit();
        return RecordSet();
    };
    ProcedureRegistry::add(
        "PATIENT_DATA..sp_adm_censusbystation", {{"CensusDate", "CensusOption"}, {}, {}},
        [rebuild](Database& db, const QStringList& a) { return rebuild(db, a, QStringLiteral("sp_adm_censusbystation")); });
    ProcedureRegistry::add(
        "PATIENT_DATA..sp_adm_censusallpatient", {{"CensusDate", "CensusOption"}, {}, {}},
        [rebuild](Database& db, const QStringList& a) { return rebuild(db, a, QStringLiteral("sp_adm_censusallpatient")); });

    const QStringList columns{"PatientType", "Kind", "StationID", "RoomID", "IdNum", "HospNum", "PatientName", "AdmDate", "Days"};
    auto census = [](bool inPatientsOnly) {
        return [inPatientsOnly](Database& db, const QStringList& a, const QString& proc) {
            const QDate day = dayArg(arg(a, 0), proc, "census");
            return db.query(
                QStringLiteral("SELECT PatientType, CASE PatientType WHEN 'I' THEN 'IN-PATIENT' ELSE 'OUT-PATIENT' END AS Kind, "
                               "StationID, RoomID, IdNum, HospNum, PatientName, substr(AdmDate, 1, 10) AS AdmDate, "
                               "CAST(julianday(?1) - julianday(substr(AdmDate, 1, 10)) AS INTEGER) + 1 AS Days "
                               "FROM PATIENT_DATA..tbCensus WHERE CensusDate = ?1") +
                    (inPatientsOnly ? QStringLiteral(" AND PatientType = 'I'") : QString()) +
                    QStringLiteral(" ORDER BY PatientType, StationID, RoomID, PatientName"),
                {qdt::storage(day)});
        };
    };
    add("CensusByStation", {"CensusDate"}, columns, census(true));
    add("GrandCensus", {"CensusDate"}, columns, census(false));
}

// Blood gas values of a result by what its layout names them: the label's position among the values
// gives the ResultN column that holds it.
const QStringList kGasValues{"pH", "pCO2", "pO2", "HCO3", "BE", "O2Sat"};

int gasValueOf(QString label)
{
    label = label.toLower().remove(u' ').remove(u'.');
    static const QList<QStringList> names{{"ph"}, {"pco2"}, {"po2", "pao2"}, {"hco3"}, {"be", "abe", "be-b"}, {"o2sat", "so2"}};
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].contains(label))
            return int(i);
    return -1;
}

// The blood gas results of the period (by result date) with their values.
RecordSet gasResults(Database& db, const QStringList& a, const QString& proc)
{
    const Period p = period(db, a, 0, proc);
    QHash<QString, QList<int>> columnsOf; // layout -> the ResultN of each gas value (0: none)
    const RecordSet labels = db.query(
        "SELECT Layout, Position, Label FROM CLINICAL_AREA..tbPulmoResultLabel WHERE Kind = 'V' ORDER BY Layout, Position");
    for (int r = 0; r < labels.rowCount(); ++r) {
        QList<int>& cols = columnsOf[labels.text(r, 0)];
        if (cols.isEmpty())
            cols = QList<int>(kGasValues.size(), 0);
        const int v = gasValueOf(labels.text(r, 2));
        if (v >= 0 && cols[v] == 0)
            cols[v] = labels.value(r, 1).toInt();
    }
    QString results;
    for (int i = 1; i <= 19; ++i)
        results += QStringLiteral(", x.Result%1").arg(i);
    const RecordSet rs = db.query(
        QStringLiteral("SELECT x.resultdate, ") + QString::fromLatin1(kPatientName) + QStringLiteral(", x.IdNum, ") +
            QString::fromLatin1(kItemName) + QStringLiteral(", coalesce(x.Interpretation, ''), coalesce(x.Layout, '')") +
            results +
            QStringLiteral(
                " FROM CLINICAL_AREA..tbPulmoResult x JOIN CLINICAL_AREA..tbPulmoMaster r ON r.RequestNum = x.RequestNum") +
            QString::fromLatin1(kLineJoins) +
            QStringLiteral("WHERE x.resultdate >= ?1 AND x.resultdate < ?2 AND e.Formtype = 'A' AND r.RequestStatus <> 'R' "
                           "ORDER BY x.resultdate, x.RequestNum"),
        {p.lower, p.upper});
    std::vector<QVariantList> rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row{rs.value(r, 0), rs.value(r, 1), rs.value(r, 2), rs.value(r, 3)};
        const QList<int> cols = columnsOf.value(rs.text(r, 5), QList<int>(kGasValues.size(), 0));
        for (int c : cols)
            row << (c > 0 ? QVariant(rs.text(r, 5 + c)) : QVariant(QString("")));
        row << rs.value(r, 4);
        rows.push_back(std::move(row));
    }
    QStringList columns{"ResultDate", "Patient", "IdNum", "Examination"};
    columns << kGasValues << "Interpretation";
    return RecordSet(columns, std::move(rows));
}

} // namespace

void registerCatalogueProcedures()
{
    registerCensus();

    // Blood gas results with their values; blood gas results per day of their result.
    add("ABGMonthlyReport", {"DateFrom", "DateTo"},
        {"ResultDate", "Patient", "IdNum", "Examination", "pH", "pCO2", "pO2", "HCO3", "BE", "O2Sat", "Interpretation"},
        gasResults);
    addLines("PulmoResultABGMonthly", {"Day", "Examination", "InPatient", "OutPatient", "Total"},
             sql({"SELECT substr(x.resultdate, 1, 10) AS Day, ", kItemName,
                  " AS Examination, sum(CASE WHEN r.PatientType = 'I' THEN 1 ELSE 0 END) AS InPatient, "
                  "sum(CASE WHEN r.PatientType = 'I' THEN 0 ELSE 1 END) AS OutPatient, count(*) AS Total "
                  "FROM CLINICAL_AREA..tbPulmoResult x JOIN CLINICAL_AREA..tbPulmoMaster r ON r.RequestNum = x.RequestNum",
                  kItemJoins,
                  "WHERE x.resultdate >= ?1 AND x.resultdate < ?2 AND e.Formtype = 'A' AND r.RequestStatus <> 'R' "
                  "GROUP BY 1, r.ItemID ORDER BY 1, 2"}));

    // Exams charged per exam and kind of patient.
    addLines("PulmoMonthly", {"ItemID", "Examination", "Kind", "Quantity", "Lines", "Amount"},
             sql({"SELECT r.ItemID AS ItemID, ", kItemName, " AS Examination, ", kKind,
                  " AS Kind, sum(r.Quantity) AS Quantity, count(*) AS Lines, sum(r.Amount) AS Amount ",
                  "FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins, kCharged,
                  " AND e.QelExamID IS NOT NULL GROUP BY r.ItemID, r.PatientType ORDER BY 2, 1, 3"}));

    // Exam counts per exam: in-patients, the others (out-patients and walk-ins) and both.
    const char* counts = kCounts;
    addLines("StatisticalReport", {"ItemID", "Examination", "InPatient", "OutPatient", "Total"},
             sql({"SELECT r.ItemID AS ItemID, ", kItemName, counts, "FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins, kCharged,
                  " AND e.QelExamID IS NOT NULL GROUP BY r.ItemID ORDER BY 2, 1"}));
    // The same per month.
    addLines("PulmoStatisticalReport", {"Month", "ItemID", "Examination", "InPatient", "OutPatient", "Total"},
             sql({"SELECT substr(r.transdate, 1, 7) AS Month, r.ItemID AS ItemID, ", kItemName, counts,
                  "FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins, kCharged,
                  " AND e.QelExamID IS NOT NULL GROUP BY 1, r.ItemID ORDER BY 1, 3, 2"}));

    // Medicines and supplies issued (stock-card movements out) per item.
    addLines("StatisticalReportMedsSupplies", {"ItemID", "ItemName", "Kind", "Quantity", "Amount"},
             QStringLiteral("SELECT s.ItemID AS ItemID, coalesce(i.ItemName, s.ItemID) AS ItemName, "
                            "CASE i.ItemType WHEN 'PH' THEN 'MEDICINE' ELSE 'SUPPLY' END AS Kind, sum(s.Quantity) AS Quantity, "
                            "sum(s.Amount) AS Amount "
                            "FROM INVENTORY..tbInvStockCard s LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
                            "WHERE s.TransDate >= ?1 AND s.TransDate < ?2 AND s.TransType = 'O' "
                            "GROUP BY s.ItemID ORDER BY 3, 2, 1"));
    // Every stock-card movement of the period.
    addLines("PulmoMonthlyINV",
             {"TransDate", "ItemID", "ItemName", "RefNum", "LocationID", "QuantityIn", "QuantityOut", "Amount", "Balance"},
             QStringLiteral("SELECT s.TransDate AS TransDate, s.ItemID AS ItemID, coalesce(i.ItemName, s.ItemID) AS ItemName, "
                            "s.RefNum AS RefNum, s.LocationID AS LocationID, s.QuantityIn AS QuantityIn, "
                            "CASE WHEN s.TransType = 'O' THEN s.Quantity ELSE 0 END AS QuantityOut, s.Amount AS Amount, "
                            "s.BalanceAfter AS Balance "
                            "FROM INVENTORY..tbInvStockCard s LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
                            "WHERE s.TransDate >= ?1 AND s.TransDate < ?2 ORDER BY s.TransDate, s.StockCardID"));

    // The doctors' lines of the patients' bills.
    addLines("DoctorsContribution", {"Doctor", "TransDate", "IdNum", "ItemID", "Quantity", "Amount"},
             QStringLiteral(
                 "SELECT coalesce(nullif(b.DoctorName, ''), b.DoctorID) AS Doctor, b.TransDate AS TransDate, b.IdNum AS IdNum, "
                 "b.ItemID AS ItemID, b.Quantity AS Quantity, b.Amount AS Amount FROM BILLING..tbBillTransaction b "
                 "WHERE b.TransDate >= ?1 AND b.TransDate < ?2 AND (b.DoctorID <> '' OR b.DoctorName <> '') "
                 "ORDER BY 1, b.TransDate, b.TransID"));

    // Exams per requesting doctor.
    addLines("CommissionReport", {"Doctor", "Examination", "Exams", "Amount"},
             sql({"SELECT coalesce(nullif(r.DoctorName, ''), nullif(r.DoctorID, ''), '(NO DOCTOR)') AS Doctor, ", kItemName,
                  " AS Examination, count(*) AS Exams, sum(r.Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins,
                  kCharged, " AND e.QelExamID IS NOT NULL GROUP BY 1, r.ItemID ORDER BY 1, 2"}));

    // Income per exam; per revenue code of the bills.
    addLines("ReportStatistical", {"ItemID", "Examination", "Quantity", "Amount"},
             sql({"SELECT r.ItemID AS ItemID, ", kItemName,
                  " AS Examination, sum(r.Quantity) AS Quantity, sum(r.Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster r",
                  kItemJoins, kCharged, " AND e.QelExamID IS NOT NULL GROUP BY r.ItemID ORDER BY 2, 1"}));
    addLines(
        "ReportIncome", {"RevenueID", "Revenue", "Postings", "Amount"},
        QStringLiteral("SELECT b.RevenueID AS RevenueID, coalesce(v.Revenue, b.RevenueID) AS Revenue, count(*) AS Postings, "
                       "sum(b.Amount) AS Amount "
                       "FROM BILLING..tbBillTransaction b LEFT JOIN BUILD_FILE..tbCoRevenueCode v ON v.RevenueID = b.RevenueID "
                       "WHERE b.TransDate >= ?1 AND b.TransDate < ?2 GROUP BY b.RevenueID ORDER BY 1"));
    // Every posting of the bills; per revenue code and kind of patient.
    addLines("IncomeReport_Detailed", {"TransDate", "Kind", "IdNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount"},
             QStringLiteral(
                 "SELECT b.TransDate AS TransDate, CASE b.PatientType WHEN 'I' THEN 'IN-PATIENT' ELSE 'OUT-PATIENT' END AS Kind, "
                 "b.IdNum AS IdNum, b.RefNum AS RefNum, b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Quantity AS Quantity, "
                 "b.Amount AS Amount FROM BILLING..tbBillTransaction b "
                 "WHERE b.TransDate >= ?1 AND b.TransDate < ?2 ORDER BY b.TransDate, b.TransID"));
    addLines(
        "IncomeReport_Summary", {"RevenueID", "Revenue", "Kind", "Postings", "Amount"},
        QStringLiteral("SELECT b.RevenueID AS RevenueID, coalesce(v.Revenue, b.RevenueID) AS Revenue, "
                       "CASE b.PatientType WHEN 'I' THEN 'IN-PATIENT' ELSE 'OUT-PATIENT' END AS Kind, count(*) AS Postings, "
                       "sum(b.Amount) AS Amount "
                       "FROM BILLING..tbBillTransaction b LEFT JOIN BUILD_FILE..tbCoRevenueCode v ON v.RevenueID = b.RevenueID "
                       "WHERE b.TransDate >= ?1 AND b.TransDate < ?2 GROUP BY b.RevenueID, 3 ORDER BY 1, 3"));

    // Cash assessments (revoked ones left out): those not paid yet (no official receipt); the walk-ins' paid assessments per exam;
    // the lines posted to the (in- and out-) patients under the receipt of their paid assessment, per exam. With the
    // in-patient and out-patient summaries (charges only) each exam counts in one of the four.
    const char* assessmentItem = "coalesce(e.QelExam, o.OtherRevenue, i.ItemName, a.ItemID)";
    const char* assessmentJoins = " LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = a.ItemID"
                                  " LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = a.ItemID"
                                  " LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = a.ItemID ";
    addLines("PromissoryNote", {"TransDate", "RefNum", "Patient", "HospNum", "Item", "Quantity", "Amount"},
             sql({"SELECT a.TransDate AS TransDate, a.RefNum AS RefNum, a.PatientName AS Patient, a.HospNum AS HospNum, ",
                  assessmentItem, " AS Item, a.Quantity AS Quantity, a.Amount AS Amount FROM BILLING..tbCashAssessment a",
                  assessmentJoins,
                  "WHERE a.TransDate >= ?1 AND a.TransDate < ?2 AND coalesce(a.Ornumber, '') = '' AND a.Status <> 'REVOKED' "
                  "ORDER BY a.TransDate, a.RefNum, a.LineID"}));
    addLines("PulmoMonthlyReport_Cash", perExamColumns(),
             sql({"SELECT a.ItemID AS ItemID, ", assessmentItem, " AS Examination, sum(a.Quantity) AS Quantity, ",
                  "count(*) AS Lines, sum(a.Amount) AS Amount FROM BILLING..tbCashAssessment a", assessmentJoins,
                  "WHERE a.TransDate >= ?1 AND a.TransDate < ?2 AND coalesce(a.Ornumber, '') <> '' AND a.IdNum = 'CASH' "
                  "AND a.Status <> 'REVOKED' "
                  "GROUP BY a.ItemID ORDER BY 2, 1"}));
    addLines("PulmoMonthlyReport_Prepaid", perExamColumns(),
             sql({"SELECT r.ItemID AS ItemID, ", kItemName, " AS Examination, sum(r.Quantity) AS Quantity, ",
                  "count(*) AS Lines, sum(r.Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins, kCharged,
                  " AND r.PatientType IN ('I', 'O') AND ", kPaidByReceipt, " GROUP BY r.ItemID ORDER BY 2, 1"}));

    // In-patient and out-patient income per exam.
    const QStringList perExam = perExamColumns();
    addLines("IncomeReport_Newer", perExam, perExamOfKind("I"));
    addLines("IncomeReport_OPDNewer", perExam, perExamOfKind("O"));
    addLines("PulmoMonthlyReport_InPatient", perExam, perExamOfKind("I"));
    addLines("PulmoMonthlyReport_OutPatient", perExam, perExamOfKind("O"));

    // The wards' pharmacy requests written by the department, with their status.
    addLines("rptStatusReport", {"RequestDate", "RequestNum", "IdNum", "ItemName", "Quantity", "Status"},
             QStringLiteral("SELECT l.RequestDate AS RequestDate, l.RequestNum AS RequestNum, l.IdNum AS IdNum, "
                            "coalesce(nullif(l.ItemName, ''), l.ItemID) AS ItemName, l.Quantity AS Quantity, "
                            "CASE coalesce(l.RecordStatus, '') WHEN '' THEN 'PENDING' WHEN 'X' THEN 'ISSUED' "
                            "WHEN 'R' THEN 'CANCELLED' ELSE l.RecordStatus END AS Status "
                            "FROM STATION..tbNurseLogBook l "
                            "WHERE l.RevenueID = 'PH' AND l.RequestingDept = 'PA' AND l.RequestDate >= ?1 AND l.RequestDate < ?2 "
                            "ORDER BY l.RequestDate, l.LogID"));

    // Per day: blood gas exams; the other exams; supplies issued.
    addLines("CensusReport_Exams", {"Day", "Examination", "InPatient", "OutPatient", "Total"},
             sql({"SELECT substr(r.transdate, 1, 10) AS Day, ", kItemName, counts, "FROM CLINICAL_AREA..tbPulmoMaster r",
                  kItemJoins, kCharged, " AND e.QelExamID IS NOT NULL AND e.Formtype = 'A' GROUP BY 1, r.ItemID ORDER BY 1, 2"}));
    addLines(
        "CensusReport_Procedures", {"Day", "Examination", "InPatient", "OutPatient", "Total"},
        sql({"SELECT substr(r.transdate, 1, 10) AS Day, ", kItemName, counts, "FROM CLINICAL_AREA..tbPulmoMaster r", kItemJoins,
             kCharged, " AND e.QelExamID IS NOT NULL AND e.Formtype <> 'A' GROUP BY 1, r.ItemID ORDER BY 1, 2"}));
    addLines(
        "CensusReport_Supplies", {"Day", "ItemName", "Quantity", "Amount"},
        QStringLiteral("SELECT substr(s.TransDate, 1, 10) AS Day, coalesce(i.ItemName, s.ItemID) AS ItemName, "
                       "sum(s.Quantity) AS Quantity, sum(s.Amount) AS Amount "
                       "FROM INVENTORY..tbInvStockCard s LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
                       "WHERE s.TransDate >= ?1 AND s.TransDate < ?2 AND s.TransType = 'O' GROUP BY 1, s.ItemID ORDER BY 1, 2"));

    // Equipment and oxygen charged, per item.
    addLines("RentalReport", {"ItemID", "ItemName", "Kind", "Quantity", "Amount"},
             sql({"SELECT r.ItemID AS ItemID, ", kItemName,
                  " AS ItemName, CASE r.RevenueID WHEN 'OX' THEN 'OXYGEN' ELSE 'EQUIPMENT' END AS Kind, "
                  "sum(r.Quantity) AS Quantity, sum(r.Amount) AS Amount "
                  "FROM CLINICAL_AREA..tbPulmoMaster r",
                  kItemJoins, kCharged, " AND r.RevenueID IN ('EQ', 'OX') GROUP BY r.ItemID ORDER BY 3, 2"}));

    // The daily income per patient: "A" charges (in- and out-patients; what was paid by receipt is
    // cash), "B" paid cash assessments, "C" both; the period, or the server's today when none is given.
    add("PulmoDailyIncomeReport", {"PatientGroup", "DateFrom", "DateTo"},
        {"PatientGroup", "Patient", "HospNum", "Kind", "Reference", "Lines", "Amount"},
        [](Database& db, const QStringList& a, const QString& proc) {
            const QString group = arg(a, 0).trimmed().toUpper();
            if (group != QLatin1String("A") && group != QLatin1String("B") && group != QLatin1String("C"))
                throw qdb::DbError(proc, QStringLiteral("unknown patient group '%1' (A, B or C)").arg(group));
            const Period p = period(db, a, 1, proc);
            const QString charges =
                // The slips of the period summed first, then named (a name per slip, not per line).
                sql({"SELECT 'CHARGE' AS PatientGroup, ", kPatientName, " AS Patient, r.HospNum AS HospNum, ", kKind,
                     " AS Kind, r.RefNum AS Reference, r.Lines AS Lines, r.Amount AS Amount FROM ("
                     "SELECT r.HospNum AS HospNum, max(r.PatientType) AS PatientType, r.RefNum AS RefNum, count(*) AS Lines, "
                     "sum(r.Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster r",
                     kCharged, " AND r.PatientType IN ('I', 'O') AND NOT ", kPaidByReceipt,
                     " GROUP BY r.HospNum, r.RefNum) r"
                     " LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum"
                     " LEFT JOIN PATIENT_DATA..tbCashPatient c ON c.HospNum = r.HospNum"});
            const QString cash =
                QStringLiteral("SELECT 'CASH' AS PatientGroup, a.PatientName AS Patient, a.HospNum AS HospNum, 'CASH' AS Kind, "
                               "a.Ornumber AS Reference, count(*) AS Lines, sum(a.Amount) AS Amount "
                               "FROM BILLING..tbCashAssessment a WHERE a.TransDate >= ?1 AND a.TransDate < ?2 "
                               "AND coalesce(a.Ornumber, '') <> '' AND a.Status <> 'REVOKED' GROUP BY a.HospNum, a.Ornumber");
            QString statement = group == QLatin1String("A")   ? charges
                                : group == QLatin1String("B") ? cash
                                                              : charges + QStringLiteral(" UNION ALL ") + cash;
            return db.query(statement + QStringLiteral(" ORDER BY 1, 2, 5"), {p.lower, p.upper});
        });

    // The audit report: the lines of the period and class ("0" in-patients' charges, "1" out-patients'
    // charges, "2" paid cash assessments, "3" all three), or of one item of them. A request line paid by
    // receipt is in class 2 through its assessment's line, in no other.
    auto audit = [](bool perItem) {
        return [perItem](Database& db, const QStringList& a, const QString& proc) {
            const Period p = period(db, a, 0, proc);
            const QString cls = arg(a, 2).trimmed();
            if (cls != QLatin1String("0") && cls != QLatin1String("1") && cls != QLatin1String("2") && cls != QLatin1String("3"))
                throw qdb::DbError(proc, QStringLiteral("unknown patient class '%1' (0 to 3)").arg(cls));
            const QString item = arg(a, 3).trimmed();
            const QString itemFilter = perItem ? QStringLiteral(" AND r.ItemID = ?3") : QString();
            // Columns 9 and 10 keep lines of the same date and reference in the order they were
            // written: the charged lines before the cash ones, each in the order saved.
            const QString lines = sql({"SELECT r.transdate AS TransDate, ", kKind, " AS Kind, r.IDNum AS IdNum, ", kPatientName,
                                       " AS Patient, r.RefNum AS Reference, ", kItemName,
                                       " AS Item, r.Quantity AS Quantity, r.Amount AS Amount, 0 AS Part, r.rowid AS Line "
                                       "FROM CLINICAL_AREA..tbPulmoMaster r",
                                       kLineJoins, kCharged, " AND NOT ", kPaidByReceipt}) +
                                  itemFilter +
                                  (cls == QLatin1String("0")   ? QStringLiteral(" AND r.PatientType = 'I'")
                                   : cls == QLatin1String("1") ? QStringLiteral(" AND r.PatientType = 'O'")
                                                               : QStringLiteral(" AND r.PatientType IN ('I', 'O')"));
            const QString cash =
                QStringLiteral("SELECT a.TransDate AS TransDate, 'CASH' AS Kind, a.IdNum AS IdNum, a.PatientName AS Patient, "
                               "a.Ornumber AS Reference, coalesce(e.QelExam, o.OtherRevenue, i.ItemName, a.ItemID) AS Item, "
                               "a.Quantity AS Quantity, a.Amount AS Amount, 1 AS Part, a.rowid AS Line "
                               "FROM BILLING..tbCashAssessment a "
                               "LEFT JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = a.ItemID "
                               "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.OtherRevenueID = a.ItemID "
                               "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = a.ItemID "
                               "WHERE a.TransDate >= ?1 AND a.TransDate < ?2 AND coalesce(a.Ornumber, '') <> '' "
                               "AND a.Status <> 'REVOKED'") +
                (perItem ? QStringLiteral(" AND a.ItemID = ?3") : QString());
            QString statement = cls == QLatin1String("2")   ? cash
                                : cls == QLatin1String("3") ? lines + QStringLiteral(" UNION ALL ") + cash
                                                            : lines;
            qdb::Params params{p.lower, p.upper};
            if (perItem)
                params << item;
            RecordSet rs = db.query(statement + QStringLiteral(" ORDER BY 1, 5, 9, 10"), params);
            rs.keepColumns(8);
            return rs;
        };
    };
    const QStringList auditColumns{"TransDate", "Kind", "IdNum", "Patient", "Reference", "Item", "Quantity", "Amount"};
    add("PulmoMonthlyReport", {"DateFrom", "DateTo", "PatientClass"}, auditColumns, audit(false));
    add("PulmoMonthlyReport_PerExam", {"DateFrom", "DateTo", "PatientClass", "ReportItem"}, auditColumns, audit(true));
}

} // namespace hdb
