#include "hospitaldb/results/Results.h"
#include "platform/db/DateText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <iterator>

// Demo rows of the results: the stock interpretations, a result for every resulted request ("W" means
// resulted), some of them saved by the other clients' windows, and one cancelled result.
namespace hdb {

namespace {

// A result for every request in "W" with a result form that has none (`where` narrows the requests, over
// tbPulmoMaster r): its header, and values by its exam's layout (blood gas values for "A", peak
// flow for "B"), dated an hour after the request.
void writeResults(qdb::Database& db, const QString& where)
{
    db.exec(
        QStringLiteral(
            "INSERT INTO CLINICAL_AREA..tbPulmoResult(RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, "
            "DoctorID, UserID, SavedAt, Interpretation, Result1, Result2, Result3, Result4, Result5, Result6, Result7, "
            "Result8, Result9, Result10, Result11, Result12, Result13, Result14, Result15, Result16, Result17, Result18, "
            "pulmonologist, RT, CaseNum, Interpret, Height, trial1, trial2, trial3, Layout) "
            "SELECT r.RequestNum, r.HospNum, r.IDNum, r.ItemID, r.PatientType, r.transdate, "
            "       datetime(r.transdate, '+1 hour'), r.DoctorID, r.UserID, datetime(r.transdate, '+1 hour'), "
            "       CASE r.Formtype WHEN 'A' THEN 'Normal acid-base balance. Adequate oxygenation.' ELSE '' END, "
            "       CASE r.Formtype WHEN 'A' THEN '21%' END, CASE r.Formtype WHEN 'A' THEN '18' END, "
            "       CASE r.Formtype WHEN 'A' THEN '37.0' END, CASE r.Formtype WHEN 'A' THEN 'L RADIAL' END, "
            "       CASE r.Formtype WHEN 'A' THEN '14.2' END, CASE r.Formtype WHEN 'A' THEN '1' END, "
            "       CASE r.Formtype WHEN 'A' THEN 'ROOM AIR' END, NULL, NULL, NULL, "
            "       CASE r.Formtype WHEN 'A' THEN '7.41' END, CASE r.Formtype WHEN 'A' THEN '39' END, "
            "       CASE r.Formtype WHEN 'A' THEN '92' END, CASE r.Formtype WHEN 'A' THEN '24.6' END, "
            "       CASE r.Formtype WHEN 'A' THEN '0.4' END, CASE r.Formtype WHEN 'A' THEN '97' END, NULL, NULL, "
            "       coalesce(r.DoctorID, ''), r.UserID, '', "
            "       CASE r.Formtype WHEN 'A' THEN '0|1|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|' END, "
            "       CASE r.Formtype WHEN 'B' THEN '165 cm' END, CASE r.Formtype WHEN 'B' THEN '320' END, "
            "       CASE r.Formtype WHEN 'B' THEN '340' END, CASE r.Formtype WHEN 'B' THEN '335' END, "
            "       CASE r.Formtype WHEN 'A' THEN 'frmResultVer3' WHEN 'B' THEN 'frmResultPeak' ELSE '' END "
            "FROM CLINICAL_AREA..tbPulmoMaster r "
            "WHERE r.RequestStatus = 'W' AND trim(coalesce(r.Formtype, '')) <> '' AND %1 "
            "AND NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoResult x WHERE x.RequestNum = r.RequestNum)")
            .arg(where.isEmpty() ? QStringLiteral("1") : where));
}

// A time as the result windows' date-time pickers send it (the workstation's regional form).
QString pickerText(const QDateTime& t)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

// The demo results saved by the other clients' windows: one demo patient per window has every
// resulted blood gas exam (Formtype "A") saved by it, through the procedures and with the arguments
// its save sends. The patients are taken in this order, by hospital number, among those with a
// resulted blood gas exam and no resulted peak flow exam (which TRAVO would open in its own window).
const char* const kDemoLayouts[] = {
    "frmResultVer1", // GAV
    "frmResult_VOKA", // VOKA
    "frmResult_BEZ", // BEZ
    "frmResult_JAT", // JAT
    "frmResultVer2", // NEXOW
    "frmResult", // TRAVO
    "frmABGResult", // GOLNEX, GOLVEX
};

const char* const kDemoInterpretations[] = {
    "Normal acid-base balance. Adequate oxygenation.",
    "Respiratory acidosis, uncompensated, with mild hypoxemia.",
    "Respiratory alkalosis, partially compensated. Adequate oxygenation.",
};

// The values statement of `window` for one request (`n` varies the values from one request to the
// next); the header's result text is put into `headerText`.
QVariantList valuesOf(const QString& window, const QString& request, int n, const QDateTime& resulted, const QString& user,
                      QString* headerText)
{
    const QString interpretation = QString::fromLatin1(kDemoInterpretations[n % 3]);
    const QString pH = QStringLiteral("7.%1").arg(38 + n % 5);
    const QString pulmonologist = QStringLiteral("1009");
    *headerText = interpretation;
    auto list = [](std::initializer_list<const char*> l) {
        QVariantList out;
        for (const char* v : l)
            out << QString::fromLatin1(v);
        return out;
    };
    QVariantList v{QStringLiteral("0"), request};
    if (window == QLatin1String("frmResultVer1"))
        v << "18" << "21%" << pH
          << list({"39", "92", "0.4", "24.6", "25.8", "97%", "138", "4.1", "1.18", "41", "13.9", "ROOM AIR"});
    else if (window == QLatin1String("frmResult_VOKA"))
        v << pH << list({"44", "78", "25.9", "1.2", "95", "18.6", "27.2", "24", "0.76", "37.2", "13.1", "28%", "20", "R RADIAL"});
    else if (window == QLatin1String("frmResult_BEZ"))
        v << list({"40%", "22", "37.8"}) << pH << list({"48", "71", "25.1", "-1.0", "93", "168", "0.30", "", "", "", ""});
    else if (window == QLatin1String("frmResult_JAT"))
        v << list({"450", "16", "30%"}) << pH
          << list({"36", "98", "24.3", "25.4", "0.8", "98%", "", "", "", "", "NASAL CANNULA 2 LPM"});
    else if (window == QLatin1String("frmResultVer2"))
        v = QVariantList{QStringLiteral("0"), request, interpretation}
            << list({"", "3 LPM", "20", "L RADIAL", ""}) << pH << list({"41", "88", "25.0", "0.6", "96%", "0|1|0|0|0|", "PNEUMONIA"});
    else if (window == QLatin1String("frmResult"))
        v = QVariantList{QStringLiteral("0"), request, interpretation}
            << list({"500", "14", "40%", ""}) << pH << list({"45", "85", "25.4", "-0.2", "95%", "AC MODE"});
    if (window == QLatin1String("frmABGResult")) {
        // The 28 arguments: "1" first whatever the save mode, the named boxes, nine empty ones, the
        // interpretation and FIO2; the header's result text stays empty.
        *headerText = QString();
        v = QVariantList{QStringLiteral("1"), request, QStringLiteral("S-%1").arg(request), QStringLiteral("A%1").arg(request),
                         pickerText(resulted.addSecs(-5 * 60)), pickerText(resulted.addSecs(-20 * 60)),
                         QStringLiteral("ARTERIAL"), QStringLiteral("37.0"), pH}
            << list({"38", "95", "98", "", "", "0.6", "0.4", "24.8", "24.9", "26.1", "", "", "", "", "", "", ""})
            << interpretation << QStringLiteral("21%");
        return v;
    }
    v << pulmonologist << user;
    if (window == QLatin1String("frmResult_JAT"))
        v << pickerText(resulted.addSecs(-30 * 60)); // the time of collection
    return v;
}

void writeLayoutResults(qdb::Database& db)
{
    const qdb::RecordSet patients =
        db.query("SELECT HospNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'W' GROUP BY HospNum "
                 "HAVING max(CASE Formtype WHEN 'A' THEN 1 ELSE 0 END) = 1 AND max(CASE Formtype WHEN 'B' THEN 1 ELSE 0 END) = 0 "
                 "ORDER BY HospNum LIMIT ?",
                 {int(std::size(kDemoLayouts))});
    int n = 0;
    for (int p = 0; p < patients.rowCount(); ++p) {
        const QString window = QString::fromLatin1(kDemoLayouts[p]);
        const qdb::RecordSet requests =
            db.query("SELECT RequestNum, HospNum, IDNum, ItemID, transdate, PatientType, UserID, coalesce(DoctorID, '') "
                     "FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = ? AND RequestStatus = 'W' AND Formtype = 'A' "
                     "ORDER BY RequestNum",
                     {patients.text(p, 0)});
        for (int r = 0; r < requests.rowCount(); ++r, ++n) {
            const QString request = requests.text(r, 0);
            const QDateTime charged = qdt::parse(requests.text(r, 4));
            const QDateTime resulted = charged.addSecs(3600);
            const QString user = requests.text(r, 6);
            QString headerText;
            const QVariantList values = valuesOf(window, request, n, resulted, user, &headerText);
            db.exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
            db.call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                    {QStringLiteral("0"), requests.text(r, 1), requests.text(r, 2), request, requests.text(r, 3),
                     qdt::saveStamp(charged), qdt::saveStamp(resulted), requests.text(r, 5), user, requests.text(r, 7),
                     headerText});
            db.call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
            db.exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Layout = ?, SavedAt = ? WHERE RequestNum = ?",
                    {window, qdt::storage(resulted), request});
        }
    }
}

