// The program's three pages as the page area shows them: title, headings, look and charset.
// Screenshots go to ${KORVELLO_BINARY_DIR}/screenshots/page-<id>.png.
#include "html/htmlview.h"
#include "webviewwait.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QStringDecoder>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Checks three HTML pages in two ways: first the stored resource bytes, then the page as CHtmlView
// loads and renders it. Each PageCase holds the expected texts, and both tests take the page's id
// from it to find the resource. The second test reads the DOM through js(), which is why it waits
// for the load before its checks, and it ends by saving a screenshot.
struct PageCase
{
    int id;
    const char* title;
    const char* heading;
    QStringList sections;  // the red lines under the heading, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the id for a parameter.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.id; }

class Page : public ::testing::TestWithParam<PageCase>
{
protected:
    QString js(const QString& script) { return evaluate(view.browser(), script).toString(); }

    CHtmlView view;
};

TEST_P(Page, IsStoredInGb2312)
{
    QFile file(QStringLiteral(":/HTML/%1").arg(GetParam().id));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("<meta charset=\"gb2312\">"));
    EXPECT_FALSE(bytes.contains(QString::fromUtf8(GetParam().heading).toUtf8()));  // not UTF-8
    QStringDecoder gb("GB18030");  // a superset: GB2312 bytes decode the same
    if (!gb.isValid())
        GTEST_SKIP() << "no GB decoder in this Qt";
    const QString text = gb.decode(bytes);
    EXPECT_FALSE(gb.hasError());
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().heading)));
}

TEST_P(Page, ShowsItsTitleHeadingAndLook)
{
    const PageCase& page = GetParam();
    view.resize(209, 165);  // the page area: 139 x 101 dialog units in the dialog font
    view.show();
    ASSERT_TRUE(view.LoadFromResource(page.id));
    ASSERT_TRUE(waitForLoad(view.browser()));

    EXPECT_EQ(js(QStringLiteral("document.title")), QString::fromUtf8(page.title));
    // Browsers treat the label gb2312 as GBK, so the page reports that name.
    EXPECT_EQ(js(QStringLiteral("document.characterSet")), QStringLiteral("GBK"));
    EXPECT_EQ(js(QStringLiteral("document.querySelector('h1').textContent")), QString::fromUtf8(page.heading));
    EXPECT_EQ(js(QStringLiteral("getComputedStyle(document.querySelector('h1')).color")), QStringLiteral("rgb(255, 0, 0)"));
    EXPECT_EQ(js(QStringLiteral("getComputedStyle(document.querySelector('h1')).fontWeight")), QStringLiteral("700"));
    // arg() replaces the lowest marker left, so the element fills %1 here and the property name
    // fills %2 later. The script returns an empty string if the element is missing, which skips
    // the checks.
    for (const char* element : {"body", "td"}) {
        const QString style = QStringLiteral("(function(){var e=document.querySelector('%1');"
                                             "return e?getComputedStyle(e).%2:'';})()").arg(QLatin1String(element));
        if (js(style.arg(QStringLiteral("fontSize"))).isEmpty())
            continue;  // no table on this page
        EXPECT_EQ(js(style.arg(QStringLiteral("fontSize"))), QStringLiteral("14px")) << element;
        EXPECT_TRUE(js(style.arg(QStringLiteral("fontFamily"))).startsWith(QString::fromUtf8("幼圆, 宋体")))
            << element;
    }
    // An empty section list joins to an empty string, which is also what the script gives for a
    // page without h2.
    const QString sections = js(QStringLiteral(
        "Array.from(document.querySelectorAll('h2')).map(e => e.textContent).join('\\n')"));
    EXPECT_EQ(sections, page.sections.join(QLatin1Char('\n')));

    // A picture to look at.
    settle(300);
    // A null or black-centred grab counts as failed, and the window is then taken from the screen
    // instead.
    QImage shot = view.grab().toImage();
    if (shot.isNull() || shot.pixelColor(shot.width() / 2, shot.height() / 2) == Qt::black)
        shot = view.screen()->grabWindow(view.winId()).toImage();
    const QString dir = QString::fromLocal8Bit(qgetenv("KORVELLO_BINARY_DIR")) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(QStringLiteral("%1/page-%2.png").arg(dir).arg(page.id)));
}

// The last argument names each test by its page id, as in Pages/Page.IsStoredInGb2312/170, so the
// ids must be unique.
INSTANTIATE_TEST_SUITE_P(Pages, Page, ::testing::Values(
    PageCase{170, "Document Title", "重要提示家长告知:", {}},
    PageCase{185, "无标题文档", "升级提示:", {}},
    PageCase{186, "无标题文档", "相关提示:",
             {QString::fromUtf8(".小精灵操作提示:"), QString::fromUtf8(".按钮操作提示:"),
              QString::fromUtf8(".水果歌谣歌词:"), QString::fromUtf8(".Jingle Bells歌词:")}}),
    [](const auto& info) { return std::to_string(info.param.id); });

} // namespace
