/*
 * Saves a result (its header, its values, the layout that saved it and, for a new result, the
 * status step) in one database transaction. The request's status, whether a header exists and
 * which window stored the result are all read inside that transaction. The save is refused, with a
 * message for the user, when the date is bad, the request changed, a header appeared that the
 * caller did not allow, or another window's result would be overwritten without the user's
 * agreement. ChainScope keeps one process-wide set of request numbers for as long as any scope
 * lives, and saveResult adds each request it commits. saveStatusOnly runs the status step alone,
 * behind the same request check.
 */
#include "results/ResultSaver.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "results/ResultLayout.h"

#include <QSet>

namespace results {

namespace {

// Counts the ChainScope objects alive at once. Nested scopes share one set, which is emptied only
// as the first scope opens and as the last one closes.
int g_chainDepth = 0;
QSet<QString>& chainWritten()
{
    // Function-local static: the set is built on first use and is shared by every scope.
    static QSet<QString> s;
    return s;
}

// Both " ab12 " and "ab12" become "AB12", so wrote and noteWritten match whatever the case or
// surrounding spaces.
QString key(const QString& requestNum) { return requestNum.trimmed().toUpper(); }

// A box's date and time as the header is sent it ("mm/dd/yyyy hh:mm:ss AMPM"); an empty box stays
// empty. The checks before the transaction refuse a result date that is no date.
QString stamp(const QString& box)
{
    // A parsable box is reformatted through saveStamp. Anything else is sent trimmed, so an empty
    // box is sent as "".
    const QDateTime t = qdt::parse(box);
    return t.isValid() ? qdt::saveStamp(t) : box.trimmed();
}

// The first row of an updatable result, changed and written back; nothing when there is none.
void setFirst(qdb::Database& db, qdb::RecordSet rs, const QList<QPair<QString, QVariant>>& values)
{
    // Only the first row is changed and written back. An empty set writes nothing.
    if (rs.isEmpty())
        return;
    rs.moveFirst();
    for (const auto& [field, value] : values)
        rs.setValue(field, value);
    rs.update(db);
}

// Makes three updates in order: the request row, the nurse communication file row, then the log
// book row. Both callers run it inside their own open transaction, so all three commit or roll
// back together.
void statusStep(qdb::Database& db, const QString& requestNum, const StatusStepInput& s)
{
    // The request row: a revoked request stays revoked.
    qdb::RecordSet request =
        db.queryTable(QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("RequestNum = ?"), {requestNum.trimmed()});
    // A missing request row is skipped, but the two nurse rows below are still updated.
    if (!request.isEmpty() && request.text(0, "RequestStatus") != QLatin1String("R"))
        setFirst(db, request, {{QStringLiteral("RequestStatus"), QStringLiteral("W")}});
    setFirst(
        db,
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                {QStringLiteral("1"), s.patientType, QStringLiteral("PA"), s.itemID.trimmed(), s.patIdNum, s.nurseRequestNum}),
        {{QStringLiteral("RecordStatus"), QStringLiteral("W")}});
    // An unparsable date is stored trimmed as typed. saveResult has already refused such a date,
    // but saveStatusOnly does not check it.
    const QDateTime resulted = qdt::parse(s.resultDate);
    setFirst(db,
             db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                     {QStringLiteral("1"), s.patientType, s.admissionBox, QStringLiteral("PA"), s.itemID.trimmed(),
                      s.nurseRequestNum}),
             {{QStringLiteral("RecordStatus"), QStringLiteral("W")},
              {QStringLiteral("resultdate"), resulted.isValid() ? qdt::storage(resulted) : s.resultDate.trimmed()},
              {QStringLiteral("resultby"), s.user}});
}

