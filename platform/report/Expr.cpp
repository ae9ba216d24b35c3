/*
 * Turns report formula text into a tree of ExprNode and evaluates that tree against an
 * ExprContext, which supplies fields, parameters, formula fields, aggregates and the print date.
 * Parser is a recursive-descent parser with one token of lookahead: next() always refills m_tok.
 * Precedence runs from lowest to highest: if/then/else, or, and, not, one comparison, + - &, * /
 * mod, unary sign, then primaries. Expr::parse builds the tree once and shares it, and evaluate
 * walks it on each use. Along the way, arith handles numbers, money and dates, call handles the
 * named functions, and compareValues orders mixed kinds. Both parse and evaluation errors throw
 * ReportError with a message meant for the report's user.
 */
#include "platform/report/Expr.h"

#include "platform/report/Format.h"
#include "platform/report/Template.h"

#include <QLocale>
#include <QSet>
#include <cmath>

namespace qrep {

// Which members matter depends on kind. Const reads value, and for a written number name also
// keeps its digits. Field, Param and Formula read name. Binary and Call keep the operator or the
// lowered function name in name and their operands in args. If always has exactly three args.
struct ExprNode {
    enum Kind { Const, Field, Param, Formula, Neg, Not, Binary, If, Call };
    Kind kind = Const;
    QString name; // field/param/formula name, operator or function
    Value value; // Const
    std::vector<std::unique_ptr<ExprNode>> args;
};

namespace {

// Every parse error passes through here, so each message quotes the whole formula text and not
// only the offending token.
[[noreturn]] void fail(const QString& text, const QString& what)
{
    throw ReportError(QStringLiteral("The formula \"%1\": %2").arg(text, what));
}

// A Param or Formula token carries its name without the leading '?' or '@'. A Str token carries
// the text with its quotes removed and doubled quotes undone.
struct Tok {
    enum Kind { End, Num, Str, Name, Op, Param, Formula };
    Kind kind = End;
    QString text;
};

bool knownFunction(const QString& f);

class Parser {
public:
    // Reads the first token at once, so from construction on m_tok is always the lookahead that
    // the grammar methods inspect.
    explicit Parser(const QString& s) : m_s(s) { next(); }

