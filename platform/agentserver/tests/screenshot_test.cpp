// Pictures of Merlin as a person sees him, for people to look at: showing, and speaking
// "Welcome!" with the word balloon. Saved to <build>/screenshots/.
#include "serverfixture.h"

#include "agentserver/propertysheetdialog.h"
#include "agentserver/servercore.h"
#include "agentserver/wordballoon.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

using namespace agentserver;

namespace {

// Something to stand on: a plain window behind the character, like the program's main window.
class Backdrop : public QWidget {
protected:
    // The ground is the lowest 60 pixels: in a window 380 high it begins at y = 320 and covers the
    // end of the gradient.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(170, 210, 240));
        sky.setColorAt(1, QColor(235, 245, 225));
        p.fillRect(rect(), sky);
        p.fillRect(QRect(0, height() - 60, width(), 60), QColor(150, 110, 70));
    }
};

// Falls back to the temporary directory when the variable is not set. mkpath makes missing parents
// and accepts a directory that exists.
QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// Grabs the screen, not a widget, so the backdrop, the character and its balloon, all separate
// windows, land in one picture. It returns void because the ASSERT macros need that.
void save(const QRect& area, const QString& name)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotDir() + "/" + name;
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

} // namespace

TEST_F(ServerTest, ScreenshotsOfMerlinShowingAndSpeaking)
{
    Backdrop backdrop;
    backdrop.setGeometry(100, 100, 420, 380);
    backdrop.show();
    // A window not yet exposed would be absent from the grabbed picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));

    IAgentCharacterEx* c = load("Merlin.acs");
    ASSERT_NE(c, nullptr);
    long width = 0, height = 0;
    c->GetSize(&width, &height);
    // Centred, with the lower edge 30 pixels above the backdrop's bottom, half-way down the
    // ground. A figure of 128 by 128 would go to x = 246, y = 322.
    c->SetPosition(100 + (420 - width) / 2, 100 + 380 - 30 - height);
    long show = 0, speak = 0;
    ASSERT_EQ(c->Show(0, &show), S_OK);
    // Half-way through the showing animation.
    QTest::qWait(700);
    save(backdrop.geometry(), "merlin-showing.png");
    ASSERT_TRUE(waitForCompletion(show));

    com::Bstr text("Welcome!"), url("");
    ASSERT_EQ(c->Speak(text.get(), url.get(), &speak), S_OK);
    WordBalloon* balloon = controllerOf(c)->balloon();
    // The picture needs the whole text, and is taken before the balloon can go; the short wait
    // after this leaves time for painting.
    ASSERT_TRUE(waitFor([&] { return balloon->shownText() == "Welcome!"; }));
    QTest::qWait(100);
    save(backdrop.geometry(), "merlin-speaking.png");
    ASSERT_TRUE(waitForCompletion(speak));

    IAgentPropertySheet* sheet = nullptr;
    ASSERT_EQ(agent->QueryInterface(IID_IAgentPropertySheet, reinterpret_cast<void**>(&sheet)), S_OK);
    sheet->SetVisible(1);
    QWidget& dialog = ServerCore::instance()->propertySheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(100);
    // grab() renders the dialog itself, so nothing lying over it on the screen gets into the
    // picture.
    ASSERT_TRUE(dialog.grab().save(screenshotDir() + "/agentserver-propertysheet.png"));
    sheet->SetVisible(0);
    sheet->Release();
}
