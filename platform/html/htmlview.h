#pragma once
// The page area's view: a bordered frame around a web view that shows the program's own HTML
// resources through "res://<program path>/<id>" addresses, with no network.
#include <QFrame>
#include <QString>
#include <QUrl>

class QWebEngineView;

class CHtmlView : public QFrame
{
    Q_OBJECT
public:
    explicit CHtmlView(QWidget* parent = nullptr);
    ~CHtmlView() override;

    // Makes the view's window as a child of pParent at rect (parent coordinates). True once
    // the window exists.
    bool Create(QWidget* pParent, const QRect& rect);

    // Starts showing HTML resource nRes: navigates to "res://%s/%d" formed from the program's
    // full path and nRes. False, showing nothing new, when the program's path cannot be read.
    bool LoadFromResource(int nRes);

    // The address LoadFromResource(nRes) navigates to for the program at programPath.
    static QUrl ResourceUrl(const QString& programPath, int nRes);

    // The web view inside the frame (for tests and screenshots).
    QWebEngineView* browser() const { return m_browser; }

private:
    QWebEngineView* m_browser = nullptr;
};
