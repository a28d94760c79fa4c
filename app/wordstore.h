#pragma once
#include <QString>

#include <array>

#include "ado/ado.h"

constexpr int ORD_CAPACITY = 3000;
constexpr int SYN_CAPACITY = 2000;
constexpr int ANT_CAPACITY = 1000;

// The three quiz tables. Entries past a table's count keep "none"; once loaded, an entry's
// strings are never written again, so the title and answer references stay valid.
struct CWordStore
{
    CWordStore();

    int m_nOrdCount = 0;
    int m_nSynCount = 0;
    int m_nAntCount = 0;

    // Everyday words
    std::array<const QString*, ORD_CAPACITY> m_pszOrdTitle;
    std::array<const QString*, ORD_CAPACITY> m_pszOrdQuestion;
    std::array<const QString*, ORD_CAPACITY> m_pszOrdAnswer;
    std::array<QString, ORD_CAPACITY> m_strOrdChinese;
    std::array<QString, ORD_CAPACITY> m_strOrdEnglish;
    std::array<QString, ORD_CAPACITY> m_strOrdEnglishFull;
    std::array<int, ORD_CAPACITY> m_nOrdAnswerPos;
    int m_nOrdIndex = 0;

    // Synonyms
    std::array<const QString*, SYN_CAPACITY> m_pszSynTitle;
    std::array<const QString*, SYN_CAPACITY> m_pszSynQuestion;
    std::array<const QString*, SYN_CAPACITY> m_pszSynAnswer;
    std::array<QString, SYN_CAPACITY> m_strSynEnglish;
    std::array<QString, SYN_CAPACITY> m_strSynEnglishSyn;
    std::array<QString, SYN_CAPACITY> m_strSynEG;
    std::array<int, SYN_CAPACITY> m_nSynAnswerPos;
    int m_nSynIndex = 0;

    // Antonyms
    std::array<const QString*, ANT_CAPACITY> m_pszAntTitle;
    std::array<const QString*, ANT_CAPACITY> m_pszAntQuestion;
    std::array<const QString*, ANT_CAPACITY> m_pszAntAnswer;
    std::array<QString, ANT_CAPACITY> m_strAntEnglish;
    std::array<QString, ANT_CAPACITY> m_strAntEnglishAnt;
    std::array<QString, ANT_CAPACITY> m_strAntEG;
    std::array<int, ANT_CAPACITY> m_nAntAnswerPos;
    int m_nAntIndex = 0;
};

// Texts the store refers to.
const QString& WordNone();            // "none"
const QString& OrdQuestionText();     // "下面哪个单词的含义与此接近?"
const QString& SynQuestionText();     // "下面哪个单词的含义与此同义?"
const QString& AntQuestionText();     // "下面哪个单词的含义与此相反?"

// Leading white space (blank, tab, line breaks: 0x20 and 0x09 to 0x0D) removed.
QString TrimLeftBlanks(const QString& text);

// The answer of an everyday English entry: left-trimmed, and unless it is a phrase, cut after
// its first blank ("apple [ˈæpl] n." gives "apple "); a word without a blank gives "".
QString OrdAnswerFromEnglish(const QString& english, bool notAWord);

// The answer of a synonym entry: left-trimmed; a comma list gives one of its first twelve
// pieces, picked with randomValue (0..32767), left-trimmed.
QString SynAnswerFromList(const QString& englishSyn, int (*randomValue)());

// The C run-time generator's value in 0..32767, the range the program draws from.
int CrtRand();

enum class WordLoadResult { Loaded, EmptyTable };

// Reads OrdTable, SynTable and AntTable into the store through the recordset. Raises
// _com_error on a database failure; reports EmptyTable when a table gives no row. The
// recordset stays open on the last table read.
WordLoadResult LoadWordTables(CWordStore& store, _RecordsetPtr& recordset,
                              const _ConnectionPtr& connection);
