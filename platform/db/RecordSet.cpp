/*
 * Holds a fully fetched query result as column names and rows of QVariant, with a case-insensitive
 * name index that is rebuilt whenever the columns change. A cursor position serves the current-row
 * readers, which check it before use, and typed conversions are shared by the cursor and
 * random-access readers. For a result tied to a source table, setValue edits the current row in
 * place. update then writes only the changed fields back through Database::exec, guarded by a
 * WHERE clause that requires the row id and every originally read value to still match. On success
 * the read-time copy is refreshed, so a second update sends nothing until there are further edits.
 */
#include "RecordSet.h"
#include "Database.h"
#include "DateText.h"

#include <sqlite3.h>

namespace qdb {

RecordSet::RecordSet(QStringList columns, std::vector<QVariantList> rows) : m_columns(std::move(columns)), m_rows(std::move(rows))
{
    // Name look-ups go only through m_index, so it is built here and again wherever the columns
    // change, as in keepColumns.
    rebuildIndex();
}

void RecordSet::rebuildIndex()
{
    m_index.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].toUpper();
        // Duplicate names keep the first position: with columns "ID" and "id" the key "ID" maps to
        // 0, so the second column is reachable only by number.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

// The caller's name is upper-cased the same way the keys were, so look-up ignores case.
int RecordSet::columnIndex(const QString& field) const { return m_index.value(field.toUpper(), -1); }

int RecordSet::requireColumn(const QString& field) const
{
    const int c = columnIndex(field);
    if (c < 0)
        throw DbError(QString(), QStringLiteral("the result has no field \"%1\"").arg(field));
    return c;
}

const QVariantList& RecordSet::currentRow() const
{
    // eof covers an empty result, a position past the last row, and a negative position after
    // move(-1).
    if (eof())
        throw DbError(QString(), QStringLiteral("no current record (the result is empty or at its end)"));
    return m_rows[size_t(m_pos)];
}

QVariant RecordSet::value(int row, int col) const
{
    // Random access ignores the cursor; an out-of-range row or column gives a null QVariant, which
    // the typed converters read as empty, 0 or false, instead of throwing.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QVariant();
    return m_rows[size_t(row)].value(col);
}
// Unlike the numeric overload, an unknown name throws DbError here rather than giving null.
QVariant RecordSet::value(int row, const QString& field) const { return value(row, requireColumn(field)); }
QString RecordSet::text(int row, int col) const { return toText(value(row, col)); }
QString RecordSet::text(int row, const QString& field) const { return toText(value(row, field)); }

QVariant RecordSet::value(const QString& field) const
{
    const int c = requireColumn(field);
    return currentRow().value(c);
}
QVariant RecordSet::value(int col) const
{
    // The cursor readers by number throw on a bad column, unlike value(row, col).
    if (col < 0 || col >= columnCount())
        throw DbError(QString(), QStringLiteral("the result has no field number %1").arg(col));
    return currentRow().value(col);
}
QString RecordSet::text(const QString& field) const { return toText(value(field)); }
QString RecordSet::text(int col) const { return toText(value(col)); }
double RecordSet::number(const QString& field) const { return toNumber(value(field)); }
double RecordSet::number(int col) const { return toNumber(value(col)); }
// Rounds to the nearest integer rather than truncating: "2.6" gives 3, and null or non-numeric
// text gives 0.
qlonglong RecordSet::integer(const QString& field) const { return qRound64(toNumber(value(field))); }
bool RecordSet::boolean(const QString& field) const { return toBoolean(value(field)); }
bool RecordSet::boolean(int col) const { return toBoolean(value(col)); }
bool RecordSet::isNull(const QString& field) const { return value(field).isNull(); }

QDateTime RecordSet::date(const QString& field) const
{
    const QVariant v = value(field);
    // A null field gives an invalid QDateTime; a stored QDateTime is returned as it is, and any
    // other value goes through qdt::parse as text.
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return qdt::parse(v.toString());
}

QString RecordSet::toText(const QVariant& v)
{
    // Null becomes an empty string, so a null field cannot be told from an empty one through
    // text().
    if (v.isNull())
        return QString("");
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers read as whole numbers ("2", not "2.0")
        const double d = v.toDouble();
        // 'g' with 15 significant digits drops trailing zeros: 2.0 gives "2" and 0.1 gives "0.1"
        // rather than a 17-digit binary expansion.
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

double RecordSet::toNumber(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    // Text is trimmed first, so " 12 " reads as 12; text that does not parse, or a type with no
    // numeric form, gives 0 through the ok flag.
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? d : 0;
}

bool RecordSet::toBoolean(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Only these three words count as true; "false", "no" or any other word falls to the
        // numeric parse and gives false unless it is a non-zero number like "1" or "-2.5".
        const QString s = v.toString().trimmed().toLower();
        if (s == "true" || s == "yes" || s == "on")
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0;
    }
    // Values that are not text, such as numbers and bools, count as true when non-zero.
    return v.toDouble() != 0;
}

void RecordSet::setValue(const QString& field, const QVariant& v)
{
    if (!updatable())
        throw DbError(QString(), QStringLiteral("this result cannot be updated (it does not come from one table)"));
    const int c = requireColumn(field);
    // Called only for its check: it throws when there is no current row, before m_pos is used as
    // an index.
    currentRow();
    m_rows[size_t(m_pos)][c] = v;
}

void RecordSet::update(Database& db)
{
    if (!updatable())
        throw DbError(QString(), QStringLiteral("this result cannot be updated (it does not come from one table)"));
    currentRow();
    const size_t r = size_t(m_pos);
    QStringList sets;
    Params params;
    for (int c = 0; c < columnCount(); ++c) {
        const QVariant& now = m_rows[r][c];
        const QVariant& was = m_original[r][c];
        // A field counts as changed when its nullness or its value differs; only changed fields go
        // into SET, and with none nothing is sent.
        if (now.isNull() == was.isNull() && now == was)
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(m_columns[c]);
        params << now;
    }
    if (sets.isEmpty())
        return;
    // Optimistic check: every field must still hold what was read.
    QStringList conds{QStringLiteral("rowid = ?")};
    // Parameters are positional: the SET values come first, then the row id, then one original
    // value per column, in the order of the ? marks in the statement.
    params << m_rowIds[r];
    for (int c = 0; c < columnCount(); ++c) {
        // IS rather than = so that a field read as NULL matches NULL; with = such a field would
        // never match.
        conds << QStringLiteral("\"%1\" IS ?").arg(m_columns[c]);
        params << m_original[r][c];
    }
    const QString sql = QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(m_table, sets.join(", "), conds.join(" AND "));
    // Example for table "T" with columns A and B where only B changed: UPDATE "T" SET "B" = ?
    // WHERE rowid = ? AND "A" IS ? AND "B" IS ?, with four parameters.
    const int changed = db.exec(sql, params);
    // Zero rows changed means the row id is gone or some field no longer holds what was read.
    if (changed != 1)
        throw DbError(m_table, QStringLiteral("the record was changed or removed by another user since it was read; "
                                              "nothing was saved"));
    // The saved values become the baseline, so a later update compares against what was just
    // written.
    m_original[r] = m_rows[r];
}

} // namespace qdb

void qdb::RecordSet::keepColumns(int n)
{
    // An n at or above the column count changes nothing, and neither does an updatable result,
    // whose rows must stay aligned with m_original for update().
    if (n < 0 || n >= columnCount() || updatable())
        return; // an updatable row keeps its fields
    m_columns = m_columns.mid(0, n);
    rebuildIndex();
    // Rows already shorter than n are left as they are.
    for (QVariantList& row : m_rows)
        if (row.size() > n)
            row.resize(n);
}
