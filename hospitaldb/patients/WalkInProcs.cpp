#include "hospitaldb/patients/Patients.h"

#include "platform/db/DateText.h"

#include <QChar>
#include <QDate>

// The walk-in file's procedures (registration, the walk-in update window's list, load and update)
// and the nursing stations' patient search.
//
// Names and numbers are compared without regard to case (the columns are NOCASE) and searched as
// prefixes with a bound range, so that an index serves them; blanks around a typed text are not part
// of it. A walk-in's town and province come from its zip code when the zip names exactly one town;
// otherwise they stay empty: the zip alone never picks one town of several.
namespace hdb {

namespace {

using qdb::Database;
using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

QString prefixEnd(const QString& prefix) { return prefix + QChar(0xDBFF) + QChar(0xDFFF); }

void addPrefix(QString& where, qdb::Params& params, const QString& column, const QString& prefix)
{
    if (prefix.isEmpty())
        return;
    where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
    params << prefix << prefixEnd(prefix);
}

// A birth date as sent ("M/d/yyyy", "MM/dd/yyyy", ...) -> 'yyyy-MM-dd'; "" -> null. An unreadable
// date is refused.
QVariant storedBirthDate(const QString& where, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    const QDate d = qdt::parseDate(t);
    if (!d.isValid())
        throw DbError(where, QStringLiteral("the birth date \"%1\" is not a date").arg(t));
    return qdt::storage(d);
}

// 'yyyy-MM-dd' (or a moment) -> "MM/dd/yyyy"; null or empty -> null.
QVariant usDay(const QVariant& stored)
{
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return QVariant();
    const QDate d = qdt::parseDate(stored.toString().trimmed());
    return d.isValid() ? QVariant(qdt::usDate(d)) : QVariant(stored.toString());
}

// 'yyyy-MM-dd HH:mm:ss' -> "MM/dd/yyyy hh:mm AM"; null or empty -> null.
QVariant usMoment(const QVariant& stored)
{
    if (stored.isNull())
        return QVariant();
    const QString s = stored.toString();
    // The stored form, rewritten without a parse (a list of every current stay reads thousands).
    if (s.size() >= 16 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ') &&
        s.at(13) == QLatin1Char(':')) {
        bool ok = false;
        const int hour = s.mid(11, 2).toInt(&ok);
        if (ok && hour >= 0 && hour < 24) {
            const int h12 = hour % 12 == 0 ? 12 : hour % 12;
            return s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2) + QLatin1Char('/') + s.left(4) + QLatin1Char(' ') +
                   QStringLiteral("%1").arg(h12, 2, 10, QLatin1Char('0')) + s.mid(13, 3) +
                   (hour < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
        }
    }
    if (s.trimmed().isEmpty())
        return QVariant();
    const QDateTime t = qdt::parse(s.trimmed());
    if (!t.isValid())
        return stored.toString();
    return t.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

struct Place {
    QVariant town;
    QVariant province;
};

// The town and province of a zip code that names exactly one town; nulls otherwise.
Place placeOfZip(Database& db, const QString& zip)
{
    const QString z = zip.trimmed();
    if (z.isEmpty())
        return {};
    const RecordSet rs = db.query("SELECT Town, Province FROM BUILD_FILE..tbCoTown WHERE ZipCode = ? LIMIT 2", {z});
    if (rs.rowCount() != 1)
        return {};
    return {rs.value(0, 0), rs.value(0, 1)};
}

// (mode, number, last, first, middle, house, barangay, zip, sex, birth date, civil status, age):
// mode "0" files a new walk-in (a number already filed is refused), "1" rewrites the walk-in of that
// number (one not filed is refused).
RecordSet addCashPatient(Database& db, const QStringList& a, const QString& name)
{
    const QString mode = arg(a, 0).trimmed();
    const QString hosp = arg(a, 1).trimmed();
    if (hosp.isEmpty())
        throw DbError(name, QStringLiteral("no hospital number"));
    const Place place = placeOfZip(db, arg(a, 7));
    const QVariant birth = storedBirthDate(name, arg(a, 9));
    const qdb::Params values{arg(a, 2),  arg(a, 3),      arg(a, 4), arg(a, 5), arg(a, 6),  arg(a, 7).trimmed(),
                             place.town, place.province, arg(a, 8), birth,     arg(a, 10), arg(a, 11).trimmed()};
    if (mode == QLatin1String("0")) {
        qdb::Params p{hosp};
        p << values << qdt::storage(db.now());
        db.exec("INSERT INTO PATIENT_DATA..tbCashPatient(HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, "
                "ZipCode, Town, Province, Sex, BirthDate, CivilStatus, Age, RegDate) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                p);
    } else if (mode == QLatin1String("1")) {
        qdb::Params p = values;
        p << hosp;
        const int n = db.exec("UPDATE PATIENT_DATA..tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, "
                              "HouseStreet = ?, Barangay = ?, ZipCode = ?, Town = ?, Province = ?, Sex = ?, BirthDate = ?, "
                              "CivilStatus = ?, Age = ? WHERE HospNum = ?",
                              p);
        if (n == 0)
            throw DbError(name, QStringLiteral("the walk-in %1 is not on file").arg(hosp));
    } else {
        throw DbError(name, QStringLiteral("the mode \"%1\" is neither \"0\" nor \"1\"").arg(mode));
    }
    return RecordSet();
}

// (kind 'A' in-patients or 'O' out-patients, last name, hospital number, admission number): the
// current stays of that kind, each text a prefix ("" takes every stay), in name order.
RecordSet stationPatients(Database& db, const QStringList& a)
{
    const QString kind = arg(a, 0).trimmed().toUpper();
    const bool in = kind == QLatin1String("A") || kind == QLatin1String("I");
    if (!in && kind != QLatin1String("O"))
        throw DbError("STATION..spKidney_GetPatient", QStringLiteral("the patient kind \"%1\" is neither 'A' nor 'O'").arg(kind));
    QString where = QStringLiteral(" WHERE s.Kind = ?");
    qdb::Params params{in ? QStringLiteral("I") : QStringLiteral("O")};
    addPrefix(where, params, "s.LastName", arg(a, 1).trimmed());
    addPrefix(where, params, "s.HospNum", arg(a, 2).trimmed());
    addPrefix(where, params, "s.IdNum", arg(a, 3).trimmed());
    const QString stays = in ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
    const RecordSet raw =
        db.query("SELECT s.HospNum, s.IdNum, "
                 "coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, ''), "
                 "p.AdmDate, p.BillingDate "
                 "FROM CLINICAL_AREA..tbLookupStay s "
                 "JOIN " +
                     stays +
                     " p ON p.IdNum = s.IdNum "
                     "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum" +
                     where + " ORDER BY s.LastName, s.FirstName, s.IdNum",
                 params);
    std::vector<QVariantList> rows;
    rows.reserve(size_t(raw.rowCount()));
    for (int r = 0; r < raw.rowCount(); ++r) {
        const QVariantList& in_ = raw.row(r);
        rows.push_back({in_[0], in_[1], QString(in_[2].toString().trimmed()), usMoment(in_[3]), usMoment(in_[4])});
    }
    return RecordSet({"Hospital #", "Admission #", "Patient Name", "admission date", "Billing Date"}, std::move(rows));
}

// (search by "0" last name or "1" hospital number, text): the walk-ins whose last name (or "last,
// first") or number begins with the text, in name order.
RecordSet listWalkIns(Database& db, const QStringList& a)
{
    const QString by = arg(a, 0).trimmed();
    const QString text = arg(a, 1).trimmed();
    QString where = QStringLiteral(" WHERE 1 = 1");
    qdb::Params params;
    if (by == QLatin1String("1")) {
        addPrefix(where, params, "HospNum", text);
    } else {
        const int comma = int(text.indexOf(QLatin1Char(',')));
        addPrefix(where, params, "LastName", comma < 0 ? text : text.left(comma).trimmed());
        if (comma >= 0)
            addPrefix(where, params, "FirstName", text.mid(comma + 1).trimmed());
    }
    return db.query("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbCashPatient" + where +
                        " ORDER BY LastName, FirstName, HospNum",
                    params);
}

// (number): the walk-in of that number (no row when none).
RecordSet loadWalkIn(Database& db, const QStringList& a)
{
    const RecordSet raw =
        db.query("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Age, Sex, CivilStatus, HouseStreet, Barangay, "
                 "Town, Province, ZipCode FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?",
                 {arg(a, 0).trimmed()});
    std::vector<QVariantList> rows;
    for (int r = 0; r < raw.rowCount(); ++r) {
        const QVariantList& w = raw.row(r);
        QStringList place;
        for (const QVariant& v : {w[10], w[11]})
            if (!v.toString().trimmed().isEmpty())
                place << v.toString().trimmed();
        rows.push_back({w[0], w[1], w[2], w[3], usDay(w[4]), w[5], w[6], w[7], w[8], w[9],
                        place.isEmpty() ? QVariant() : QVariant(place.join(QStringLiteral(", "))), w[12]});
    }
    return RecordSet({"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "Age", "Sex", "CivilStatusID", "Address1",
                      "Address2", "Address3", "ZipCode"},
                     std::move(rows));
}

// (number, last, first, middle, birth date, age, sex, civil status, house, barangay, zip): rewrites
// the walk-in; a number not on file is refused.
RecordSet updateWalkIn(Database& db, const QStringList& a)
{
    const QString name = QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn");
    const QString hosp = arg(a, 0).trimmed();
    const Place place = placeOfZip(db, arg(a, 10));
    const int n = db.exec("UPDATE PATIENT_DATA..tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, BirthDate = ?, "
                          "Age = ?, Sex = ?, CivilStatus = ?, HouseStreet = ?, Barangay = ?, ZipCode = ?, Town = ?, "
                          "Province = ? WHERE HospNum = ?",
                          {arg(a, 1), arg(a, 2), arg(a, 3), storedBirthDate(name, arg(a, 4)), arg(a, 5).trimmed(), arg(a, 6),
                           arg(a, 7), arg(a, 8), arg(a, 9), arg(a, 10).trimmed(), place.town, place.province, hosp});
    if (n == 0)
        throw DbError(name, QStringLiteral("the walk-in %1 is not on file").arg(hosp));
    return RecordSet();
}

} // namespace

void registerWalkInProcedures()
{
    const QStringList add{"Mode",     "NewWalkInNum", "LastName", "FirstName", "MiddleName",  "HouseStreet",
                          "Barangay", "ZipCode",      "Sex",      "BirthDate", "CivilStatus", "Age"};
    ProcedureRegistry::add("CLINICAL_AREA..sp_Pulmoaddcashpatient", {add, {}, {}}, [](Database& db, const QStringList& a) {
        return addCashPatient(db, a, QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"));
    });
    ProcedureRegistry::add("RADIOLOGY..sp_nucaddcashpatient", {add, {}, {}}, [](Database& db, const QStringList& a) {
        return addCashPatient(db, a, QStringLiteral("RADIOLOGY..sp_nucaddcashpatient"));
    });
    ProcedureRegistry::add("STATION..spKidney_GetPatient",
                           {{"PatientKind", "LastName", "HospNum", "IdNum"},
                            {},
                            {"Hospital #", "Admission #", "Patient Name", "admission date", "Billing Date"}},
                           stationPatients);
    ProcedureRegistry::add("PATIENT_DATA..spGlobal_ListWalkIn",
                           {{"SearchBy", "SearchText"}, {}, {"HospNum", "LastName", "FirstName", "MiddleName"}}, listWalkIns);
    ProcedureRegistry::add("PATIENT_DATA..spGlobal_LoadWalkIn",
                           {{"WalkInNum"},
                            {},
                            {"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "Age", "Sex", "CivilStatusID",
                             "Address1", "Address2", "Address3", "ZipCode"}},
                           loadWalkIn);
    ProcedureRegistry::add("PATIENT_DATA..spGlobal_UpdateWalkIn",
                           {{"WalkInNum", "LastName", "FirstName", "MiddleName", "BirthDate", "Age", "Sex", "CivilStatus",
                             "HouseStreet", "Barangay", "ZipCode"},
                            {},
                            {}},
                           updateWalkIn);
}

} // namespace hdb
