#include "Modules.h"

#include "platform/db/DateText.h"

#include <QChar>
#include <QDate>

// The patient look-up procedures: the lists in front of request entry, the look-up classes' three
// procedures and their choosers, and the cash lists.
//
// Texts are compared without regard to case (the name and number columns are NOCASE). A name or
// number search is a prefix search: "SA" finds SANTOS and SALAZAR. Blanks around a name or number are
// not part of it ("DOE, JOHN" finds JOHN DOE). A name may be given as "last, first".
//
// Dates come back as the workstation shows them: "MM/dd/yyyy hh:mm AM" for moments, "MM/dd/yyyy" for
// birth and billing dates; ages are completed years on the server's today.
namespace hdb {

namespace {

using qdb::Database;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// The choosers list at most this many patients; more of the name narrows the list.
constexpr int kChooserLimit = -1;  // no cap: every match is listed (LIMIT -1 is no limit)

// "last, first" -> both parts trimmed; without a comma the whole text is the last name.
struct NameKey {
    QString last;
    QString first;
};

NameKey nameKey(const QString& text)
{
    const int p = int(text.indexOf(QLatin1Char(',')));
    if (p < 0)
        return {text.trimmed(), QString()};
    return {text.left(p).trimmed(), text.mid(p + 1).trimmed()};
}

// The end of a prefix range: every text that starts with the prefix sorts below it.
QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

// A prefix condition on a NOCASE column that an index on it serves ("" adds nothing).
void addPrefix(QString& where, qdb::Params& params, const QString& column, const QString& prefix)
{
    if (prefix.isEmpty())
        return;
    where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
    params << prefix << prefixEnd(prefix);
}

// 'yyyy-MM-dd HH:mm:ss' -> "MM/dd/yyyy hh:mm AM"; 'yyyy-MM-dd' -> "MM/dd/yyyy"; null stays null.
QVariant usMoment(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return QString();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        QString out = s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4);
        if (s.size() >= 16 && s.at(13) == QLatin1Char(':')) {
            const int h = s.mid(11, 2).toInt();
            const int h12 = h % 12 == 0 ? 12 : h % 12;
            out += QStringLiteral(" %1:%2 %3")
                       .arg(h12, 2, 10, QLatin1Char('0'))
                       .arg(s.mid(14, 2))
                       .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
        }
        return out;
    }
    const QDateTime t = qdt::parse(s);
    return t.isValid() ? QVariant(qdt::saveStamp(t)) : QVariant(s);
}

// 'yyyy-MM-dd...' -> "MM/dd/yyyy"; null stays null.
QVariant usDay(const QVariant& stored)
{
    if (stored.isNull())
        return stored;
    const QString s = stored.toString().trimmed();
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))
        return s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4);
    const QDate d = qdt::parseDate(s);
    return d.isValid() ? QVariant(qdt::usDate(d)) : QVariant(s);
}

// How a raw column becomes a column of the result.
enum class Shape { Keep, Moment, Day, AgeOfBirth };

struct OutColumn {
    QString name;
    int from;      // raw column
    Shape shape = Shape::Keep;
};