// The request's refusal as the transaction finds it ("" when the save may go on).
QString requestRefusal(qdb::Database& db, const QString& requestNum, bool newResult)
{
    const qdb::RecordSet rs =
        db.query("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {requestNum.trimmed()});
    // No row becomes nullopt, which requestStatusRefusal turns into the "no longer exists"
    // refusal.
    return requestStatusRefusal(rs.isEmpty() ? std::nullopt : std::optional<QString>(rs.text(0, 0).trimmed()), newResult);
}

} // namespace

ChainScope::ChainScope()
{
    // Post-increment: only the scope that raises the depth from 0 to 1 empties the set.
    if (g_chainDepth++ == 0)
        chainWritten().clear();
}

ChainScope::~ChainScope()
{
    // Only the scope that brings the depth back to 0 empties the set, so nothing is kept between
    // dispatches.
    if (--g_chainDepth == 0)
        chainWritten().clear();
}

// Always false outside any scope.
bool ChainScope::wrote(const QString& requestNum) { return g_chainDepth > 0 && chainWritten().contains(key(requestNum)); }

void ChainScope::noteWritten(const QString& requestNum)
{
    // Outside any scope nothing is recorded.
    if (g_chainDepth > 0)
        chainWritten().insert(key(requestNum));
}

QString replacedMeanwhileText()
{
    return QStringLiteral("This request has been given a saved result on another workstation since this window opened. "
                          "Nothing was saved.");
}

QString requestStatusRefusal(const std::optional<QString>& status, bool newResult)
{
    if (!status)
        return QStringLiteral("This request no longer exists: it was removed on another workstation. Nothing was saved.");
    // "W" always passes, and "X" passes only for a new result. For example, a reopened result
    // (newResult false) with status "X" falls through to the "cancelled" refusal below. Any other
    // code gets the generic refusal, which quotes that code.
    if (*status == QLatin1String("W") || (newResult && *status == QLatin1String("X")))
        return {};
    if (*status == QLatin1String("R"))
        return QStringLiteral("This request was revoked on another workstation. Nothing was saved.");
    if (*status == QLatin1String("X"))
        return QStringLiteral("This result was cancelled on another workstation. Nothing was saved.");
    return QStringLiteral("This request was changed on another workstation (status \"%1\"). Nothing was saved.").arg(*status);
}

QString replaceQuestionText() { return QStringLiteral("This request already has a saved result. Replace it?"); }

std::optional<QString> storedLayout(qdb::Database& db, const QString& requestNum)
{
    const qdb::RecordSet rs =
        db.query("SELECT Layout FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?", {requestNum.trimmed()});
    // nullopt means no result row exists. An empty Layout comes back as "", which keeps the two
    // cases apart.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, 0);
}

QString replaceOtherWindowQuestion(const QString& window)
{
    return QStringLiteral("The result of this request was saved in the %1, not in this window, and is not shown here. "
                          "Replace it with what this window holds?")
        .arg(windowKnownAs(window));
}

QString otherWindowSavedMeanwhileText(const QString& window)
{
    return QStringLiteral("The result of this request was saved in the %1 on another workstation meanwhile; it was not "
                          "replaced. Nothing was saved.")
        .arg(windowKnownAs(window));
}

QString otherWindowNotPrintedText(const QString& window)
{
    return QStringLiteral("The result of this request was saved in the %1, not in this window. This window's form does "
                          "not print it: nothing was printed.")
        .arg(windowKnownAs(window));
}

QString otherWindowNotShownText(const QString& window)
{
    return QStringLiteral("The result of this request was saved in the %1, not in this window, and is not shown here.")
        .arg(windowKnownAs(window));
}

QString checkResultDate(const QString& resultDate)
{
    if (resultDate.trimmed().isEmpty())
        return QStringLiteral("The result date is empty. Please enter the date of the result.");
    if (!qdt::parse(resultDate).isValid())
        return QStringLiteral("The result date \"%1\" is not a date. Please enter the date and time of the result.")
            .arg(resultDate.trimmed());
    return {};
}

