/*
 * Decides which result windows a request opens, then opens them. clientWindow maps the client
 * name, and layoutWindow maps the client name plus the request's form type, to a window name.
 * chain1Plan and chain2Plan turn those names and an optional request row into steps, where each
 * step either shows a message or opens a window; dispatchPlan joins the two plans. OpenResultForm
 * reads the rows from CLINICAL_AREA tables and runs both plans in order while one ChainScope
 * lives.
 */
#include "results/Dispatch.h"

#include "core/Openers.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "results/ResultSaver.h"

namespace results {

// An empty result means the client has no window of its own, and chain1Plan then opens nothing.
QString clientWindow(const QString& client)
{
    if (client == QLatin1String("VOKA"))
        return QStringLiteral("frmResult_VOKA");
    if (client == QLatin1String("GOLNEX") || client == QLatin1String("GOLVEX"))
        return QStringLiteral("frmABGResult");
    return {};
}

// For example, client "XYZ" with form type "A" gives frmResultVer3, while "XYZ" with "B" gives
// empty. TRAVO is the only client with a window for "B".
QString layoutWindow(const QString& client, const QString& formtype)
{
    if (client == QLatin1String("TRAVO")) {
        if (formtype == QLatin1String("A"))
            return QStringLiteral("frmResult");
        if (formtype == QLatin1String("B"))
            return QStringLiteral("frmResultPeak");
        return {};
    }
    if (formtype != QLatin1String("A"))
        return {};
    if (client == QLatin1String("GAV"))
        return QStringLiteral("frmResultVer1");
    if (client == QLatin1String("NEXOW"))
        return QStringLiteral("frmResultVer2");
    return QStringLiteral("frmResultVer3");
}

QString windowCaption(const QString& window)
{
    // These four window names get "Result Entry"; every other window gets "Pulmonary Result".
    if (window == QLatin1String("frmResult_VOKA") || window == QLatin1String("frmResultVer1") ||
        window == QLatin1String("frmResult_BEZ") || window == QLatin1String("frmResult_JAT"))
        return QStringLiteral("Result Entry");
    return QStringLiteral("Pulmonary Result");
}

QList<DispatchStep> chain1Plan(const QString& client, DispatchSource source, const std::optional<RequestRow>& row)
{
    // The client's own window. The inquiry says "No data found." for every client without a log
    // book row; the worklist only when the client has a window of its own.
    const QString window = clientWindow(client);
    if (!row) {
        // Example: a worklist dispatch for a client with no window and no row returns an empty
        // plan, whereas an inquiry for the same client shows "No data found.".
        if (source == DispatchSource::Inquiry || !window.isEmpty())
            return {{DispatchStep::Message, {}, {}, QStringLiteral("No data found.")}};
        return {};
    }
    if (window.isEmpty())
        return {};
    return {{DispatchStep::Open, window, *row, {}}};
}

QList<DispatchStep> chain2Plan(const QString& client, DispatchSource source, const std::optional<RequestRow>& row)
{
    // The layout's window; without a row the inquiry tells TRAVO and GAV, nothing else is said.
    if (!row) {
        if (source == DispatchSource::Inquiry && (client == QLatin1String("TRAVO") || client == QLatin1String("GAV")))
            return {{DispatchStep::Message, {}, {}, QStringLiteral("No data found.")}};
        return {};
    }
    // Trimming lets a padded form type such as "A " still match.
    const QString window = layoutWindow(client, row->formtype.trimmed());
    if (window.isEmpty())
        return {};
    return {{DispatchStep::Open, window, *row, {}}};
}

QList<DispatchStep> dispatchPlan(const QString& client, DispatchSource source, const std::optional<RequestRow>& chain1,
                                 const std::optional<RequestRow>& chain2)
{
    // All chain1 steps come before the chain2 steps.
    return chain1Plan(client, source, chain1) + chain2Plan(client, source, chain2);
}

namespace {

std::optional<RequestRow> rowOf(const qdb::RecordSet& rs)
{
    // Only the first row of the record set is used.
    if (rs.isEmpty())
        return std::nullopt;
    // When there is no Formtype column, the form type is empty, and layoutWindow maps that to no
    // window.
    return RequestRow{rs.text(0, "HospNum"), rs.text(0, "IDNum"), rs.text(0, "RequestNum"),
                      rs.hasColumn("Formtype") ? rs.text(0, "Formtype") : QString("")};
}

// Matches on both request number and status, so a request in another status yields nullopt.
std::optional<RequestRow> requestIn(qdb::Database& db, const QString& requestNum, const char* status)
{
    return rowOf(db.query("SELECT * FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ? AND RequestStatus = ?",
                          {requestNum, QString::fromLatin1(status)}));
}

} // namespace

std::optional<RequestRow> chargedRequest(qdb::Database& db, const QString& requestNum) { return requestIn(db, requestNum, "X"); }

namespace {

void run(const QList<DispatchStep>& steps, bool showRecord)
{
    for (const DispatchStep& s : steps) {
        if (s.kind == DispatchStep::Message) {
            qui::msgBox(s.text, qui::vbOKOnly, QStringLiteral("Message"));
            continue;
        }
        openers::ResultEntry h;
        h.PatHospNum = s.row.hospNum;
        h.PatIdNum = s.row.idNum;
        h.PatRequestNum = s.row.requestNum;
        h.ShowRecord = showRecord;
        // Every step of kind Open opens the same way; only the window name and its caption differ
        // between steps.
        openers::openOrTell(s.window, windowCaption(s.window), h);
    }
}

} // namespace

void OpenResultForm(qdb::Database& db, const QString& client, DispatchSource source, const QString& requestNum, bool showRecord)
{
    const ChainScope chain; // the results this dispatch's windows write
    if (source == DispatchSource::Worklist) {
        // One row, read before the first window opens, serves both chains.
        const std::optional<RequestRow> row = chargedRequest(db, requestNum);
        run(chain1Plan(client, source, row), showRecord);
        run(chain2Plan(client, source, row), showRecord);
        return;
    }
    // Other sources feed chain1 from the log book row, whatever its status, and chain2 from the
    // master row with status "W". As a result, the two chains can see different rows.
    run(chain1Plan(client, source,
                   rowOf(db.query("SELECT * FROM CLINICAL_AREA..tbPulmoLogBook WHERE RequestNum = ?", {requestNum}))),
        showRecord);
    run(chain2Plan(client, source, requestIn(db, requestNum, "W")), showRecord);
}

} // namespace results
