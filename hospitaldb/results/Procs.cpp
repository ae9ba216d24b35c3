#include "hospitaldb/results/Results.h"
#include "platform/db/DateText.h"

// The result windows' procedures: the saved result's header and values (the peak flow values too),
// their saves (one row of tbPulmoResult per request, written in the caller's transaction), the stock
// interpretations and the walk-in header. Each throws on any failure, so that a save commits whole or not at all.
namespace hdb {

namespace {

using qdb::DbError;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

// A moment sent as text, stored as "yyyy-MM-dd HH:mm:ss"; an empty text is stored as null and a
// text that is no date fails the call.
QVariant momentArg(const QString& where, const QString& what, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const QDateTime t = qdt::parse(text.trimmed());
    if (!t.isValid())
        throw DbError(where, QStringLiteral("the %1 \"%2\" is not a date").arg(what, text));
    return qdt::storage(t);
}

// The result's columns that a values save writes, in the order of its arguments (after the save
// mode and the request number), for each number of arguments it takes.
struct ValuesLayout {
    int count;
    QStringList columns; // "" skips an argument (always empty); "*Name" is a moment; "?Name" is written only
        // when the argument is not empty
};

QStringList results(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("Result%1").arg(i);
    return out;
}

QStringList optional(QStringList columns)
{
    for (QString& c : columns)
        c.prepend(QLatin1Char('?'));
    return columns;
}

const std::vector<ValuesLayout>& valuesLayouts()
{
    static const std::vector<ValuesLayout> all = {
        // eleven values and an interpretation
        {16, QStringList{"Interpretation"} + results(1, 11) + QStringList{"pulmonologist", "RT"}},
        // eleven values, the device flags and a diagnosis
        {18, QStringList{"Interpretation"} + results(1, 11) + QStringList{"ABG", "Diagnosis", "pulmonologist", "RT"}},
        // fifteen values
        {19, results(1, 15) + QStringList{"pulmonologist", "RT"}},
        // fifteen values and the time of collection
        {20, results(1, 15) + QStringList{"pulmonologist", "RT", "*TimeCollect"}},
        // eighteen values, the interpretation flags and a case number
        {25, QStringList{"Interpretation"} + results(1, 18) + QStringList{"Interpret", "CaseNum", "pulmonologist", "RT"}},
        // the named boxes of the arterial blood gas layout; the window always sends Result5, Result6 and
        // Result12-Result18 empty, which leaves what another layout stored there
        {28, QStringList{"SampleNum", "AccessionNum", "*TimeAnalysis", "*TimeDrawn", "SampleType", "Temperature"} +
                 results(1, 4) + QStringList{"?Result5", "?Result6"} + results(7, 11) + optional(results(12, 18)) +
                 QStringList{"Interpretation", "Result19"}},
    };
    return all;
}

// Writes `values` (column -> value) into the result row of the request, making the row when the
// request has none; columns not named keep what they hold.
void upsertResult(qdb::Database& db, const QString& requestNum, const QList<QPair<QString, QVariant>>& values)
{
    QStringList cols{QStringLiteral("RequestNum")}, marks{QStringLiteral("?")}, sets;
    qdb::Params params{requestNum};
    for (const auto& [col, value] : values) {
        cols << col;
        marks << QStringLiteral("?");
        sets << QStringLiteral("%1 = excluded.%1").arg(col);
        params << value;
    }
    db.exec(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoResult(%1) VALUES(%2) ON CONFLICT(RequestNum) DO UPDATE SET %3")
                .arg(cols.join(", "), marks.join(", "), sets.join(", ")),
            params);
}

QString requestArg(const QString& where, const QString& text)
{
    const QString r = text.trimmed();
    if (r.isEmpty())
        throw DbError(where, QStringLiteral("no request number was given"));
    return r;
}

void checkSaveMode(const QString& where, const QString& mode)
{
    if (mode.trimmed() != QLatin1String("0") && mode.trimmed() != QLatin1String("1"))
        throw DbError(where, QStringLiteral("unknown save mode '%1' (0 or 1)").arg(mode));
}

} // namespace

const QStringList& retrieveColumns()
{
    static const QStringList cols =
        QStringList{"RequestNum", "Interpretation"} + results(1, 19) +
        QStringList{"pulmonologist", "RT",        "CaseNum",   "Interpret",    "Diagnosis",  "ABG",         "TimeCollect",
                    "TimeAnalysis",  "TimeDrawn", "SampleNum", "AccessionNum", "SampleType", "Temperature", "Layout"};
    return cols;
}

// Every column of a result's values, the peak flow values and the interpretation included: what one
// window saved that another window's result has no place for.
QStringList valueColumns()
{
    QStringList cols = retrieveColumns();
    cols.removeAll(QStringLiteral("RequestNum"));
    cols.removeAll(QStringLiteral("Layout"));
    return cols + QStringList{"Height", "trial1", "trial2", "trial3"};
}

void registerResultProcedures()
{
    // The saved header of a request (no row while it has none): its dates, exam, patient type,
    // requesting doctor and result text.
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_pulmosearchresult",
        {{"RequestNum"},
         {},
         {"RequestNum", "HospNum", "IdNum", "ItemID", "PatientType", "transdate", "resultdate", "DoctorID", "UserID", "result"}},
        [](qdb::Database& db, const QStringList& a) {
            return db.query("SELECT RequestNum, HospNum, IdNum, ItemID, PatientType, transdate, resultdate, DoctorID, UserID, "
                            "Interpretation AS result FROM CLINICAL_AREA..tbPulmoResult "
                            "WHERE RequestNum = ? AND HospNum IS NOT NULL",
                            {arg(a, 0).trimmed()});
        });

