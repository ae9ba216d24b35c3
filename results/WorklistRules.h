#pragma once
#include <QString>
#include <QStringList>

// The result worklist's search: which procedure the mode and the search kind run, with which
// arguments. Pure, tested as a table.
namespace results {

struct WorklistCall {
    QString procedure;
    QStringList arguments;
};

// The search kinds, in the order the list shows them.
const QStringList& searchKinds();

// The call for a search: `cancellation` is the request cancellation mode, `kind` one of
// searchKinds(), `text` the search box as typed. A last-name text with a comma searches by last
// and first name: the text before the first comma and the text after it, both as typed.
WorklistCall worklistCall(bool cancellation, const QString& kind, const QString& text);

} // namespace results
