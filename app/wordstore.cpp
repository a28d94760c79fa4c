/*
 * Copies the three quiz tables from the database into fixed arrays, deriving each entry's answer
 * text on the way. LoadWordTables runs one statement per table through a single recordset, and
 * readRows hands each row to that table's row reader until the rows or the array run out. Titles
 * and answers are pointers to strings inside the store itself, and questions point to texts shared
 * by a whole table. The text helpers touch no database, so they can be used on their own.
 */
#include "wordstore.h"

#include "ado/ado.h"

#include <QStringList>

#include <cstdlib>

namespace {

constexpr int kMaxSynonymPieces = 12;

// ADO hands texts over as variants; a NULL field reads as the empty text.
QString textField(_RecordsetPtr& rs, const char* name)
{
    const QVariant v = rs->GetCollect(QString::fromLatin1(name));
    return v.isNull() ? QString() : v.toString();
}

bool boolField(_RecordsetPtr& rs, const char* name)
{
    const QVariant v = rs->GetCollect(QString::fromLatin1(name));
    if (v.isNull())
        return false;
    // A yes/no field may arrive as a Boolean or as a number; any non-zero number, -1 included,
    // counts as true.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toInt() != 0;
}

// Opens one statement; false when it gives no row.
bool openTable(_RecordsetPtr& rs, const _ConnectionPtr& connection, const char* sql)
{
    rs->Open(QString::fromLatin1(sql), connection, adOpenDynamic, adLockPessimistic, adCmdText);
    // Both ends reported at once is how ADO marks a recordset without rows; MoveFirst would raise
    // an error on it.
    if (rs->GetEOF() && rs->GetBOF())
        return false;
    rs->MoveFirst();
    return true;
}

void readOrdRow(CWordStore& s, _RecordsetPtr& rs, int n)
{
    s.m_strOrdChinese[n] = textField(rs, "Chinese");
    const QString english = textField(rs, "English");
    s.m_strOrdEnglishFull[n] = english;
    const bool notAWord = boolField(rs, "NotAnWord");
    // The pointer refers to this store's own array slot, so a copied store would still point into
    // the original.
    s.m_pszOrdTitle[n] = &s.m_strOrdChinese[n];
    s.m_pszOrdQuestion[n] = &OrdQuestionText();
    s.m_strOrdEnglish[n] = OrdAnswerFromEnglish(english, notAWord);
    s.m_pszOrdAnswer[n] = &s.m_strOrdEnglish[n];
}

void readSynRow(CWordStore& s, _RecordsetPtr& rs, int m)
{
    s.m_strSynEnglish[m] = textField(rs, "English");
    const QString synonyms = textField(rs, "EnglishSyn");
    s.m_strSynEG[m] = TrimLeftBlanks(textField(rs, "EG"));
    // The synonym is drawn once, while loading, so an entry keeps the same answer for as long as
    // the store lives.
    s.m_strSynEnglishSyn[m] = SynAnswerFromList(synonyms, &CrtRand);
    s.m_pszSynTitle[m] = &s.m_strSynEnglish[m];
    s.m_pszSynQuestion[m] = &SynQuestionText();
    s.m_pszSynAnswer[m] = &s.m_strSynEnglishSyn[m];
}

void readAntRow(CWordStore& s, _RecordsetPtr& rs, int a)
{
    s.m_strAntEnglish[a] = textField(rs, "English");
    s.m_strAntEnglishAnt[a] = textField(rs, "EnglishAnt");
    s.m_strAntEG[a] = TrimLeftBlanks(textField(rs, "EG"));
    s.m_pszAntTitle[a] = &s.m_strAntEnglish[a];
    s.m_pszAntQuestion[a] = &AntQuestionText();
    s.m_pszAntAnswer[a] = &s.m_strAntEnglishAnt[a];
}

template <typename ReadRow>
void readRows(CWordStore& s, _RecordsetPtr& rs, int& count, int capacity, ReadRow readRow)
{
    // Rows beyond the capacity are silently left unread. The count rises only after a row is read
    // and the cursor has moved on, so an error thrown midway leaves that row uncounted.
    while (!rs->GetEOF() && count < capacity) {
        readRow(s, rs, count);
        rs->MoveNext();
        ++count;
    }
}

bool isTrimmedBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x20 || (u >= 0x09 && u <= 0x0D);
}

} // namespace

