#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qdb {

class Database;

// A fully fetched result (a client-side cursor). Columns keep their order; field look-up by name is
// case-insensitive. Null fields read as empty text, 0 or false through the typed readers.
// A result read from one table (Database::queryTable) is updatable: change fields of the current row
// and call update(); it fails when another writer changed the row since it was read.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList columns, std::vector<QVariantList> rows);

    // Shape
    int columnCount() const { return int(m_columns.size()); }
    const QStringList& columns() const { return m_columns; }
    QString columnName(int col) const { return m_columns.value(col); }
    int columnIndex(const QString& field) const; // -1 when absent
    bool hasColumn(const QString& field) const { return columnIndex(field) >= 0; }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Random access
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& field) const;
    QString text(int row, int col) const;
    QString text(int row, const QString& field) const;
    const QVariantList& row(int r) const { return m_rows.at(size_t(r)); }
    // Keeps the first n columns of every row, in place (a list that shows fewer columns than the
    // result has need not copy its rows). An updatable result is left whole.
    void keepColumns(int n);

    // Cursor (current row), as the windows walk a result
    bool eof() const { return m_pos >= rowCount() || m_pos < 0; }
    bool bof() const { return m_pos < 0 || rowCount() == 0; }
    void moveFirst() { m_pos = 0; }
    void moveNext() { ++m_pos; }
    void moveLast() { m_pos = rowCount() - 1; }
    void move(int row) { m_pos = row; }
    int position() const { return m_pos; }

    QVariant value(const QString& field) const; // current row; throws DbError on unknown field or no row
    QVariant value(int col) const;
    QString text(const QString& field) const; // null -> ""
    QString text(int col) const;
    double number(const QString& field) const; // null or non-numeric -> 0
    double number(int col) const;
    qlonglong integer(const QString& field) const;
    bool boolean(const QString& field) const; // any non-zero number is on; "true"/"yes" too
    bool boolean(int col) const;
    QDateTime date(const QString& field) const; // invalid QDateTime when null or unreadable
    bool isNull(const QString& field) const;

    static double toNumber(const QVariant& v);
    static bool toBoolean(const QVariant& v);
    static QString toText(const QVariant& v);

    // Updatable rows
    bool updatable() const { return !m_table.isEmpty(); }
    QString sourceTable() const { return m_table; }
    void setValue(const QString& field, const QVariant& v); // current row, takes effect at update()
    void update(Database& db); // writes the current row's changes

private:
    friend class Database;
    int requireColumn(const QString& field) const;
    const QVariantList& currentRow() const;
    void rebuildIndex();

    QStringList m_columns;
    QHash<QString, int> m_index; // upper-cased name -> position (first wins)
    std::vector<QVariantList> m_rows;
    int m_pos = 0;

    // updatable: source table (internal name), row ids, values as read, pending changes per row
    QString m_table;
    std::vector<qlonglong> m_rowIds;
    std::vector<QVariantList> m_original;
};

} // namespace qdb