bool headerExists(qdb::Database& db, const QString& requestNum)
{
    return !db.call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {requestNum.trimmed()}).isEmpty();
}

ResultSaveOutcome saveResult(qdb::Database& db, const ResultSaveInput& in)
{
    ResultSaveOutcome out;
    // The date is checked before the transaction opens, so a bad date never starts one.
    if (const QString refusal = checkResultDate(in.header.resultDate); !refusal.isEmpty()) {
        out.refusal = refusal;
        return out;
    }
    const ResultHeaderInput& h = in.header;
    const QString request = h.requestNum.trimmed();
    // Each refusal below rolls back explicitly before it returns.
    qdb::Transaction tx(db);
    // The request and the save mode are read inside the (immediate) transaction: no other
    // workstation writes between.
    if (const QString refusal = requestRefusal(db, request, in.newResult); !refusal.isEmpty()) {
        tx.rollback();
        out.refusal = refusal;
        return out;
    }
    // "1" when a header exists, "0" when none does. This mode is the header procedure's first
    // argument and, by default, the values procedure's too.
    out.saveMode = headerExists(db, request) ? QStringLiteral("1") : QStringLiteral("0");
    // The mode is cleared so that a refused outcome carries no save mode.
    if (out.saveMode == QLatin1String("1") && !in.headerMayExist) {
        tx.rollback();
        out.saveMode.clear();
        out.refusal = replacedMeanwhileText();
        return out;
    }
    // Another window's result is replaced only when the user agreed to replace that window's.
    const std::optional<QString> stored = storedLayout(db, request);
    // The check is made with the window the user agreed to replace. When it denies writing, the
    // refusal names the window stored with the result.
    if (!storedResultAccess(stored, in.layout, in.replacesLayout).write) {
        tx.rollback();
        out.saveMode.clear();
        out.refusal = otherWindowSavedMeanwhileText(*stored);
        return out;
    }
    // Replacing it (the user agreed): nothing of the other window's result stays beside this window's.
    if (!storedResultAccess(stored, in.layout).write)
        db.call(QStringLiteral("CLINICAL_AREA..sp_PulmoClearResultValues"), {request});
    db.call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
            {out.saveMode, h.hospNum.trimmed(), h.idNum.trimmed(), request, h.itemID, stamp(h.transDate), stamp(h.resultDate),
             h.patientType, h.user, h.doctorCode, h.resultText});
    // An empty valuesFirstArgument sends the save mode ("0" or "1"); any other value, such as "1",
    // is sent as given, followed by valuesArguments in order.
    QVariantList values{in.valuesFirstArgument.isEmpty() ? out.saveMode : in.valuesFirstArgument};
    for (const QString& v : in.valuesArguments)
        values << v;
    db.call(in.valuesProcedure, values);
    // Runs after the header and values procedures, in the same transaction. It updates the
    // tbPulmoResult rows of the request and changes nothing when there are none.
    db.exec("UPDATE CLINICAL_AREA..tbPulmoResult SET Layout = ? WHERE RequestNum = ?", {in.layout, request});
    if (in.newResult)
        statusStep(db, request, in.status);
    tx.commit();
    // Recorded only after commit, so a rolled-back save never marks the request, and only while a
    // ChainScope is alive.
    ChainScope::noteWritten(request);
    out.saved = true;
    return out;
}

QString saveStatusOnly(qdb::Database& db, bool newResult, const QString& requestNum, const StatusStepInput& status)
{
    // A reopened saved result has no status step: "" is returned without a transaction.
    if (!newResult)
        return {};
    qdb::Transaction tx(db);
    // Checked as a new result, so status "W" or "X" lets the step run.
    if (const QString refusal = requestRefusal(db, requestNum, true); !refusal.isEmpty()) {
        tx.rollback();
        return refusal;
    }
    statusStep(db, requestNum, status);
    tx.commit();
    return {};
}

} // namespace results
