// The page area's view: addresses, the "res" scheme, charsets and the blocked network.
#include "html/htmlview.h"
#include "html/resourceschemehandler.h"
#include "html/webenginesetup.h"
#include "webviewwait.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(WebEngineProcess, SandboxIsSwitchedOffForRootOnly)
{
    EXPECT_TRUE(html::webEngineSandboxMustBeDisabled(0));
    EXPECT_FALSE(html::webEngineSandboxMustBeDisabled(1));
    EXPECT_FALSE(html::webEngineSandboxMustBeDisabled(1000));
    if (::geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
}

TEST(WebEngineProcess, PreparedAgainItAddsNoSecondSwitch)
{
    // The library prepared the process before main(); the movie player does it again later.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    html::prepareWebEngineProcess();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    EXPECT_EQ(flags.split(' ').count("--disable-gpu"), html::webEngineSoftwareRenderingWanted() ? 1 : 0)
        << flags.constData();
}

struct IdCase
{
    const char* path;
    const char* id;
};

class ResourceId : public ::testing::TestWithParam<IdCase> {};

TEST_P(ResourceId, IsTakenOnlyFromThisProgramsAddress)
{
    EXPECT_EQ(html::ResourceSchemeHandler::resourceIdFor(QString::fromUtf8(GetParam().path),
                                                         QStringLiteral("/opt/k dir/Korvello")),
              QString::fromUtf8(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceId, ::testing::Values(
    IdCase{"/opt/k dir/Korvello/170", "170"},
    IdCase{"/opt/k dir/Korvello/0", "0"},
    IdCase{"/opt/k dir/Other/170", ""},
    IdCase{"/opt/k dir/KorvelloX/170", ""},
    IdCase{"/opt/k dir/Korvello/170/x", ""},
    IdCase{"/opt/k dir/Korvello/../Korvello/170", ""},
    IdCase{"/opt/k dir/Korvello/abc", ""},
    IdCase{"/opt/k dir/Korvello/", ""},
    IdCase{"/opt/k dir/Korvello", ""}));

TEST(ContentType, CarriesTheCharsetThePageDeclares)
{
    using H = html::ResourceSchemeHandler;
    EXPECT_EQ(H::contentTypeFor("<html><head><meta charset=\"gb2312\">"), "text/html;charset=gb2312");
    EXPECT_EQ(H::contentTypeFor("<META http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\">"),
              "text/html;charset=gb2312");
    EXPECT_EQ(H::contentTypeFor("<html><body>no declaration</body></html>"), "text/html");
}

TEST(ResourceUrl, IsResFollowedByTheProgramPathAndTheNumber)
{
    EXPECT_EQ(CHtmlView::ResourceUrl(QStringLiteral("/usr/bin/Korvello"), 170).toString(),
              QStringLiteral("res:///usr/bin/Korvello/170"));
    const QUrl spaced = CHtmlView::ResourceUrl(QStringLiteral("/opt/my #1 dir/Korvello"), 185);
    EXPECT_EQ(spaced.path(), QStringLiteral("/opt/my #1 dir/Korvello/185"));
    EXPECT_EQ(QUrl(spaced.toString()).path(), spaced.path());  // survives the trip as text
}

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(300, 200);
        view.show();
    }
    QString title() { return evaluate(view.browser(), QStringLiteral("document.title")).toString(); }

    CHtmlView view;
};

TEST_F(HtmlViewTest, ShowsAResourcePageWithTheCharsetItDeclares)
{
    ASSERT_TRUE(view.LoadFromResource(1));
    ASSERT_TRUE(waitForLoad(view.browser()));
    EXPECT_EQ(view.browser()->url(), CHtmlView::ResourceUrl(QCoreApplication::applicationFilePath(), 1));
    EXPECT_EQ(title(), QStringLiteral("One"));
    EXPECT_EQ(evaluate(view.browser(), QStringLiteral("document.characterSet")).toString(), QStringLiteral("GBK"));

    // The next request replaces the page.
    ASSERT_TRUE(view.LoadFromResource(2));
    ASSERT_TRUE(waitForLoad(view.browser()));
    EXPECT_EQ(title(), QStringLiteral("Two"));
}

TEST_F(HtmlViewTest, APageThatIsNotThereAndAnotherProgramsResourcesFail)
{
    view.LoadFromResource(99);
    EXPECT_FALSE(waitForLoad(view.browser()));
    view.browser()->setUrl(CHtmlView::ResourceUrl(QStringLiteral("/bin/ls"), 1));
    EXPECT_FALSE(waitForLoad(view.browser()));
}

TEST_F(HtmlViewTest, NoRequestLeavesTheProgram)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    ASSERT_TRUE(view.LoadFromResource(1));
    ASSERT_TRUE(waitForLoad(view.browser()));
    evaluate(view.browser(), QStringLiteral(
        "fetch('%1fetch').catch(() => 0);"
        "new Image().src = '%1image';"
        "document.body.insertAdjacentHTML('beforeend', '<iframe src=\"%1frame\"></iframe>');"
        "0").arg(address));
    settle(1000);
    evaluate(view.browser(), QStringLiteral("location.href = '%1page'; 0").arg(address));
    settle(1500);
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_FALSE(server.waitForNewConnection(0));
    EXPECT_EQ(view.browser()->url().scheme(), QStringLiteral("res"));

    // Straight navigation from outside the page is blocked as well.
    view.browser()->setUrl(QUrl(address + QStringLiteral("direct")));
    EXPECT_FALSE(waitForLoad(view.browser()));
    EXPECT_FALSE(server.hasPendingConnections());
}

} // namespace
