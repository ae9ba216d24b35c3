/*
 * Builds, shows and runs stored-procedure calls held as a name plus text arguments. fromTemplate
 * parses a call written as text in one left-to-right pass, with the index i shared by its lambdas.
 * It checks the name and every bare argument against fixed character sets, and only then
 * substitutes the placeholders, so the substituted values never pass through the parser. run hands
 * the arguments to the database as values, while display quotes them only for reading.
 */
#include "patients/ProcCall.h"

#include "platform/db/Database.h"

#include <stdexcept>

QString ProcCall::display() const
{
    QStringList quoted;
    for (const QString& a : args)
        quoted << QLatin1Char('\'') + QString(a).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    // A call without arguments shows only the name, with no trailing blank.
    return quoted.isEmpty() ? procedure : procedure + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
}

qdb::RecordSet ProcCall::run(qdb::Database& db) const
{
    QVariantList values;
    values.reserve(args.size());
    for (const QString& a : args)
        values << a;
    return db.call(procedure, values);
}

ProcCall ProcCall::fromTemplate(const QString& queryTemplate, const QStringList& values)
{
    // refuse always throws, so no line after a call to it runs on bad input.
    auto refuse = [&](const QString& why) {
        throw std::invalid_argument(
            QStringLiteral("the patient list query \"%1\" cannot be run: %2").arg(queryTemplate, why).toStdString());
    };
    const QString t = queryTemplate.trimmed();
    if (t.isEmpty())
        refuse(QStringLiteral("no procedure is named"));

    ProcCall call;
    int i = 0;
    const int n = int(t.size());
    while (i < n && !t.at(i).isSpace())
        ++i;
    call.procedure = t.left(i);
    // Only letters, digits, '_' and '.' are allowed, so "RADIOLOGY..spGlobal_CashPatients" passes
    // while a name holding a quote or a semicolon is refused.
    for (const QChar ch : call.procedure) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('.')))
            refuse(QStringLiteral("\"%1\" is not a procedure name").arg(call.procedure));
    }

    auto substitute = [&](QString arg) {
        QString out;
        for (int k = 0; k < arg.size(); ++k) {
            if (arg.at(k) == QLatin1Char('#') && k + 1 < arg.size() && arg.at(k + 1) >= QLatin1Char('1') &&
                arg.at(k + 1) <= QLatin1Char('3')) {
                // Only #1 to #3 are placeholders, and a missing value gives "" through
                // QStringList::value; "#4" or a lone "#" stays as written. Example: "#2-#1" with
                // the values {"A","B"} gives "B-A".
                out += values.value(arg.at(k + 1).digitValue() - 1);
                ++k;
            } else {
                out += arg.at(k);
            }
        }
        return out;
    };

    auto skipBlanks = [&] {
        while (i < n && t.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    // A name with nothing after it gives a call with no arguments.
    if (i >= n)
        return call;
    for (;;) {
        skipBlanks();
        QString arg;
        if (i < n && t.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (t.at(i) == QLatin1Char('\'')) {
                    // Inside quotes, a doubled quote adds one quote and reading goes on.
                    if (i + 1 < n && t.at(i + 1) == QLatin1Char('\'')) {
                        arg += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                arg += t.at(i++);
            }
            if (!closed)
                refuse(QStringLiteral("a quote is not closed"));
            // After the closing quote only blanks may come before the comma or the end; anything
            // else is refused below.
            skipBlanks();
        } else {
            while (i < n && t.at(i) != QLatin1Char(','))
                arg += t.at(i++);
            arg = arg.trimmed();
            // a bare argument is a number or a word (a placeholder), nothing else
            for (const QChar ch : arg) {
                if (!(ch.isLetterOrNumber() || ch == QLatin1Char('#') || ch == QLatin1Char('.') || ch == QLatin1Char('-') ||
                      ch == QLatin1Char('_')))
                    refuse(QStringLiteral("\"%1\" is not an argument").arg(arg));
            }
        }
        call.args << substitute(arg);
        // The loop ends only at the end of the text, so a trailing comma yields a final empty bare
        // argument: "sp 'a'," gives "a" and "".
        if (i >= n)
            break;
        if (t.at(i) != QLatin1Char(','))
            refuse(QStringLiteral("the arguments are not separated by commas"));
        ++i;
    }
    return call;
}
