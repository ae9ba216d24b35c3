/*
 * Seeds the station tables with demo work for the department. saveDemoSlipRow writes one request
 * slip row through the station log book procedure and the user change log, and returns the new
 * row's LogID. fillStationDemo inserts pending ward requests, one older request and up to two
 * discharge notices, using up to five admitted in-patients and the latest out-patient. Its request
 * numbers come from the station counter, which it first raises to at least 1000 and then advances
 * once per inserted request.
 */
#include "hospitaldb/requests/Requests.h"
#include "hospitaldb/ward/Ward.h"
#include "platform/db/DateText.h"

#include <QDateTime>

namespace hdb {

// slip::logBookArguments and the slip save's change log entry (one row a slip).
qlonglong saveDemoSlipRow(qdb::Database& db, const QString& hospNum, const QString& idNum, const QString& patientType,
                          const QString& department, const QString& itemId, const QString& description, qint64 quantity,
                          const QString& amount, const QString& frequency, const QString& doctorId, const QString& remarks,
                          const QString& user, const QDateTime& at)
{
    const DemoClock clock(db, at);
    const bool ph = department == QLatin1String("PH");
    // The 22 arguments follow the order of Nurse_AppendNurseLogBook: index 9 is the department
    // addressed, index 15 the requesting department "PA" and index 16 the CSR flag. For PH,
    // indexes 7 and 11 get a single space and the flag is "Y"; otherwise index 7 is "CS" and the
    // flag "N".
    QVariantList a{hospNum.trimmed(),
                   idNum.trimmed(),
                   patientType,
                   itemId,
                   amount,
                   QString::number(quantity),
                   frequency,
                   ph ? QStringLiteral(" ") : QStringLiteral("CS"),
                   qdt::saveStamp(at),
                   department,
                   doctorId,
                   ph ? QStringLiteral(" ") : QString(""),
                   user,
                   remarks,
                   description,
                   QStringLiteral("PA"),
                   ph ? QStringLiteral("Y") : QStringLiteral("N"),
                   QStringLiteral("0"),
                   QStringLiteral("0"),
                   QStringLiteral("0"),
                   QStringLiteral("0"),
                   QStringLiteral("0")};
    // Pharmacy slips use the procedure's 25-argument form, whose last argument is the location,
    // sent here as an empty text.
    if (ph)
        a << QString("") << QString("") << QString("");
    db.call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), a);
    // The new row is taken to be the one with the highest LogID in the log book.
    const qlonglong logId = db.scalar("SELECT max(LogID) FROM STATION..tbNurseLogBook").toLongLong();
    // Every saved slip also writes a change log entry for the user, naming the admission number.
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, QStringLiteral("PA"), QStringLiteral("SAVE PHARMACY REQUEST ") + idNum.trimmed()});
    return logId;
}

