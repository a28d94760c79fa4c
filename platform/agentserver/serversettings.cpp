/*
 * Loads the output choices from an INI file at construction and writes them back whenever they are
 * applied. The speech rate is clamped on both paths, so the members hold a value within the limits
 * even if the file was edited by hand. apply() stores, saves and only then signals, so a listener
 * finds members already updated.
 */
#include "serversettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace agentserver {

namespace {

const QString kSpokenOutputKey = QStringLiteral("Output/SpokenOutput");
const QString kWordBalloonKey = QStringLiteral("Output/WordBalloon");
const QString kSpeechRateKey = QStringLiteral("Output/SpeechRate");

} // namespace

ServerSettings::ServerSettings(QObject* parent)
    : QObject(parent)
{
    QSettings file(filePath(), QSettings::IniFormat);
    m_spokenOutput = file.value(kSpokenOutputKey, true).toBool();
    m_wordBalloon = file.value(kWordBalloonKey, true).toBool();
    bool ok = false;
    const int rate = file.value(kSpeechRateKey, kDefaultSpeechRate).toInt(&ok);
    // A stored 500 becomes 260, while text that is no number gives the default 150.
    m_speechRate = ok ? qBound(kMinSpeechRate, rate, kMaxSpeechRate) : kDefaultSpeechRate;
}

QString ServerSettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/agentserver.ini");
}

void ServerSettings::apply(bool spokenOutput, bool wordBalloon, int speechRate)
{
    speechRate = qBound(kMinSpeechRate, speechRate, kMaxSpeechRate);
    // Compared after clamping: asking for 300 when 260 is set counts as no change.
    const bool differs = spokenOutput != m_spokenOutput || wordBalloon != m_wordBalloon
        || speechRate != m_speechRate;
    m_spokenOutput = spokenOutput;
    m_wordBalloon = wordBalloon;
    m_speechRate = speechRate;
    save();
    if (differs)
        emit changed();
}

void ServerSettings::save() const
{
    QSettings file(filePath(), QSettings::IniFormat);
    file.setValue(kSpokenOutputKey, m_spokenOutput);
    file.setValue(kWordBalloonKey, m_wordBalloon);
    file.setValue(kSpeechRateKey, m_speechRate);
    file.sync();
}

} // namespace agentserver