CWordStore::CWordStore()
{
    // Pointing every entry at a real string means that an index past the loaded rows reads "none"
    // instead of following an uninitialised pointer.
    const QString& none = WordNone();
    m_pszOrdTitle.fill(&none);
    m_pszOrdQuestion.fill(&none);
    m_pszOrdAnswer.fill(&none);
    m_strOrdChinese.fill(none);
    m_strOrdEnglish.fill(none);
    m_pszSynTitle.fill(&none);
    m_pszSynQuestion.fill(&none);
    m_pszSynAnswer.fill(&none);
    m_strSynEnglish.fill(none);
    m_strSynEnglishSyn.fill(none);
    m_strSynEG.fill(none);
    m_pszAntTitle.fill(&none);
    m_pszAntQuestion.fill(&none);
    m_pszAntAnswer.fill(&none);
    m_strAntEnglish.fill(none);
    m_strAntEnglishAnt.fill(none);
    m_strAntEG.fill(none);
    // Answer keys are written by the lesson before they are read; zero them all the same.
    m_nOrdAnswerPos.fill(0);
    m_nSynAnswerPos.fill(0);
    m_nAntAnswerPos.fill(0);
}

const QString& WordNone()
{
    // Static because the stores keep this string's address; it has to stay put after the call
    // returns.
    static const QString s = QStringLiteral("none");
    return s;
}

const QString& OrdQuestionText()
{
    static const QString s = QString::fromUtf8("下面哪个单词的含义与此接近?");
    return s;
}

const QString& SynQuestionText()
{
    static const QString s = QString::fromUtf8("下面哪个单词的含义与此同义?");
    return s;
}

const QString& AntQuestionText()
{
    static const QString s = QString::fromUtf8("下面哪个单词的含义与此相反?");
    return s;
}

QString TrimLeftBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isTrimmedBlank(text.at(i)))
        ++i;
    return text.mid(i);
}

QString OrdAnswerFromEnglish(const QString& english, bool notAWord)
{
    QString answer = TrimLeftBlanks(english);
    if (!notAWord) {
        const qsizetype p = answer.indexOf(QLatin1Char(' '));
        answer = answer.left(p + 1);   // keeps the blank; no blank gives ""
    }
    return answer;
}

QString SynAnswerFromList(const QString& englishSyn, int (*randomValue)())
{
    const QString trimmed = TrimLeftBlanks(englishSyn);
    // Text without a comma is a single synonym and uses up no random value.
    if (!trimmed.contains(QLatin1Char(',')))
        return trimmed;

    // Empty pieces never come back, as with a tokenizer that skips leading delimiters.
    const QStringList pieces = trimmed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const qsizetype stored = std::min<qsizetype>(pieces.size(), kMaxSynonymPieces);
    // Text made only of commas leaves no pieces; returning here also keeps the modulo below from
    // dividing by zero.
    if (stored == 0)
        return trimmed;
    // With 15 pieces stored is 12, so a random value of 30 gives k = 6, the seventh piece; pieces
    // 13 to 15 are never picked.
    const int k = randomValue() % int(stored);
    return TrimLeftBlanks(pieces.at(k));
}

int CrtRand()
{
    // RAND_MAX differs between C libraries; the modulo holds the result to 0..32767 where it is
    // larger.
    return std::rand() % 32768;
}

WordLoadResult LoadWordTables(CWordStore& store, _RecordsetPtr& recordset,
                              const _ConnectionPtr& connection)
{
    recordset.CreateInstance("ADODB.Recordset");

    if (!openTable(recordset, connection, "SELECT * FROM OrdTable"))
        return WordLoadResult::EmptyTable;
    // Reading starts at the store's current count, which is not reset here, so loading into a used
    // store appends to it.
    readRows(store, recordset, store.m_nOrdCount, ORD_CAPACITY, readOrdRow);
    // An open recordset cannot be opened again, so it is closed before the next statement.
    recordset->Close();

    if (!openTable(recordset, connection, "SELECT * FROM SynTable WHERE Rem='z'"))
        return WordLoadResult::EmptyTable;
    readRows(store, recordset, store.m_nSynCount, SYN_CAPACITY, readSynRow);
    recordset->Close();

    // An empty table here still leaves the everyday words and synonyms already read in the store.
    if (!openTable(recordset, connection, "SELECT * FROM AntTable WHERE Rem='z'"))
        return WordLoadResult::EmptyTable;
    readRows(store, recordset, store.m_nAntCount, ANT_CAPACITY, readAntRow);
    return WordLoadResult::Loaded;
}