// The demo: requests waiting from the wards (numbered from the stations' counter) and discharge
// notices, for patients of the demo hospital (admitted in-patients and today's out-patients), so that
// a new user sees the notices.
void fillStationDemo(qdb::Database& db)
{
    const QDateTime now = db.now();
    // Turns minutes before the database's current time into the stored text form; at(90) is 90
    // minutes ago.
    auto at = [&](int minutesAgo) { return qdt::storage(now.addSecs(-60 * minutesAgo)); };

    // Exams of the department to ask for (with a price), when the exam master is there.
    struct Exam {
        QString id, name;
        double price;
    };
    QList<Exam> exams;
    if (db.tableExists("BUILD_FILE..tbCoQelExam")) {
        // Takes at most six of the department's exams, by exam code, with a missing rate read as
        // 0.
        const qdb::RecordSet rs = db.query("SELECT QelExamID, QelExam, coalesce(RateA, 0) FROM BUILD_FILE..tbCoQelExam "
                                           "WHERE RevenueID = ? ORDER BY QelExamID LIMIT 6",
                                           {"PA"});
        for (int r = 0; r < rs.rowCount(); ++r)
            exams.append({rs.text(r, 0), rs.text(r, 1), rs.value(r, 2).toDouble()});
    }
    // With no exam master, or none for "PA", three fixed exams are used so the loops below always
    // have something to pick.
    if (exams.isEmpty())
        exams = {
            {"ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1850}, {"NEB", "NEBULIZATION", 350}, {"PEF", "PEAK EXPIRATORY FLOW", 600}};

    struct Patient {
        QString id, hosp, type, doctor, station;
    };
    QList<Patient> pats;
    if (db.tableExists("PATIENT_DATA..tbPatient")) {
        // Admitted in-patients are those with neither a discharge nor a billing date; the room's
        // station is joined in, and an empty text stands for none.
        const qdb::RecordSet in =
            db.query("SELECT p.IdNum, p.HospNum, coalesce(p.DoctorID1, ''), coalesce(r.StationID, '') "
                     "FROM PATIENT_DATA..tbPatient p LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                     "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY p.IdNum LIMIT 5");
        for (int r = 0; r < in.rowCount(); ++r)
            pats.append({in.text(r, 0), in.text(r, 1), "I", in.text(r, 2), in.text(r, 3)});
    }
    if (db.tableExists("PATIENT_DATA..tbOutPatient")) {
        // Adds only the most recently admitted unbilled out-patient, with no doctor and the
        // station "OPD".
        const qdb::RecordSet out = db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL "
                                            "ORDER BY AdmDate DESC, IdNum LIMIT 1");
        for (int r = 0; r < out.rowCount(); ++r)
            pats.append({out.text(r, 0), out.text(r, 1), "O", "", "OPD"});
    }
    // Without patients nothing is inserted, and the station counter is not touched.
    if (pats.isEmpty())
        return; // no patients to ask for

    const QStringList nurses{"R. ALCANTARA, RN", "M. VILLANUEVA, RN", "J. SORIANO, RN", "L. DELA ROSA, RN"};
    const QStringList remarks{"PATIENT DYSPNEIC, PLEASE ATTEND", "FOR MORNING ROUNDS", "POST-OP, ON O2 AT 2 LPM",
                              "AS PER DR. ORDER", ""};
    // The stations number their requests from their counter; they had sent a thousand before.
    db.exec("UPDATE STATION..tbStationRequestNum SET LastNum = max(LastNum, 1000) WHERE Id = 1");
    // Each call advances the counter and returns the new value. A missing counter row makes the
    // UPDATE return nothing, which raises a DbError instead of inserting a request with no number.
    auto nextNumber = [&db]() {
        const qdb::RecordSet rs =
            db.query("UPDATE STATION..tbStationRequestNum SET LastNum = LastNum + 1 WHERE Id = 1 RETURNING LastNum");
        if (rs.isEmpty())
            throw qdb::DbError(QStringLiteral("STATION..tbStationRequestNum"),
                               QStringLiteral("the station request counter is missing"));
        return rs.text(0, 0);
    };
    // Reference numbers run NR501, NR502 and so on; the yesterday request below takes the next one
    // after the pending requests.
    int ref = 500;
    // Pending requests: one or two lines each, the first of them STAT.
    for (int p = 0; p < pats.size() && p < 4; ++p) {
        const Patient& pt = pats[p];
        const QString refNum = QStringLiteral("NR%1").arg(++ref);
        // Even-indexed patients get two lines and odd ones get one. Patient 0 asks for exams 0 and
        // 1, and patient 1 asks for exam 1.
        const int lines = (p % 2 == 0) ? 2 : 1;
        for (int l = 0; l < lines; ++l) {
            const Exam& ex = exams[(p + l) % exams.size()];
            // Both lines of patient 0 are STAT. Request dates step from 90 minutes ago for patient
            // 0 down to 30 minutes ago for patient 3, who alone gets request code "00" and the
            // cash flag "Y".
            db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, "
                    "RevenueID, ItemID, ItemName, Type, Quantity, Amount, DoctorID, RequestDate, RequestingNurse, "
                    "Remarks, RefNurseReq, ControlNum, RequestCode, StationID, IsCash, RecordStatus) "
                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                    {nextNumber(),
                     pt.id,
                     pt.hosp,
                     pt.type,
                     "PA",
                     ex.id,
                     ex.name,
                     p == 0 ? "STAT" : "ROUTINE",
                     1.0,
                     ex.price,
                     pt.doctor,
                     at(90 - 20 * p),
                     nurses[p % nurses.size()],
                     remarks[p % remarks.size()],
                     refNum,
                     QStringLiteral("CF-%1").arg(7300 + p),
                     p == 3 ? "00" : "01",
                     pt.station,
                     p == 3 ? "Y" : "N",
                     ""});
        }
    }
    // One request of yesterday, which request entry takes over (the request demo charges it), so the
    // lists show a processed line as well.
    const Patient& done = pats.first();
    // With three or more exams this picks exam 2; with fewer it wraps around, so with one exam it
    // is exam 0.
    const Exam& doneExam = exams[2 % exams.size()]; // not one the patient waits for
    // Dated 26 hours back (60 × 26 minutes), with the first nurse, no type, code or cash flag, and
    // an empty record status.
    db.exec("INSERT INTO STATION..tbNurseCommunicationFile(RequestNum, IdNum, HospNum, PatientType, RevenueID, "
            "ItemID, ItemName, Quantity, Amount, DoctorID, RequestDate, RequestingNurse, RefNurseReq, StationID, RecordStatus) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {nextNumber(), done.id, done.hosp, done.type, "PA", doneExam.id, doneExam.name, 1.0, doneExam.price, done.doctor,
             at(60 * 26), nurses.first(), QStringLiteral("NR%1").arg(++ref), done.station, ""});

    // Discharge notices: one waiting for this department, one already cleared.
    QList<Patient> inPats;
    for (const Patient& pt : pats)
        if (pt.type == "I")
            inPats.append(pt);
    for (int i = 0; i < inPats.size() && i < 2; ++i) {
        // Takes in-patients from the end of the list, so the last one gets the waiting notice and
        // the one before it the cleared notice.
        const Patient& pt = inPats[inPats.size() - 1 - i];
        const bool cleared = i == 1;
        // Notice dates are 45 and 345 minutes ago (45 + 300 × i). Only the cleared notice fills
        // the PA clear date, the clearing user and its remarks; the waiting one leaves all three
        // null.
        db.exec("INSERT INTO STATION..tbNurseDischargeNotice(IdNum, HospNum, NoticeDate, OrderedDate, "
                "DischargeNurse, Remarks, PAClearDate, PAClearBy, PAClearRemarks) VALUES(?,?,?,?,?,?,?,?,?)",
                {pt.id, pt.hosp, at(45 + 300 * i), at(60 + 300 * i), nurses[(i + 1) % nurses.size()],
                 cleared ? "MAY GO HOME, FOLLOW-UP IN 1 WEEK" : "MAY GO HOME TODAY", cleared ? QVariant(at(200)) : QVariant(),
                 cleared ? QVariant("DEMO") : QVariant(), cleared ? QVariant("NO PENDING EXAMS") : QVariant()});
    }
}

} // namespace hdb