// The result in the column order and shapes the callers read. Ages are taken on `today`.
RecordSet shaped(const RecordSet& raw, const QList<OutColumn>& out, const QDate& today)
{
    QStringList names;
    for (const OutColumn& c : out)
        names << c.name;
    std::vector<QVariantList> rows;
    rows.reserve(size_t(raw.rowCount()));
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVariantList row;
        row.reserve(out.size());
        for (const OutColumn& c : out) {
            const QVariant v = raw.value(r, c.from);
            switch (c.shape) {
            case Shape::Keep: row << v; break;
            case Shape::Moment: row << usMoment(v); break;
            case Shape::Day: row << usDay(v); break;
            case Shape::AgeOfBirth: {
                const QDate b = v.isNull() ? QDate() : qdt::parseDate(v.toString());
                row << (b.isValid() ? QVariant(QString::number(qdt::ageOn(b, today))) : QVariant());
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return RecordSet(names, std::move(rows));
}

// ---- The patient lists in front of request entry (sp_pulmoget_patient*) ---------------------------

// Columns of every list: 0 hospital number, 1 admission (or registration) number, 2 name,
// 3 billed date (closed account), 4 discharge date (hidden), 5 account standing ("Not Okey": placed
// under cash basis), 6 room (walk-ins: the day they registered).
const QList<OutColumn>& listColumns()
{
    static const QList<OutColumn> cols = {
        {"Hosp. No.", 0},           {"Adm. No.", 1},  {"Patient Name", 2}, {"Billed Date", 3, Shape::Day},
        {"Discharge Date", 4, Shape::Day}, {"Standing", 5}, {"Room", 6},
    };
    return cols;
}

enum class ListBy { All, LastName, FirstName, IdNum, HospNum };

RecordSet patientList(Database& db, const QStringList& a, ListBy by)
{
    const QString kind = arg(a, 0).trimmed().toUpper();
    const QString text = arg(a, 1);
    QString where;
    qdb::Params params;
    QString sql;
    const QString name = QStringLiteral(
        "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')");

    if (kind == QLatin1String("W")) {
        // Walk-in patients: the walk-in file. Listing them all lists today's.
        switch (by) {
        case ListBy::All:
            where += " AND m.RegDate >= ?";
            params << qdt::storage(db.now().date());
            break;
        case ListBy::LastName: addPrefix(where, params, "m.LastName", nameKey(text).last); break;
        case ListBy::FirstName:
            addPrefix(where, params, "m.LastName", arg(a, 1).trimmed());
            addPrefix(where, params, "m.FirstName", arg(a, 2).trimmed());
            break;
        case ListBy::IdNum:
        case ListBy::HospNum: addPrefix(where, params, "m.HospNum", text.trimmed()); break;
        }
        sql = QStringLiteral("SELECT m.HospNum, '' AS IdNum, %1 AS PatientName, NULL, NULL, '' AS Standing, "
                             "m.RegDate FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1%2 "
                             "ORDER BY m.LastName, m.FirstName, m.HospNum")
                  .arg(name, where);
        RecordSet raw = db.query(sql, params);
        QList<OutColumn> cols = listColumns();
        cols[6] = {"Registered", 6, Shape::Moment};
        return shaped(raw, cols, QDate());
    }

    // In-patients (admitted, not yet discharged) and out-patients (open registrations). By name
    // the names of the current stays lead (a few thousand), not the patients of that name.
    const bool out = kind == QLatin1String("O");
    const QString stayKind = out ? QStringLiteral("O") : QStringLiteral("I");
    const QString stay = out ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    QString from;
    QString order = QStringLiteral(" ORDER BY m.LastName, m.FirstName, a.IdNum");
    if (by == ListBy::IdNum || by == ListBy::HospNum) {
        addPrefix(where, params, by == ListBy::IdNum ? "a.IdNum" : "a.HospNum", text.trimmed());
        from = QStringLiteral("%1 a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum").arg(stay);
    } else {
        where += QStringLiteral(" AND s.Kind = ?");
        params << stayKind;
        if (by == ListBy::LastName) {
            const NameKey k = nameKey(text);
            addPrefix(where, params, "s.LastName", k.last);
            addPrefix(where, params, "s.FirstName", k.first);
        } else if (by == ListBy::FirstName) {
            addPrefix(where, params, "s.LastName", arg(a, 1).trimmed());
            addPrefix(where, params, "s.FirstName", arg(a, 2).trimmed());
        }
        from = QStringLiteral("CLINICAL_AREA..tbLookupStay s CROSS JOIN %1 a ON a.IdNum = s.IdNum "
                              "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum").arg(stay);
        order = QStringLiteral(" ORDER BY s.LastName, s.FirstName, s.IdNum");
    }
    sql = QStringLiteral(
              "SELECT a.HospNum, a.IdNum, %1 AS PatientName, a.BillingDate, a.DcrDate, "
              "CASE WHEN %2 THEN 'Not Okey' ELSE 'Okey' END AS Standing, %3 "
              "FROM %4 LEFT JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = a.IdNum "
              "WHERE a.DcrDate IS NULL%5%6")
              .arg(name, out ? QStringLiteral("coalesce(p2.AskCashbasis, 0) <> 0") : QStringLiteral("p2.AskCashbasis = 1"),
                   out ? QStringLiteral("'OPD' AS Room") : QStringLiteral("a.RoomID"), from, where, order);
    return shaped(db.query(sql, params), listColumns(), QDate());
}

// ---- The look-up classes' procedures --------------------------------------------------------------

// The record columns of an out-patient registration (spGlobal_RegisteredOPD); column 0 is the
// number the chooser hands back.
const QList<OutColumn>& opdColumns()
{
    static const QList<OutColumn> cols = {
        {"IDNum", 0},          {"LastName", 1},     {"FirstName", 2},   {"MiddleName", 3},
        {"AdmDate", 4, Shape::Moment},                {"HospNum", 5},     {"AccountNum", 6},
        {"Company", 7},        {"DcrDate", 8, Shape::Moment},           {"BillingDate", 9, Shape::Moment},
        {"Sex", 10},           {"BirthDate", 11, Shape::Day},           {"Age", 11, Shape::AgeOfBirth},
        {"HouseStreet", 12},   {"Barangay", 13},    {"Town", 14},       {"Province", 15},
        {"CivilStatus", 16},
    };
    return cols;
}

const char* kPersonColumns =
    "m.LastName, m.FirstName, m.MiddleName";
const char* kPersonDetails =
    "m.Sex, m.BirthDate, m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus";

// Arguments of the three: (1) current-registration flag, (2) "0" by name or "1" by number,
// (3) the text. A number is looked up exactly, whatever the flag: a chosen row is found again by
// its number. The flag narrows the name searches only.
struct LookupArgs {
    QString flag;
    bool byNumber;
    QString text;
};

LookupArgs lookupArgs(const QStringList& a)
{
    return {arg(a, 0).trimmed(), arg(a, 1).trimmed() == QLatin1String("1"), arg(a, 2).trimmed()};
}

// Registered out-patients. Flag "0": open registrations only (not yet discharged); any other value:
// every registration.
RecordSet registeredOpd(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    QString from, where, tail;
    qdb::Params params;
    if (la.byNumber) {
        from = QStringLiteral("PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum");
        where = QStringLiteral(" AND o.IdNum = ?");
        params << la.text;
    } else {
        const NameKey k = nameKey(la.text);
        addPrefix(where, params, "m.LastName", k.last);
        addPrefix(where, params, "m.FirstName", k.first);
        if (la.flag == QLatin1String("0")) {
            // the names of the open registrations lead, then the registrations and their patients
            where.replace(QLatin1String("m.LastName"), QLatin1String("s.LastName"))
                .replace(QLatin1String("m.FirstName"), QLatin1String("s.FirstName"));
            from = QStringLiteral("CLINICAL_AREA..tbLookupStay s CROSS JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = s.IdNum "
                                  "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum");
            where += QStringLiteral(" AND s.Kind = 'O' AND o.DcrDate IS NULL");
            tail = QStringLiteral(" ORDER BY s.LastName, s.FirstName, o.AdmDate LIMIT %1").arg(kChooserLimit);
        } else {
            // every registration: the patients of that name lead, in name order
            from = QStringLiteral("PATIENT_DATA..tbMaster m CROSS JOIN PATIENT_DATA..tbOutPatient o ON o.HospNum = m.HospNum");
            tail = QStringLiteral(" ORDER BY m.LastName, m.FirstName LIMIT %1").arg(kChooserLimit);
        }
    }
    const QString sql = QStringLiteral(
                            "SELECT o.IdNum, %1, o.AdmDate, o.HospNum, o.AccountNum, c.Company, o.DcrDate, "
                            "o.BillingDate, %2 FROM %3 "
                            "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum "
                            "WHERE 1 = 1%4%5")
                            .arg(kPersonColumns, kPersonDetails, from, where, tail);
    return shaped(db.query(sql, params), opdColumns(), db.now().date());
}

// Regular patients: the patients of the master file with a stay, admissions and out-patient
// registrations alike. Flag "1": current stays only (admitted now, or a registration still open);
// any other value: every stay.
const QList<OutColumn>& regularColumns()
{
    static const QList<OutColumn> cols = {
        {"IDNum", 0},        {"LastName", 1},   {"FirstName", 2},  {"MiddleName", 3},
        {"AdmDate", 4, Shape::Moment},           {"HospNum", 5},    {"PatientType", 6},
        {"Room", 7},         {"Sex", 8},        {"BirthDate", 9, Shape::Day},   {"Age", 9, Shape::AgeOfBirth},
        {"HouseStreet", 10}, {"Barangay", 11},  {"Town", 12},      {"Province", 13},
        {"CivilStatus", 14}, {"DcrDate", 15, Shape::Moment},
    };
    return cols;
}

RecordSet regularPatients(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    const bool current = la.flag == QLatin1String("1");
    auto part = [&](bool admission, qdb::Params& params) {
        const QString table = admission ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
        QString where;
        QString from = QStringLiteral("%1 s LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum").arg(table);
        if (la.byNumber) {
            where = QStringLiteral(" AND s.IdNum = ?");
            params << la.text;
        } else {
            const NameKey k = nameKey(la.text);
            if (current) {
                // the names of the current stays lead, then the stays and their patients
                where += admission ? QStringLiteral(" AND n.Kind = 'I'") : QStringLiteral(" AND n.Kind = 'O'");
                addPrefix(where, params, "n.LastName", k.last);
                addPrefix(where, params, "n.FirstName", k.first);
                where += QStringLiteral(" AND s.DcrDate IS NULL");
                from = QStringLiteral("CLINICAL_AREA..tbLookupStay n CROSS JOIN %1 s ON s.IdNum = n.IdNum "
                                      "CROSS JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum").arg(table);
            } else {
                addPrefix(where, params, "m.LastName", k.last);
                addPrefix(where, params, "m.FirstName", k.first);
            }
        }
        return QStringLiteral("SELECT s.IdNum, %1, s.AdmDate, s.HospNum, '%2', %3, %4, s.DcrDate "
                              "FROM %5 WHERE 1 = 1%6")
            .arg(kPersonColumns, admission ? QStringLiteral("I") : QStringLiteral("O"),
                 admission ? QStringLiteral("s.RoomID") : QStringLiteral("'OPD'"), kPersonDetails, from, where);
    };
    qdb::Params params;
    QString sql = part(true, params) + QStringLiteral(" UNION ALL ") + part(false, params);
    if (!la.byNumber)
        sql = QStringLiteral("SELECT * FROM (%1) ORDER BY 2, 3 LIMIT %2").arg(sql).arg(kChooserLimit);
    return shaped(db.query(sql, params), regularColumns(), db.now().date());
}

// Walk-in (cash) patients, by hospital number or name. Every walk-in is a registered patient: the
// flag changes nothing.
const QList<OutColumn>& cashColumns()
{
    static const QList<OutColumn> cols = {
        {"HospNum", 0},      {"LastName", 1},  {"FirstName", 2}, {"MiddleName", 3},
        {"RegDate", 4, Shape::Moment},         {"Sex", 5},       {"BirthDate", 6, Shape::Day},
        {"Age", 7},          {"HouseStreet", 8}, {"Barangay", 9}, {"Town", 10},
        {"Province", 11},    {"CivilStatus", 12}, {"ZipCode", 13},
    };
    return cols;
}

const char* kCashSelect =
    "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.RegDate, m.Sex, m.BirthDate, m.Age, "
    "m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus, m.ZipCode "
    "FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1";

RecordSet cashPatients(Database& db, const QStringList& a)
{
    const LookupArgs la = lookupArgs(a);
    QString where;
    qdb::Params params;
    QString order;
    if (la.byNumber) {
        where = QStringLiteral(" AND m.HospNum = ?");
        params << la.text;
    } else {
        const NameKey k = nameKey(la.text);
        addPrefix(where, params, "m.LastName", k.last);
        addPrefix(where, params, "m.FirstName", k.first);
        order = QStringLiteral(" ORDER BY m.LastName, m.FirstName LIMIT %1").arg(kChooserLimit);
    }
    RecordSet rs = shaped(db.query(QString::fromLatin1(kCashSelect) + where + order, params), cashColumns(), QDate());
    return rs;
}

// ---- The cash lists --------------------------------------------------------------------------------

// Cash link: the items the wards asked for patients who pay at the cashier first, still waiting.
// Columns: assessment number (none until the cashier has assessed the item), patient name, item id,
// description, amount, hospital number, admission number.
RecordSet cashLink(Database& db)
{
    return db.query(
        "SELECT '' AS AssessNum, "
        "coalesce(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS PatientName, "
        "c.ItemID, c.ItemName AS Description, c.Amount, c.HospNum, c.IdNum "
        "FROM STATION..tbNurseCommunicationFile c "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
        "WHERE c.RevenueID = ? AND c.IsCash = 'Y' AND coalesce(c.RecordStatus, '') = '' "
        "ORDER BY c.RequestDate, c.RequestNum",
        {"PA"});
}

// In-patients whose account billing placed under cash basis: they are charged against an official
// receipt. Columns: hospital number, admission number, name, room, admission date.
RecordSet cashInPatients(Database& db)
{
    const RecordSet raw = db.query(
        "SELECT a.HospNum, a.IdNum, "
        "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '') AS PatientName, "
        "a.RoomID, a.AdmDate "
        "FROM PATIENT_DATA..tbPatient a "
        "JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = a.IdNum AND p2.AskCashbasis = 1 "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
        "WHERE a.DcrDate IS NULL ORDER BY m.LastName, m.FirstName");
    return shaped(raw,
                  {{"Hosp. No.", 0}, {"Adm. No.", 1}, {"Patient Name", 2}, {"Room", 3}, {"Adm. Date", 4, Shape::Moment}},
                  QDate());
}

void registerLookupProcedures()
{
    auto list = [](ListBy by) {
        return [by](Database& db, const QStringList& a) { return patientList(db, a, by); };
    };
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoGet_patient", list(ListBy::All));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbylastname", list(ListBy::LastName));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyfirstname", list(ListBy::FirstName));
    ProcedureRegistry::add("CLINICAL_AREA..get_Pulmopatientbyfirstname", list(ListBy::FirstName));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyidnum", list(ListBy::IdNum));
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_patientbyhospnum", list(ListBy::HospNum));

    ProcedureRegistry::add("CLINICAL_AREA..spGlobal_RegisteredOPD", registeredOpd);
    ProcedureRegistry::add("CLINICAL_AREA..spGlobal_RegularPatients", regularPatients);
    ProcedureRegistry::add("RADIOLOGY..spGlobal_CashPatients", cashPatients);

    // One walk-in patient by hospital number (exactly).
    ProcedureRegistry::add("CLINICAL_AREA..sp_searchcashpatient", [](Database& db, const QStringList& a) {
        return shaped(db.query(QString::fromLatin1(kCashSelect) + " AND m.HospNum = ?", {arg(a, 0).trimmed()}),
                      cashColumns(), QDate());
    });

    ProcedureRegistry::add("CLINICAL_AREA..spPulmo_CashLink", [](Database& db, const QStringList&) { return cashLink(db); });
    ProcedureRegistry::add("CLINICAL_AREA..sp_nucashlink", [](Database& db, const QStringList&) { return cashLink(db); });
    ProcedureRegistry::add("CLINICAL_AREA..get_cashinpatient",
                           [](Database& db, const QStringList&) { return cashInPatients(db); });
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmoget_cashinpatient",
                           [](Database& db, const QStringList&) { return cashInPatients(db); });
}

} // namespace

