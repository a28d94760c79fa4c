#pragma once
// The movie control: a web view running Ruffle on the player's local page. Commands given
// before the page is ready are kept and applied once it is.
#include "flash/controlstate.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QWebEngineView;

namespace flash {

class PlayerPage;

class FlashPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit FlashPlayer(QWidget* parent = nullptr);
    ~FlashPlayer() override;

    // Takes the persisted properties; a movie among them is loaded as by setMovie.
    void loadState(const ControlState& state);
    const ControlState& state() const { return m_state; }

    // Loads the movie file at path in place of the current one; the movie starts by itself.
    void setMovie(const QString& path);
    QString movie() const { return m_state.movie; }
    void play();      // resumes the movie
    void stop();      // pauses it
    void stopPlay();  // pauses it

    // What was last asked of the movie: playing or stopped.
    bool isPlayRequested() const { return m_playing; }
    bool isPageReady() const { return m_pageReady; }
    // Asks the page whether the movie is running now; the answer arrives later, on the UI thread.
    void queryPlaying(std::function<void(bool)> callback);

    QWebEngineView* view() const { return m_view; }

signals:
    void pageReady();
    void movieLoaded();
    // The movie's FSCommand, as the classic control raised it.
    void FSCommand(const QString& command, const QString& args);
    void playerError(const QString& message);

private:
    void onPlayerEvent(const QJsonObject& event);
    void runScript(const QString& script);
    void applyState();
    void loadMovie();

    QWebEngineView* m_view = nullptr;
    PlayerPage* m_page = nullptr;
    ControlState m_state;
    bool m_pageReady = false;
    bool m_playing = true;
};

} // namespace flash
