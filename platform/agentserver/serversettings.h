#pragma once
// The choices of the server's property sheet: they apply to every character of every client and
// are kept in the server's own settings file, agentserver.ini in the user's configuration folder.
#include <QObject>
#include <QString>

namespace agentserver {

class ServerSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinSpeechRate = 80; // words per minute
    static constexpr int kMaxSpeechRate = 260;
    static constexpr int kDefaultSpeechRate = 150; // a little slower than usual: the listeners are learners

    // Reads the file (missing file or keys give the defaults).
    explicit ServerSettings(QObject* parent = nullptr);

    static QString filePath();

    bool spokenOutput() const { return m_spokenOutput; }
    bool wordBalloon() const { return m_wordBalloon; }
    int speechRate() const { return m_speechRate; }

    // Takes all three at once, writes the file and tells changed() when anything differs.
    void apply(bool spokenOutput, bool wordBalloon, int speechRate);

signals:
    void changed();

private:
    void save() const;

    bool m_spokenOutput = true;
    bool m_wordBalloon = true;
    int m_speechRate = kDefaultSpeechRate;
};

} // namespace agentserver
