#pragma once
// The server's own word balloon: a rounded speech bubble above the character (below it when there
// is no room above) whose words appear as they are spoken. Its size is that of the whole text, so
// it does not grow while the words come.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QWidget>

namespace agentserver {

class WordBalloon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTextWidth = 260;
    static constexpr QRgb kFill = 0xFFFFFFE7;
    static constexpr QRgb kBorder = 0xFF464646;
    static constexpr QRgb kInk = 0xFF141414;

    explicit WordBalloon(bool translucent);

    void setText(const QString& text); // shows none of it yet
    QString text() const { return m_text; }
    void setShownLength(int length);
    QString shownText() const { return m_text.left(m_shown); }
    QFont textFont() const { return m_font; }

    // Places the balloon above the figure (screen coordinates), below it when there is no room.
    void anchorTo(const QRect& figure);
    bool pointsDown() const { return m_tailDown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize bubbleSize() const;
    QPainterPath outline() const;
    void reshape();

    bool m_translucent;
    QFont m_font;
    QString m_text;
    int m_shown = 0;
    QRect m_textRect;   // in widget coordinates
    bool m_tailDown = true;
    int m_tailX = 0;    // where the tail meets the bubble, in widget coordinates
    QImage m_picture;   // the bubble without its text
};

} // namespace agentserver