    std::unique_ptr<ExprNode> parseAll()
    {
        auto n = expr();
        // Anything left after a complete expression is an error rather than being ignored: "a b"
        // parses a, then stops at the Name "b".
        if (m_tok.kind != Tok::End)
            fail(m_s, QStringLiteral("\"%1\" is not expected here").arg(m_tok.text));
        return n;
    }

private:
    void next()
    {
        // Skips blanks, then classifies by the first character: number, quoted text, name (plain,
        // '?' or '@'), two-character operator, then one-character operator. Any other character
        // fails. At the end of the input m_tok stays End.
        const int n = int(m_s.size());
        while (m_pos < n && m_s[m_pos].isSpace())
            ++m_pos;
        m_tok = Tok();
        if (m_pos >= n)
            return;
        const QChar c = m_s[m_pos];
        if (c.isDigit() || (c == '.' && m_pos + 1 < n && m_s[m_pos + 1].isDigit())) {
            int e = m_pos;
            while (e < n && (m_s[e].isDigit() || m_s[e] == '.'))
                ++e;
            m_tok = Tok{Tok::Num, m_s.mid(m_pos, e - m_pos)};
            m_pos = e;
            return;
        }
        // Either quote kind opens a text, and only the same kind closes it. A doubled quote inside
        // stands for one: 'it''s' gives it's.
        if (c == '\'' || c == '"') {
            QString out;
            int i = m_pos + 1;
            for (;;) {
                if (i >= n)
                    fail(m_s, QStringLiteral("a quoted text is not closed"));
                if (m_s[i] == c) {
                    if (i + 1 < n && m_s[i + 1] == c) {
                        out += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                out += m_s[i++];
            }
            m_tok = Tok{Tok::Str, out};
            // i is on the closing quote here, so i + 1 resumes after it.
            m_pos = i + 1;
            return;
        }
        // '#' and '$' may appear inside a name but cannot start one. Only letters, '_', '?' and
        // '@' start a name token.
        auto nameChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == '_' || ch == '#' || ch == '$'; };
        if (c.isLetter() || c == '_' || c == '?' || c == '@') {
            // For '?' and '@', the sigil is stepped over before scanning and dropped from the
            // token text afterwards.
            int e = m_pos + ((c == '?' || c == '@') ? 1 : 0);
            // A dot continues the name only when a letter follows it, so "Orders.Total" is one
            // name, while in "x.5" the name stops at "x".
            while (e < n && (nameChar(m_s[e]) || (m_s[e] == '.' && e + 1 < n && m_s[e + 1].isLetter())))
                ++e;
            const QString word = m_s.mid(m_pos, e - m_pos);
            m_pos = e;
            if (c == '?')
                m_tok = Tok{Tok::Param, word.mid(1)};
            else if (c == '@')
                m_tok = Tok{Tok::Formula, word.mid(1)};
            else
                m_tok = Tok{Tok::Name, word};
            // A lone '?' or '@' leaves an empty name and is rejected. A plain Name cannot be empty
            // because its first character was already taken.
            if ((m_tok.kind != Tok::Name && m_tok.text.isEmpty()))
                fail(m_s, QStringLiteral("a name is missing after \"%1\"").arg(c));
            return;
        }
        // Pairs are tried before single characters so that "<=" is not read as "<" followed by
        // "=". "!" exists only in "!=", so a lone "!" falls through to the failure below.
        static const QStringList two = {"<>", "<=", ">=", "!="};
        const QString pair = m_s.mid(m_pos, 2);
        if (two.contains(pair)) {
            m_tok = Tok{Tok::Op, pair};
            m_pos += 2;
            return;
        }
        if (QStringLiteral("+-*/&=<>(),").contains(c)) {
            m_tok = Tok{Tok::Op, QString(c)};
            ++m_pos;
            return;
        }
        fail(m_s, QStringLiteral("\"%1\" is not part of a formula").arg(c));
    }

    // Keywords such as if, then, and, or, not and mod arrive as Name tokens and match
    // case-insensitively, so "AND" works and a field spelled like a keyword cannot be named bare.
    bool isWord(const char* w) const
    {
        return m_tok.kind == Tok::Name && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* o) const { return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(o); }
    void expectOp(const char* o)
    {
        if (!isOp(o))
            fail(m_s, QStringLiteral("\"%1\" expected").arg(QLatin1String(o)));
        next();
    }

    // Builds a two-operand node whose name is the operator as evaluate and arith compare it.
    static std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> a, std::unique_ptr<ExprNode> b)
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<ExprNode> expr()
    {
        // "if" is handled only at the lowest level, so each branch is a full expression: in "if a
        // then b else c + 1" the else branch is c + 1.
        if (isWord("if")) {
            next();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::If;
            n->args.push_back(expr());
            if (!isWord("then"))
                fail(m_s, QStringLiteral("\"then\" expected"));
            next();
            n->args.push_back(expr());
            if (isWord("else")) {
                next();
                n->args.push_back(expr());
            } else {
                // A missing else stores a default Const, whose value evaluate returns as the empty
                // value when the condition is false.
                auto none = std::make_unique<ExprNode>();
                n->args.push_back(std::move(none));
            }
            return n;
        }
        return orExpr();
    }
    std::unique_ptr<ExprNode> orExpr()
    {
        // or and and loop to the left, so "a or b or c" becomes ((a or b) or c). and binds tighter
        // than or.
        auto a = andExpr();
        while (isWord("or")) {
            next();
            a = binary("or", std::move(a), andExpr());
        }
        return a;
    }
    std::unique_ptr<ExprNode> andExpr()
    {
        auto a = notExpr();
        while (isWord("and")) {
            next();
            a = binary("and", std::move(a), notExpr());
        }
        return a;
    }
    std::unique_ptr<ExprNode> notExpr()
    {
        // not sits above comparisons, so "not a = b" means not (a = b). The recursion allows "not
        // not x".
        if (isWord("not")) {
            next();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Not;
            n->args.push_back(notExpr());
            return n;
        }
        return cmp();
    }
    std::unique_ptr<ExprNode> cmp()
    {
        // Takes at most one comparison. In "a < b < c" the second "<" is left over and parseAll
        // fails. "!=" is stored as "<>", so evaluate has only one spelling to check.
        auto a = addExpr();
        for (const char* op : {"=", "<>", "!=", "<=", ">=", "<", ">"})
            if (isOp(op)) {
                next();
                return binary(QString::fromLatin1(op) == "!=" ? QStringLiteral("<>") : QString::fromLatin1(op), std::move(a),
                              addExpr());
            }
        return a;
    }
    std::unique_ptr<ExprNode> addExpr()
    {
        auto a = mul();
        // "&" (joining texts) shares precedence with + and -, so "a & b + c" is (a & b) + c.
        while (isOp("+") || isOp("-") || isOp("&")) {
            const QString op = m_tok.text;
            next();
            a = binary(op, std::move(a), mul());
        }
        return a;
    }
    std::unique_ptr<ExprNode> mul()
    {
        auto a = unary();
        while (isOp("*") || isOp("/") || isWord("mod")) {
            // mod is a word operator. It is lowered so that "MOD" is stored as "mod", the spelling
            // arith tests.
            const QString op = m_tok.text.toLower();
            next();
            a = binary(op, std::move(a), unary());
        }
        return a;
    }
    std::unique_ptr<ExprNode> unary()
    {
        // Signs nest: "--5" becomes Neg(Neg(5)). A leading + is dropped without a node.
        if (isOp("-")) {
            next();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Neg;
            n->args.push_back(unary());
            return n;
        }
        if (isOp("+")) {
            next();
            return unary();
        }
        return primary();
    }
    std::unique_ptr<ExprNode> primary()
    {
        auto n = std::make_unique<ExprNode>();
        switch (m_tok.kind) {
        // fail never returns, so the End and Op cases cannot fall into the next case.
        case Tok::End: fail(m_s, QStringLiteral("it ends too early"));
        case Tok::Num: {
            n->kind = ExprNode::Const;
            bool ok = false;
            const double d = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(m_s, QStringLiteral("\"%1\" is not a number").arg(m_tok.text));
            n->value = Value::ofNumber(d);
            // Keeps the written digits, for example "0.1", so evaluate can turn a literal met by
            // money back into the exact decimal instead of the double.
            n->name = m_tok.text; // the exact decimal, for money arithmetic
            next();
            return n;
        }
        case Tok::Str:
            n->kind = ExprNode::Const;
            n->value = Value::ofText(m_tok.text);
            next();
            return n;
        case Tok::Param:
            n->kind = ExprNode::Param;
            n->name = m_tok.text;
            next();
            return n;
        case Tok::Formula:
            n->kind = ExprNode::Formula;
            n->name = m_tok.text;
            next();
            return n;
        case Tok::Op:
            if (isOp("(")) {
                next();
                auto inner = expr();
                expectOp(")");
                return inner;
            }
            fail(m_s, QStringLiteral("\"%1\" is not expected here").arg(m_tok.text));
        // Only Name tokens leave the switch and reach the keyword, call and field handling below.
        case Tok::Name: break;
        }
        const QString word = m_tok.text;
        const QString low = word.toLower();
        next();
        if (low == "true" || low == "false") {
            n->kind = ExprNode::Const;
            n->value = Value::ofBool(low == "true");
            return n;
        }
        // "null" yields a Const with a default value, the empty value.
        if (low == "null") {
            n->kind = ExprNode::Const;
            return n;
        }
        // "if" gets here only where an operand is expected, as in "1 + if ...". Brackets route it
        // back through expr(), which accepts it.
        if (low == "if")
            fail(m_s, QStringLiteral("\"if\" in the middle of a formula needs brackets"));
        // A name directly followed by "(" is a call. The name is lowered so calls are
        // case-insensitive, and an unknown function fails at parse time rather than at evaluation.
        if (isOp("(")) {
            next();
            n->kind = ExprNode::Call;
            n->name = low;
            if (!knownFunction(low))
                fail(m_s, QStringLiteral("there is no function %1()").arg(word));
            // An empty list such as "today()" is allowed. Each argument is a full expression, so
            // an if may appear unbracketed inside a call.
            if (!isOp(")")) {
                for (;;) {
                    n->args.push_back(expr());
                    if (isOp(",")) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            expectOp(")");
            return n;
        }
        // Any other name is a field reference, kept as written. Whether the field exists is
        // checked only when evaluate asks the context.
        n->kind = ExprNode::Field;
        n->name = word;
        return n;
    }

    QString m_s;
    int m_pos = 0;
    Tok m_tok;
};

const QSet<QString>& aggregateNames()
{
    // Includes alias spellings. call() folds each alias into one name before handing the aggregate
    // to the context.
    static const QSet<QString> s = {"sum", "count", "distinct", "distinctcount", "avg",    "average",
                                    "min", "max",   "running",  "runningsum",    "percent"};
    return s;
}

bool knownFunction(const QString& f)
{
    // The parser accepts exactly these names plus the aggregates. call() must handle each one,
    // otherwise a formula that parsed throws at evaluation.
    static const QSet<QString> plain = {"year",  "month",     "day",   "weekday", "hour",   "minute",   "monthname",
                                        "date",  "printdate", "today", "days",    "format", "text",     "upper",
                                        "lower", "trim",      "len",   "left",    "right",  "coalesce", "isnull",
                                        "abs",   "round",     "money", "number"};
    return plain.contains(f) || aggregateNames().contains(f);
}

void collect(const ExprNode* n, QStringList& out)
{
    // Walks depth-first and keeps duplicates. A bare field name given as an aggregate's group
    // argument is collected too.
    if (!n)
        return;
    if (n->kind == ExprNode::Field)
        out << n->name;
    for (const auto& a : n->args)
        collect(a.get(), out);
}

// Money and a plain number meet as money; the number is taken as the decimal it was written as.
std::optional<qdb::Decimal> decimalOf(const Value& v)
{
    // Only a plain number converts. Money, text and the rest give no decimal, which the callers
    // turn into a type error.
    if (v.kind == Value::Number)
        return qdb::Decimal::fromDouble(v.number);
    return std::nullopt;
}

[[noreturn]] void typeFail(const QString& op, const Value& a, const Value& b)
{
    // names is indexed by the kind's numeric value, so its order must follow the order of
    // Value::Kind.
    static const char* names[] = {"nothing", "a number", "an amount", "a text", "a date", "a truth value"};
    throw ReportError(
        QStringLiteral("A formula cannot compute %1 %2 %3.").arg(QLatin1String(names[a.kind]), op, QLatin1String(names[b.kind])));
}

Value arith(const QString& op, const Value& a, const Value& b)
{
    // The checks run in this order. "&" comes first, so joining works even with an empty operand
    // ("a" & null gives "a"). Then any empty operand makes the result empty. Then + with any text
    // joins, so 1 + "x" gives "1x".
    if (op == "&")
        return Value::ofText(a.toText() + b.toText());
    if (a.isNull() || b.isNull())
        return Value();
    if (op == "+" && (a.kind == Value::Text || b.kind == Value::Text))
        return Value::ofText(a.toText() + b.toText());
    using K = Value::Kind;
    if (a.kind == K::Number && b.kind == K::Number) {
        if (op == "+")
            return Value::ofNumber(a.number + b.number);
        if (op == "-")
            return Value::ofNumber(a.number - b.number);
        if (op == "*")
            return Value::ofNumber(a.number * b.number);
        if (op == "/")
            return b.number == 0 ? Value() : Value::ofNumber(a.number / b.number);
        if (op == "mod")
            return b.number == 0 ? Value() : Value::ofNumber(std::fmod(a.number, b.number));
    }
    if (a.kind == K::Money || b.kind == K::Money) {
        auto asMoney = [](const Value& v) -> std::optional<qdb::Money> {
            if (v.kind == K::Money)
                return v.money;
            if (v.kind == K::Number)
                return qdb::Money::fromDouble(v.number);
            return std::nullopt;
        };
        // For + and -, a plain number beside money is converted with Money::fromDouble. Text,
        // dates or truth values beside money fail.
        if (op == "+" || op == "-") {
            const auto x = asMoney(a), y = asMoney(b);
            if (!x || !y)
                typeFail(op, a, b);
            return Value::ofMoney(op == "+" ? *x + *y : *x - *y);
        }
        if (op == "*") {
            // Money times money fails, because decimalOf of the second money gives nothing. Either
            // order of money and number is accepted.
            const Value& m = a.kind == K::Money ? a : b;
            const Value& f = a.kind == K::Money ? b : a;
            const auto d = decimalOf(f);
            if (!d)
                typeFail(op, a, b);
            return Value::ofMoney(m.money.times(*d));
        }
        if (op == "/") {
            if (a.kind == K::Money && b.kind == K::Money) {
                if (b.money.centavos() == 0)
                    return Value();
                // Money divided by money is a plain ratio of centavos: 10.00 / 4.00 is 1000 / 400
                // = 2.5.
                return Value::ofNumber(double(a.money.centavos()) / double(b.money.centavos()));
            }
            if (a.kind == K::Money) {
                const auto d = decimalOf(b);
                if (!d)
                    typeFail(op, a, b);
                // Example: 10.00 / 0.3 has units 3 and scale 1, so p = 10, and 1000 × 10 / 3
                // rounds to 3333 centavos, or 33.33. When mulDivRounded reports failure, the
                // result is empty. A number divided by money reaches typeFail.
                if (d->units == 0)
                    return Value();
                // m / (units / 10^scale) = m * 10^scale / units, rounded once.
                qint64 out;
                qint64 p = 1;
                for (int i = 0; i < d->scale; ++i)
                    p *= 10;
                if (!qdb::mulDivRounded(a.money.centavos(), p, d->units, &out))
                    return Value();
                return Value::ofMoney(qdb::Money::fromCentavos(out));
            }
        }
        typeFail(op, a, b);
    }
    // Adds whole days, the number rounded first: date + 1.6 adds 2 days, and date - 1.6 adds -2. A
    // number plus a date, in that order, is not accepted.
    if (a.kind == K::Date && b.kind == K::Number && (op == "+" || op == "-"))
        return Value::ofDate(a.date.addDays(qint64(std::llround(op == "+" ? b.number : -b.number))));
    // The difference in calendar days, with times ignored: the 5th minus the 1st of the same month
    // gives 4.
    if (a.kind == K::Date && b.kind == K::Date && op == "-")
        return Value::ofNumber(double(b.date.date().daysTo(a.date.date())));
    typeFail(op, a, b);
}

QDateTime dateArg(const Value& v)
{
    // Text is read through dateOf. Every other kind gives an invalid QDateTime, which callers
    // treat as "no date".
    if (v.kind == Value::Date)
        return v.date;
    if (v.kind == Value::Text)
        return dateOf(v.text);
    return QDateTime();
}

double numberArg(const Value& v, bool* ok)
{
    *ok = true;
    if (v.kind == Value::Number)
        return v.number;
    if (v.kind == Value::Money)
        return v.money.toDouble();
    if (v.kind == Value::Bool)
        return v.flag ? 1 : 0;
    if (v.kind == Value::Text)
        return v.text.trimmed().toDouble(ok);
    *ok = false;
    return 0;
}

Value call(const ExprNode* n, ExprContext& ctx)
{
    const QString& f = n->name;
    const size_t argc = n->args.size();
    // need throws when the argument count is outside [lo, hi]. For plain functions the arguments
    // are evaluated before need runs, so an argument's own error can surface first.
    auto need = [&](size_t lo, size_t hi) {
        if (argc < lo || argc > hi)
            throw ReportError(QStringLiteral("The formula function %1() takes %2 values.")
                                  .arg(f, lo == hi ? QString::number(lo) : QStringLiteral("%1 to %2").arg(lo).arg(hi)));
    };
    // Aggregates are not evaluated here. The context receives the first argument's node and the
    // group name, and works out the value over the rows itself.
    if (aggregateNames().contains(f)) {
        need(1, 2);
        QString group;
        if (argc == 2) {
            const ExprNode* g = n->args[1].get();
            // The group must be written as a bare name or a quoted text. sum(Amount, Region) and
            // sum(Amount, 'Region') both name the group "Region", and neither is evaluated.
            if (g->kind != ExprNode::Field && !(g->kind == ExprNode::Const && g->value.kind == Value::Text))
                throw ReportError(QStringLiteral("The second value of %1() names a group.").arg(f));
            group = g->kind == ExprNode::Field ? g->name : g->value.text;
        }
        QString func = f;
        if (func == "distinctcount")
            func = QStringLiteral("distinct");
        if (func == "average")
            func = QStringLiteral("avg");
        if (func == "runningsum")
            func = QStringLiteral("running");
        return ctx.aggregate(func, n->args[0].get(), group);
    }
    std::vector<Value> a;
    for (const auto& x : n->args)
        a.push_back(evaluate(x.get(), ctx));
    if (f == "year" || f == "month" || f == "day" || f == "weekday" || f == "hour" || f == "minute") {
        need(1, 1);
        const QDateTime d = dateArg(a[0]);
        // A value that is not a date and does not read as one gives the empty value instead of
        // failing.
        if (!d.isValid())
            return Value();
        if (f == "year")
            return Value::ofNumber(d.date().year());
        if (f == "month")
            return Value::ofNumber(d.date().month());
        if (f == "day")
            return Value::ofNumber(d.date().day());
        if (f == "hour")
            return Value::ofNumber(d.time().hour());
        if (f == "minute")
            return Value::ofNumber(d.time().minute());
        // Qt numbers Monday 1 through Sunday 7. The % 7 + 1 shifts this so Sunday is 1, Monday 2
        // and Saturday 7.
        return Value::ofNumber(d.date().dayOfWeek() % 7 + 1); // Sunday = 1
    }
    if (f == "monthname") {
        need(1, 1);
        bool ok;
        const QDateTime d = dateArg(a[0]);
        // Accepts either a date or a month number. Both monthname(3) and a date in March give the
        // US English name, whatever the system locale.
        int m = d.isValid() ? d.date().month() : int(numberArg(a[0], &ok));
        if (!d.isValid() && !ok)
            return Value();
        if (m < 1 || m > 12)
            return Value();
        static const QLocale us(QLocale::English, QLocale::UnitedStates);
        return Value::ofText(us.monthName(m));
    }
    if (f == "date") {
        need(1, 3);
        // With three arguments, year, month and day make a midnight date. An impossible
        // combination such as month 13 gives the empty value.
        if (argc == 3) {
            bool o1, o2, o3;
            const QDate d(int(numberArg(a[0], &o1)), int(numberArg(a[1], &o2)), int(numberArg(a[2], &o3)));
            return o1 && o2 && o3 && d.isValid() ? Value::ofDate(QDateTime(d, QTime(0, 0))) : Value();
        }
        return Value::ofDate(dateArg(a[0]));
    }
    if (f == "printdate" || f == "today") {
        need(0, 0);
        // Both names give the context's print date at midnight, so the time of printing is
        // dropped.
        return Value::ofDate(QDateTime(ctx.printDate().date(), QTime(0, 0)));
    }
    if (f == "days") { // days(from, to)
        need(2, 2);
        const QDateTime x = dateArg(a[0]), y = dateArg(a[1]);
        if (!x.isValid() || !y.isValid())
            return Value();
        // Positive when the second date is later, counted in calendar days.
        return Value::ofNumber(double(x.date().daysTo(y.date())));
    }
    if (f == "format") {
        need(2, 2);
        // The pattern is the second argument as text. Value::format decides how it applies to each
        // kind.
        return Value::ofText(a[0].format(a[1].toText()));
    }
    if (f == "text") {
        need(1, 1);
        return Value::ofText(a[0].toText());
    }
    if (f == "upper") {
        need(1, 1);
        return a[0].isNull() ? Value() : Value::ofText(a[0].toText().toUpper());
    }
    if (f == "lower") {
        need(1, 1);
        return a[0].isNull() ? Value() : Value::ofText(a[0].toText().toLower());
    }
    if (f == "trim") {
        need(1, 1);
        return a[0].isNull() ? Value() : Value::ofText(a[0].toText().trimmed());
    }
    if (f == "len") {
        need(1, 1);
        // Counts the characters of the text form, so an empty value counts 0 and a number counts
        // its formatted digits.
        return Value::ofNumber(double(a[0].toText().size()));
    }
    if (f == "left" || f == "right") {
        need(2, 2);
        bool ok;
        const int k = int(numberArg(a[1], &ok));
        const QString t = a[0].toText();
        // A negative count is clamped to 0. A count that does not read as a number is 0 too, which
        // gives an empty text.
        return Value::ofText(f == "left" ? t.left(std::max(0, k)) : t.right(std::max(0, k)));
    }
    if (f == "coalesce") {
        // need is not called, so any number of arguments is accepted. With none, or all empty, the
        // result is empty.
        for (const Value& v : a)
            if (!v.isNull())
                return v;
        return Value();
    }
    if (f == "isnull") {
        need(1, 1);
        // Treats an empty text as null as well as the empty value.
        return Value::ofBool(a[0].isNull() || (a[0].kind == Value::Text && a[0].text.isEmpty()));
    }
    if (f == "abs") {
        need(1, 1);
        // Money keeps its kind. Everything else goes through numberArg, so a truth value gives 1
        // or 0 and unreadable text gives empty.
        if (a[0].kind == Value::Money)
            return Value::ofMoney(a[0].money < qdb::Money() ? -a[0].money : a[0].money);
        bool ok;
        const double d = numberArg(a[0], &ok);
        return ok ? Value::ofNumber(std::fabs(d)) : Value();
    }
    if (f == "round") {
        need(1, 2);
        bool ok, ok2 = true;
        const int places = argc == 2 ? int(numberArg(a[1], &ok2)) : 0;
        if (a[0].kind == Value::Money) {
            // Money is held in centavos, so two or more places leave it unchanged. Fewer places
            // round to a coarser unit: with 0 places, 1234.56 is 123456 / 100, which rounds to
            // 1235 and is stored as 1235.00.
            if (places >= 2)
                return a[0];
            qint64 unit = 1;
            for (int i = places; i < 2; ++i)
                unit *= 10;
            qint64 q;
            qdb::mulDivRounded(a[0].money.centavos(), 1, unit, &q);
            return Value::ofMoney(qdb::Money::fromCentavos(q * unit));
        }
        const double d = numberArg(a[0], &ok);
        // Plain numbers accept only 0 to 12 places and a readable value. Otherwise the result is
        // empty.
        if (!ok || !ok2 || places < 0 || places > 12)
            return Value();
        // Half away from zero on the decimal as written (2.675 rounds to 2.68).
        const auto dec = qdb::Decimal::fromDouble(d);
        if (!dec)
            return Value::ofNumber(d);
        // A value with no more decimals than asked comes back unchanged: round(2.5, 3) stays 2.5.
        // The same happens when the number has no decimal form.
        if (dec->scale <= places)
            return Value::ofNumber(d);
        qint64 div = 1;
        for (int i = places; i < dec->scale; ++i)
            div *= 10;
        qint64 q;
        qdb::mulDivRounded(dec->units, 1, div, &q);
        return Value::ofNumber(qdb::Decimal{q, places}.toDouble());
    }
    if (f == "money") {
        need(1, 1);
        // Money and empty values pass through unchanged. Anything else is converted from its
        // variant, and a failed conversion gives empty.
        if (a[0].kind == Value::Money || a[0].isNull())
            return a[0];
        const auto m = qdb::Money::fromValue(a[0].toVariant());
        return m ? Value::ofMoney(*m) : Value();
    }
    if (f == "number") {
        need(1, 1);
        bool ok;
        const double d = numberArg(a[0], &ok);
        return ok ? Value::ofNumber(d) : Value();
    }
    // Reached only if a name that knownFunction accepts has no branch above.
    throw ReportError(QStringLiteral("A formula uses the unknown function %1().").arg(f));
}

} // namespace

bool Value::truth() const
{
    // Any date is true. Zero, zero money, empty text and the empty value are false.
    switch (kind) {
    case Null: return false;
    case Number: return number != 0;
    case Money: return money.centavos() != 0;
    case Text: return !text.isEmpty();
    case Date: return true;
    case Bool: return flag;
    }
    return false;
}

QString Value::toText() const
{
    switch (kind) {
    case Null: return QString();
    // The empty value gives empty text, which "&" and len() rely on. A date at exactly midnight
    // prints as a date alone, and any other date prints with its time.
    case Number: return formatNumber(number, QString());
    case Money: return money.toString();
    case Text: return text;
    case Date: return formatValue(date, date.time() == QTime(0, 0) ? ValueType::Date : ValueType::DateTime, QString());
    case Bool: return flag ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

QString Value::format(const QString& pattern) const
{
    // An empty pattern falls back to toText for every kind.
    if (pattern.isEmpty())
        return toText();
    switch (kind) {
    case Number: return formatNumber(number, pattern);
    case Money: return formatMoney(money, pattern);
    case Date: return formatValue(date, ValueType::Date, pattern);
    case Text: {
        const QDateTime d = dateOf(text);
        // For text, a pattern holding a letter treats the text as a date if it reads as one. A
        // pattern without letters treats it as a number if it reads as one. Otherwise the text is
        // returned unchanged.
        bool letters = false;
        for (QChar c : pattern)
            letters = letters || c.isLetter();
        if (letters && d.isValid())
            return formatValue(d, ValueType::Date, pattern);
        double n;
        if (!letters && numberOf(text, &n))
            return formatNumber(n, pattern);
        return text;
    }
    // Empty values and truth values ignore the pattern.
    default: return toText();
    }
}

QVariant Value::toVariant() const
{
    switch (kind) {
    case Null: return QVariant();
    case Number: return number;
    // Money is wrapped as its own type, so valueOf can recognise it by userType and bring it back
    // as money.
    case Money: return QVariant::fromValue(money);
    case Text: return text;
    case Date: return date;
    case Bool: return flag;
    }
    return QVariant();
}

Value valueOf(const QVariant& v, bool money)
{
    // Money stored in a variant stays money. With the money flag set, other values are converted
    // to money, and those that fail become text rather than empty.
    if (v.isNull() || !v.isValid())
        return Value();
    if (v.userType() == qMetaTypeId<qdb::Money>())
        return Value::ofMoney(v.value<qdb::Money>());
    if (money) {
        const auto m = qdb::Money::fromValue(v);
        return m ? Value::ofMoney(*m) : Value::ofText(v.toString());
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return Value::ofNumber(v.toDouble());
    case QMetaType::Bool: return Value::ofBool(v.toBool());
    // A QDate becomes a datetime at midnight. Types not listed, including strings and times,
    // become text.
    case QMetaType::QDate: return Value::ofDate(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return Value::ofDate(v.toDateTime());
    default: return Value::ofText(v.toString());
    }
}

Value add(const Value& a, const Value& b)
{
    // An empty operand is ignored here, unlike arith, where + with an empty operand gives empty:
    // add(null, 5) is 5.
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return arith(QStringLiteral("+"), a, b);
}

int compareValues(const Value& a, const Value& b)
{
    // Defines a full ordering for any two values, with empty values first. The checks go money,
    // number, date, truth value, then a case-insensitive text comparison as the last resort.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    using K = Value::Kind;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // Text beside money is read with Money::parse. If either side does not convert, the comparison
    // moves on to the later checks.
    if (a.kind == K::Money || b.kind == K::Money) {
        auto m = [](const Value& v) -> std::optional<qdb::Money> {
            if (v.kind == K::Money)
                return v.money;
            if (v.kind == K::Number)
                return qdb::Money::fromDouble(v.number);
            if (v.kind == K::Text)
                return qdb::Money::parse(v.text);
            return std::nullopt;
        };
        const auto x = m(a), y = m(b);
        if (x && y)
            return sign(*x, *y);
    }
    bool okA, okB;
    // Text beside a number compares numerically when it reads: "10" is after 9. "abc" against 9
    // falls through to comparing the texts "abc" and "9".
    if ((a.kind == K::Number || b.kind == K::Number) && a.kind != K::Date && b.kind != K::Date) {
        const double x = numberArg(a, &okA), y = numberArg(b, &okB);
        if (okA && okB)
            return sign(x, y);
    }
    // A number beside a date skips the numeric check. Its dateArg is invalid, so the pair ends in
    // the text comparison.
    if (a.kind == K::Date || b.kind == K::Date) {
        const QDateTime x = dateArg(a), y = dateArg(b);
        if (x.isValid() && y.isValid())
            return sign(x, y);
    }
    if (a.kind == K::Bool && b.kind == K::Bool)
        return sign(a.flag, b.flag);
    const int c = QString::compare(a.toText(), b.toText(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Value evaluate(const ExprNode* n, ExprContext& ctx)
{
    if (!n)
        return Value();
    switch (n->kind) {
    case ExprNode::Const: return n->value;
    case ExprNode::Field: {
        bool found = false;
        // Names are checked only here, through the context. A formula with a misspelled field
        // parses without error and throws only when evaluated.
        Value v = ctx.field(n->name, &found);
        if (!found)
            throw ReportError(QStringLiteral("A formula names the field \"%1\", which the report does not have.").arg(n->name));
        return v;
    }
    case ExprNode::Param: {
        bool found = false;
        Value v = ctx.parameter(n->name, &found);
        if (!found)
            throw ReportError(QStringLiteral("A formula names no parameter field \"%1\".").arg(n->name));
        return v;
    }
    case ExprNode::Formula: {
        bool found = false;
        Value v = ctx.formula(n->name, &found);
        if (!found)
            throw ReportError(QStringLiteral("A formula names no formula field \"%1\".").arg(n->name));
        return v;
    }
    case ExprNode::Neg: {
        const Value v = evaluate(n->args[0].get(), ctx);
        if (v.kind == Value::Number)
            return Value::ofNumber(-v.number);
        if (v.kind == Value::Money)
            return Value::ofMoney(-v.money);
        if (v.isNull())
            return v;
        // Any value other than number, money or empty throws here, truth values and dates
        // included.
        throw ReportError(QStringLiteral("A formula cannot make a text negative."));
    }
    // Works on truth(), so "not null" is true and "not 'x'" is false.
    case ExprNode::Not: return Value::ofBool(!evaluate(n->args[0].get(), ctx).truth());
    case ExprNode::If:
        // Only the chosen branch is evaluated, so an error in the other branch never surfaces.
        return evaluate(n->args[0].get(), ctx).truth() ? evaluate(n->args[1].get(), ctx) : evaluate(n->args[2].get(), ctx);
    case ExprNode::Call: return call(n, ctx);
    case ExprNode::Binary: {
        const QString& op = n->name;
        // and and or short-circuit and always return a truth value, never one of their operands.
        if (op == "and")
            return Value::ofBool(evaluate(n->args[0].get(), ctx).truth() && evaluate(n->args[1].get(), ctx).truth());
        if (op == "or")
            return Value::ofBool(evaluate(n->args[0].get(), ctx).truth() || evaluate(n->args[1].get(), ctx).truth());
        // Both operands are evaluated, left first, before the operator acts. Only a literal on the
        // right is swapped for its exact decimal below; a literal on the left reaches arith as its
        // double.
        Value a = evaluate(n->args[0].get(), ctx), b = evaluate(n->args[1].get(), ctx);
        // A number written in the formula meets money as the decimal it was written as.
        if (n->args[1]->kind == ExprNode::Const && b.kind == Value::Number && a.kind == Value::Money)
            if (const auto d = qdb::Decimal::parse(n->args[1]->name))
                b.number = d->toDouble();
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            // Comparisons with an empty value: null = null is true, null <> x is true, and every
            // ordered comparison is false. compareValues is never asked, although for sorting it
            // places empty values first.
            if (a.isNull() || b.isNull()) {
                const bool eq = a.isNull() && b.isNull();
                if (op == "=")
                    return Value::ofBool(eq);
                if (op == "<>")
                    return Value::ofBool(!eq);
                return Value::ofBool(false);
            }
            const int c = compareValues(a, b);
            if (op == "=")
                return Value::ofBool(c == 0);
            if (op == "<>")
                return Value::ofBool(c != 0);
            if (op == "<")
                return Value::ofBool(c < 0);
            if (op == ">")
                return Value::ofBool(c > 0);
            if (op == "<=")
                return Value::ofBool(c <= 0);
            return Value::ofBool(c >= 0);
        }
        return arith(op, a, b);
    }
    }
    return Value();
}

Value evaluate(const Expr& e, ExprContext& ctx) { return evaluate(e.root(), ctx); }

Expr Expr::parse(const QString& text)
{
    Expr e;
    e.m_text = text;
    // A blank formula throws before any parsing, with its own message.
    if (text.trimmed().isEmpty())
        throw ReportError(QStringLiteral("A formula is empty."));
    Parser p(text);
    // The tree moves out of the unique_ptr into a shared_ptr to const, so copies of an Expr share
    // one tree that cannot change.
    e.m_root = std::shared_ptr<const ExprNode>(p.parseAll().release());
    return e;
}

QStringList Expr::fieldNames() const
{
    // Field names in depth-first order, duplicates included. Parameter and formula-field names are
    // not included.
    QStringList out;
    collect(m_root.get(), out);
    return out;
}

} // namespace qrep
