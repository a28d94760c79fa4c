/*
 * Finds the table by one scan from left to right that skips quoted literals whole and stops at the
 * first word equal to FROM, returning the name after it as the statement spells it.
 */
#include "ado/statementtable.h"

namespace ado {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#')
        || c == QLatin1Char('@') || c == QLatin1Char('$');
}

} // namespace

QString statementTable(const QString& statement)
{
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = statement.indexOf(c, i + 1);
            // A doubled quote reads as two literals side by side, so 'it''s' is still skipped; an
            // unclosed quote swallows the rest.
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (!isNameChar(c)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isNameChar(statement[i]))
            ++i;
        // Whole words are compared, so FROM inside a longer name such as from_date does not count.
        if (QStringView(statement).mid(start, i - start).compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0)
            continue;

        while (i < n && statement[i].isSpace())
            ++i;
        if (i < n && statement[i] == QLatin1Char('[')) {
            const qsizetype close = statement.indexOf(QLatin1Char(']'), i + 1);
            return close < 0 ? QString() : statement.mid(i + 1, close - i - 1);
        }
        const qsizetype nameStart = i;
        while (i < n && isNameChar(statement[i]))
            ++i;
        return statement.mid(nameStart, i - nameStart);
    }
    return QString();
}

} // namespace ado