// One result taken back as the result cancellation does it: the audit row keeping the deleted result
// row (as JSON) with the reason, the result deleted, the request back in "X": the last resulted blood
// gas exam of the default layout.
void writeCancelledResult(qdb::Database& db)
{
    const qdb::RecordSet rs = db.query(
        "SELECT r.RequestNum, r.HospNum, r.IDNum, r.RevenueID, r.ItemID, coalesce(e.QelExam, ''), res.resultdate "
        "FROM CLINICAL_AREA..tbPulmoMaster r JOIN CLINICAL_AREA..tbPulmoResult res ON res.RequestNum = r.RequestNum "
        "JOIN BUILD_FILE..tbCoQelExam e ON e.QelExamID = r.ItemID "
        "WHERE r.RequestStatus = 'W' AND r.Formtype = 'A' AND res.Layout = 'frmResultVer3' ORDER BY r.RequestNum DESC LIMIT 1");
    if (rs.isEmpty())
        return;
    const QString request = rs.text(0, 0);
    const qdb::RecordSet result = db.query("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    QJsonObject o;
    for (int c = 0; c < result.columnCount(); ++c)
        o.insert(result.columnName(c), QJsonValue::fromVariant(result.value(0, c)));
    const QString name = db.call(QStringLiteral("PATIENT_DATA..fn_GetPatientName"), {rs.text(0, 1)}).text(0, 0);
    const QDateTime cancelled = qdt::parse(rs.text(0, 6)).addSecs(2 * 3600);
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoCancelledResults(Hospnum, Idnum, PatientName, RequestNum, RevenueID, ItemCode, "
            "Itemname, CancelledBy, CancelledDate, ReasonOfCancellation, CancelledResult) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, '1001', ?, 'WRONG PATIENT SAMPLE; TO BE REPEATED', ?)",
            {rs.text(0, 1), rs.text(0, 2), name, request, rs.text(0, 3), rs.text(0, 4), rs.text(0, 5),
             qdt::storage(qMin(cancelled, db.now())), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))});
    db.exec("DELETE FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {request});
    db.exec("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'X' WHERE RequestNum = ? AND RequestStatus = 'W'", {request});
}

} // namespace

void fillResultsDemo(qdb::Database& db)
{
    db.execScript(R"(
INSERT INTO CLINICAL_AREA..tbPulmoInterpretation(InterpretationCode, Interpretation) VALUES
    ('001', 'Normal acid-base balance. Adequate oxygenation.'),
    ('002', 'Respiratory acidosis, uncompensated, with mild hypoxemia.'),
    ('003', 'Respiratory alkalosis, partially compensated. Adequate oxygenation.'),
    ('004', 'Metabolic acidosis, fully compensated. Inadequate oxygenation.'),
    ('005', 'Metabolic alkalosis, uncompensated. More than adequate oxygenation.'),
    ('006', 'Mixed respiratory and metabolic acidosis with moderate hypoxemia.');
)");
    writeResults(db, QString());
    writeLayoutResults(db);
    writeCancelledResult(db);
}

void fillLargeResults(qdb::Database& db) { writeResults(db, QString()); }

} // namespace hdb