    // The saved values of a request: its interpretation, Result1..Result19 at positions 2 to 20,
    // then the named values.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoRetrieveResults", {{"RequestNum"}, {}, retrieveColumns()},
                           [](qdb::Database& db, const QStringList& a) {
                               return db.query(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?")
                                                   .arg(retrieveColumns().join(", ")),
                                               {arg(a, 0).trimmed()});
                           });

    // The header of a result (eleven arguments; the save mode first). The dates are read as any date
    // text the program writes and stored in one form; a date that does not read fails the save.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmosaveresult",
                           {{"SaveMode", "HospNum", "IdNum", "RequestNum", "ItemID", "TransDate", "ResultDate", "PatientType",
                             "UserID", "DoctorID", "Result"},
                            {},
                            {}},
                           [](qdb::Database& db, const QStringList& a) {
                               const QString where = QStringLiteral("sp_pulmosaveresult");
                               checkSaveMode(where, arg(a, 0));
                               const QString request = requestArg(where, arg(a, 3));
                               upsertResult(db, request,
                                            {{"HospNum", arg(a, 1).trimmed()},
                                             {"IdNum", arg(a, 2).trimmed()},
                                             {"ItemID", arg(a, 4).trimmed()},
                                             {"transdate", momentArg(where, QStringLiteral("transaction date"), arg(a, 5))},
                                             {"resultdate", momentArg(where, QStringLiteral("result date"), arg(a, 6))},
                                             {"PatientType", arg(a, 7).trimmed()},
                                             {"UserID", arg(a, 8).trimmed()},
                                             {"DoctorID", arg(a, 9).trimmed()},
                                             {"Interpretation", arg(a, 10)},
                                             {"SavedAt", qdt::storage(db.now())}});
                               return RecordSet();
                           });

    // The values of a result: the layout is told by the number of arguments (16, 18, 19, 20, 25 or
    // 28); each writes the columns it sends and leaves the others.
    QStringList valueParams{"SaveMode", "RequestNum"};
    for (int i = 1; i <= 26; ++i)
        valueParams << QStringLiteral("Value%1").arg(i);
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoSaveEntry", {valueParams, {16, 18, 19, 20, 25, 28}, {}},
                           [](qdb::Database& db, const QStringList& a) {
                               const QString where = QStringLiteral("sp_PulmoSaveEntry");
                               checkSaveMode(where, arg(a, 0));
                               const QString request = requestArg(where, arg(a, 1));
                               for (const ValuesLayout& layout : valuesLayouts()) {
                                   if (layout.count != a.size())
                                       continue;
                                   QList<QPair<QString, QVariant>> values;
                                   for (int i = 0; i < layout.columns.size(); ++i) {
                                       QString col = layout.columns[i];
                                       if (col.startsWith(QLatin1Char('?'))) {
                                           if (arg(a, i + 2).isEmpty())
                                               continue;
                                           col.remove(0, 1);
                                       }
                                       if (col.startsWith(QLatin1Char('*'))) {
                                           col.remove(0, 1);
                                           values.append({col, momentArg(where, col, arg(a, i + 2))});
                                       } else {
                                           values.append({col, arg(a, i + 2)});
                                       }
                                   }
                                   values.append({QStringLiteral("SavedAt"), qdt::storage(db.now())});
                                   upsertResult(db, request, values);
                                   return RecordSet();
                               }
                               throw DbError(where, QStringLiteral("no layout takes %1 arguments").arg(a.size()));
                           });

    // A result about to be replaced by another window's: its values and interpretation are emptied, so
    // that the new window's save leaves nothing of the old one's beside its own. The header stays for
    // the save to rewrite.
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoClearResultValues", {{"RequestNum"}, {}, {}},
                           [](qdb::Database& db, const QStringList& a) {
                               QStringList sets;
                               for (const QString& c : valueColumns())
                                   sets << c + QStringLiteral(" = NULL");
                               db.exec(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoResult SET %1 WHERE RequestNum = ?")
                                           .arg(sets.join(", ")),
                                       {requestArg(QStringLiteral("sp_PulmoClearResultValues"), arg(a, 0))});
                               return RecordSet();
                           });

    // The stock interpretations (code first) and one of them by code.
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmolistinterpretation", {{}, {}, {"Code", "Interpretation"}},
                           [](qdb::Database& db, const QStringList&) {
                               return db.query("SELECT InterpretationCode AS Code, Interpretation "
                                               "FROM CLINICAL_AREA..tbPulmoInterpretation ORDER BY InterpretationCode");
                           });
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmosearchinterpretation", {{"Code"}, {}, {"Code", "Interpretation"}},
                           [](qdb::Database& db, const QStringList& a) {
                               return db.query("SELECT InterpretationCode AS Code, Interpretation "
                                               "FROM CLINICAL_AREA..tbPulmoInterpretation WHERE InterpretationCode = ?",
                                               {arg(a, 0).trimmed()});
                           });

    // The peak flow values of a request: the result date, the pulmonologist, the height and the
    // three trials (no row while the request has no result).
    ProcedureRegistry::add("CLINICAL_AREA..sp_PulmoGetResultPeak",
                           {{"RequestNum"}, {}, {"resultdate", "pulmonologist", "Height", "trial1", "trial2", "trial3"}},
                           [](qdb::Database& db, const QStringList& a) {
                               return db.query("SELECT resultdate, pulmonologist, Height, trial1, trial2, trial3 "
                                               "FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?",
                                               {arg(a, 0).trimmed()});
                           });

    // The peak flow values of a result (nine arguments; the save mode first). The trials and the
    // height are stored as sent; the result date is read as any date text the program writes and
    // stored in one form (an empty one leaves the stored date, one that does not read fails the save).
    ProcedureRegistry::add(
        "CLINICAL_AREA..sp_PulmoSaveResultPeak",
        {{"SaveMode", "RequestNum", "ResultDate", "Trial1", "Trial2", "Trial3", "Pulmonologist", "UserID", "Height"}, {}, {}},
        [](qdb::Database& db, const QStringList& a) {
            const QString where = QStringLiteral("sp_PulmoSaveResultPeak");
            checkSaveMode(where, arg(a, 0));
            const QString request = requestArg(where, arg(a, 1));
            QList<QPair<QString, QVariant>> values;
            if (!arg(a, 2).trimmed().isEmpty())
                values.append({"resultdate", momentArg(where, QStringLiteral("result date"), arg(a, 2))});
            values.append({{"trial1", arg(a, 3)},
                           {"trial2", arg(a, 4)},
                           {"trial3", arg(a, 5)},
                           {"pulmonologist", arg(a, 6)},
                           {"RT", arg(a, 7).trimmed()},
                           {"Height", arg(a, 8)},
                           {"SavedAt", qdt::storage(db.now())}});
            upsertResult(db, request, values);
            return RecordSet();
        });
}

} // namespace hdb
