/*
 * Shows the program's HTML resources in a web view inside a thin frame. The constructor builds the
 * view with a ResourcePage, Create places it in a parent, and LoadFromResource navigates to the
 * address ResourceUrl forms.
 */
#include "htmlview.h"

#include "resourcepage.h"
#include "resourceschemehandler.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineView>

CHtmlView::CHtmlView(QWidget* parent)
    : QFrame(parent)
{
    // WS_BORDER: a one-pixel line around the page.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QWebEngineView(this);
    // The view is the page's parent, so both go together.
    m_browser->setPage(new html::ResourcePage(m_browser));
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_browser);
}

CHtmlView::~CHtmlView() = default;

bool CHtmlView::Create(QWidget* pParent, const QRect& rect)
{
    if (!pParent)
        return false;
    setParent(pParent);
    setGeometry(rect);
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

QUrl CHtmlView::ResourceUrl(const QString& programPath, int nRes)
{
    // "res://" + path + "/" + number, with the path percent-encoded where it needs to be.
    const QByteArray address = QByteArray(html::kResourceScheme) + "://"
        + QUrl::toPercentEncoding(programPath, "/") + '/' + QByteArray::number(nRes);
    // The bytes are already encoded: "/opt/my app/prog" with 128 ends in "/opt/my%20app/prog/128".
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool CHtmlView::LoadFromResource(int nRes)
{
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return false;
    m_browser->setUrl(ResourceUrl(program, nRes));
    // Loading goes on after the return, so true only means it was started.
    return true;
}