// The names of the current stays (admitted patients, open out-patient registrations), kept by
// triggers as the stays and the patients change: a name search over the patients who are in reads
// a few thousand names, not the hospital's million.
static void createStayNames(Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbLookupStay(
    Kind      TEXT NOT NULL,                  -- "I" admission, "O" out-patient registration
    IdNum     TEXT NOT NULL COLLATE NOCASE,
    HospNum   TEXT NOT NULL COLLATE NOCASE,
    LastName  TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    PRIMARY KEY (Kind, IdNum));
CREATE INDEX ix_tbLookupStay_Name ON CLINICAL_AREA..tbLookupStay(Kind, LastName, FirstName);
CREATE INDEX ix_tbLookupStay_HospNum ON CLINICAL_AREA..tbLookupStay(HospNum);
)");
    // A trigger is one statement with statements inside: each goes on its own.
    const char* const triggers[] = {
        R"(CREATE TRIGGER trg_LookupStay_AdmissionIn AFTER INSERT ON PATIENT_DATA..tbPatient WHEN NEW.DcrDate IS NULL
BEGIN
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    VALUES('I', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum));
END;)",
        R"(CREATE TRIGGER trg_LookupStay_AdmissionChange AFTER UPDATE OF IdNum, HospNum, DcrDate ON PATIENT_DATA..tbPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I' AND IdNum = OLD.IdNum;
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    SELECT 'I', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum)
    WHERE NEW.DcrDate IS NULL;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_AdmissionOut AFTER DELETE ON PATIENT_DATA..tbPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I' AND IdNum = OLD.IdNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationIn AFTER INSERT ON PATIENT_DATA..tbOutPatient WHEN NEW.DcrDate IS NULL
