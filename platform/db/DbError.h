#pragma once
#include <QString>
#include <stdexcept>

namespace qdb {

// Every failure of the database layer. what() names the statement or procedure and says what failed.
class DbError : public std::runtime_error {
public:
    DbError(const QString& where, const QString& what, int code = 0)
        : std::runtime_error((where.isEmpty() ? what : where + ": " + what).toStdString()), m_where(where), m_what(what),
          m_code(code)
    {}
    QString where() const { return m_where; }
    QString reason() const { return m_what; }
    QString message() const { return QString::fromStdString(std::runtime_error::what()); }
    int code() const { return m_code; } // SQLite result code, 0 when not from SQLite
private:
    QString m_where, m_what;
    int m_code;
};

} // namespace qdb
