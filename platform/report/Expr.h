#pragma once
#include "platform/db/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Formulas of report templates: arithmetic, comparisons, if/then/else, text, date parts, formatting
// and aggregates, computed over the fields of rows already fetched. A formula has no way to reach the
// database or a file: it knows only the values its context hands it.
namespace qrep {

struct Value {
    enum Kind { Null, Number, Money, Text, Date, Bool };
    Kind kind = Null;
    double number = 0;
    qdb::Money money;
    QString text;
    QDateTime date;
    bool flag = false;

    static Value null() { return Value(); }
    static Value ofNumber(double d)
    {
        Value v;
        v.kind = Number;
        v.number = d;
        return v;
    }
    static Value ofMoney(qdb::Money m)
    {
        Value v;
        v.kind = Money;
        v.money = m;
        return v;
    }
    static Value ofText(const QString& s)
    {
        Value v;
        v.kind = Text;
        v.text = s;
        return v;
    }
    static Value ofDate(const QDateTime& d)
    {
        Value v;
        v.kind = d.isValid() ? Date : Null;
        v.date = d;
        return v;
    }
    static Value ofBool(bool b)
    {
        Value v;
        v.kind = Bool;
        v.flag = b;
        return v;
    }
    bool isNull() const { return kind == Null; }
    bool truth() const; // conditions: true, a non-zero number, a non-empty text
    QString toText() const; // as a text shows it (money "#,##0.00", dates MM/dd/yyyy)
    QString format(const QString& pattern) const; // with a number or date pattern
    QVariant toVariant() const; // a date as QDateTime, money as qdb::Money
};

struct ExprNode;

// A parsed formula. Parsing fails with ReportError naming what is wrong.
class Expr {
public:
    Expr() = default;
    static Expr parse(const QString& text);
    bool isEmpty() const { return !m_root; }
    const ExprNode* root() const { return m_root.get(); }
    QString text() const { return m_text; }
    // Names the formula reads: fields (plain or Table.Field); aggregates' group names.
    QStringList fieldNames() const;

private:
    std::shared_ptr<const ExprNode> m_root;
    QString m_text;
};

// What a formula sees: the fields of the current row, other tables' first rows, parameters,
// formula fields, the print date, and the report's rows for aggregates.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    // A field of the current row ("Name" or "Table.Name"); found = false when none has that name.
    virtual Value field(const QString& name, bool* found) = 0;
    virtual Value parameter(const QString& name, bool* found) = 0;
    virtual Value formula(const QString& name, bool* found) = 0;
    virtual QDateTime printDate() = 0;
    // Aggregates over the rows of a scope: `group` empty = the scope the formula stands in (the
    // group of its header or footer, else the report); else the named group around the current row.
    // func: sum, count, distinct, avg, min, max, running, percent.
    virtual Value aggregate(const QString& func, const ExprNode* arg, const QString& group) = 0;
};

// Evaluates a formula; errors (an unknown name, text times a number) throw ReportError.
Value evaluate(const Expr& e, ExprContext& ctx);
Value evaluate(const ExprNode* n, ExprContext& ctx);

// Value arithmetic, used by the aggregates too.
Value add(const Value& a, const Value& b);
int compareValues(const Value& a, const Value& b); // nulls first; texts without regard to case
Value valueOf(const QVariant& v, bool money); // a database value (money: as qdb::Money)

} // namespace qrep