BEGIN
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    VALUES('O', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum));
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationChange AFTER UPDATE OF IdNum, HospNum, DcrDate ON PATIENT_DATA..tbOutPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'O' AND IdNum = OLD.IdNum;
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    SELECT 'O', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum)
    WHERE NEW.DcrDate IS NULL;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationOut AFTER DELETE ON PATIENT_DATA..tbOutPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'O' AND IdNum = OLD.IdNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_PatientIn AFTER INSERT ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE CLINICAL_AREA..tbLookupStay SET LastName = NEW.LastName, FirstName = NEW.FirstName
    WHERE HospNum = NEW.HospNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_PatientChange AFTER UPDATE OF HospNum, LastName, FirstName ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE CLINICAL_AREA..tbLookupStay SET HospNum = NEW.HospNum, LastName = NEW.LastName, FirstName = NEW.FirstName
    WHERE HospNum = OLD.HospNum;
END;)",
    };
    for (const char* t : triggers)
        db.exec(QString::fromLatin1(t));
    db.execScript(R"(INSERT INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
SELECT 'I', a.IdNum, a.HospNum, m.LastName, m.FirstName
FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum WHERE a.DcrDate IS NULL;
INSERT INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
SELECT 'O', o.IdNum, o.HospNum, m.LastName, m.FirstName
FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL;
)");
}

// Step 1: indexes of the look-ups on the patient files (open registrations, walk-ins by the day they
// registered). Step 2: the names of the current stays. Step 3: patients by name with their numbers.
Module lookupModule()
{
    Module m;
    m.name = "lookup";
    m.steps = {
        [](Database& db) {
            db.execScript(R"(
CREATE INDEX ix_tbOutPatient_Open ON PATIENT_DATA..tbOutPatient(HospNum) WHERE DcrDate IS NULL;
CREATE INDEX ix_tbCashPatient_RegDate ON PATIENT_DATA..tbCashPatient(RegDate);
)");
        },
        createStayNames,
        [](Database& db) {
            // every registration by name: the patients of the name in name order, with their
            // hospital numbers, from the index alone
            db.execScript("CREATE INDEX ix_tbMaster_NameHospNum ON PATIENT_DATA..tbMaster(LastName, FirstName, HospNum);");
        },
    };
    m.registerProcedures = registerLookupProcedures;
    return m;
}

} // namespace hdb
