#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace qdb {
class Database;
}

// OpenResultForm, the dispatch rule: which result windows open for a request, one after the other,
// by the client code and the exam's result form (Formtype). The plan is a pure function; one
// executor reads the rows, follows the plan and opens each window through the opener registry.
namespace results {

// The request row a chain hands its window.
struct RequestRow {
    QString hospNum;
    QString idNum;
    QString requestNum;
    QString formtype;
};

// Where the rows come from: the worklist (the request in "X" for both chains) or the result inquiry
// (the log book row for the first chain, the request in "W" for the second).
enum class DispatchSource { Worklist, Inquiry };

struct DispatchStep {
    enum Kind { Open, Message } kind = Open;
    QString window; // Open: the window's name
    RequestRow row; // Open: what it is handed
    QString text; // Message: what is said ("No data found.", title "Message")
};

// The first chain's window for the client ("" when none).
QString clientWindow(const QString& client);
// The second chain's window for the client and the trimmed form type ("" when none).
QString layoutWindow(const QString& client, const QString& formtype);
// The caption a window is known by in "<caption> is not available yet.".
QString windowCaption(const QString& window);

// Each chain's steps, and the whole plan: the first chain, then the second.
QList<DispatchStep> chain1Plan(const QString& client, DispatchSource source, const std::optional<RequestRow>& row);
QList<DispatchStep> chain2Plan(const QString& client, DispatchSource source, const std::optional<RequestRow>& row);
// The steps, in order, for the client and the rows each chain read (none: no row).
QList<DispatchStep> dispatchPlan(const QString& client, DispatchSource source, const std::optional<RequestRow>& chain1,
                                 const std::optional<RequestRow>& chain2);

// Reads the rows of request `requestNum` from `db`, then follows the plan: each window is opened
// modally with ShowRecord as given (false from the worklist, true from the inquiry), and the next
// step waits until it has closed. A window not built yet says "<caption> is not available yet.".
void OpenResultForm(qdb::Database& db, const QString& client, DispatchSource source, const QString& requestNum, bool showRecord);

// The request row in "X" (the worklist's request statement), none when it is no longer charged.
std::optional<RequestRow> chargedRequest(qdb::Database& db, const QString& requestNum);

} // namespace results
