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

    // Refused because the database stayed locked by another connection past the busy wait. Such an
    // error says only the program's words (what() and reason() alike); where() still names what was
    // refused, for the log.
    bool busy() const { return (m_code & 0xff) == kSqliteBusy; }
    static DbError busyRefusal(const QString& where, const QString& words, int code = kSqliteBusy)
    {
        return DbError(where, words, code, Bare{});
    }

private:
    static constexpr int kSqliteBusy = 5; // SQLITE_BUSY, and its extended codes in the high bits
    struct Bare {};
    DbError(const QString& where, const QString& what, int code, Bare)
        : std::runtime_error(what.toStdString()), m_where(where), m_what(what), m_code(code)
    {}
    QString m_where, m_what;
    int m_code;
};

} // namespace qdb
