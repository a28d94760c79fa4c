/*
 * Reads connection text in one left-to-right pass into a hash, then answers lookups from it. A
 * single cursor, pos, moves through blanks, key, '=', value and the ';' that ends the pair. The
 * first malformed pair ends the parse, and no partial result is returned. Storing and looking up
 * both go through normalizedKey, so the two sides must keep using the same rule.
 */
#include "ado/connectionstring.h"

namespace ado {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

void skipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
}

} // namespace

std::optional<ConnectionString> ConnectionString::parse(const QString& text, QString* error)
{
    auto fail = [error](const char* why) -> std::optional<ConnectionString> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };

    ConnectionString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == QLatin1Char(';')) {
            ++pos; // empty pair
            continue;
        }
        // Blanks after the last ';' end here; the key loop would report them as a key without '='.
        if (pos >= text.size())
            break;

        // Key, up to a single '='.
        QString key;
        for (;;) {
            if (pos >= text.size() || text[pos] == QLatin1Char(';'))
                return fail("a key has no '=' and no value");
            // Doubled signs are taken from the left: "a===b" gives the key "a=" and the value "b".
            if (text[pos] == QLatin1Char('=')) {
                if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('=')) {
                    key += QLatin1Char('=');
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            key += text[pos++];
        }
        key = normalizedKey(key);
        // Tested after trimming, so " =x" fails like "=x".
        if (key.isEmpty())
            return fail("a value has no key");

        // Value.
        skipBlanks(text, pos);
        QString value;
        if (pos < text.size() && (text[pos] == QLatin1Char('"') || text[pos] == QLatin1Char('\''))) {
            const QChar quote = text[pos++];
            bool closed = false;
            while (pos < text.size()) {
                // Only the opening kind of quote ends the value, so a ';' or the other quote
                // inside is kept as text.
                if (text[pos] == quote) {
                    if (pos + 1 < text.size() && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                value += text[pos++];
            }
            if (!closed)
                return fail("a quoted value is not closed");
            skipBlanks(text, pos);
            if (pos < text.size() && text[pos] != QLatin1Char(';'))
                return fail("text follows a quoted value");
        } else {
            // indexOf gives -1 for a last pair without ';', whose value then runs to the end of
            // the text.
            const qsizetype end = text.indexOf(QLatin1Char(';'), pos);
            const qsizetype stop = end < 0 ? text.size() : end;
            value = text.mid(pos, stop - pos).trimmed();
            pos = stop;
        }
        if (pos < text.size())
            ++pos; // the ';'
        result.m_values.insert(key, value);
    }
    return result;
}

bool ConnectionString::contains(const QString& key) const
{
    return m_values.contains(normalizedKey(key));
}

QString ConnectionString::value(const QString& key) const
{
    // An absent key and an empty value look alike here; contains tells them apart.
    return m_values.value(normalizedKey(key));
}

QString ConnectionString::normalizedKey(const QString& key)
{
    return key.trimmed().toCaseFolded();
}

} // namespace ado
