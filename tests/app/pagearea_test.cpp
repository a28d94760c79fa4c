// The page area: views made in place of placeholder controls, and the pages the main dialog's
// buttons show.
#include "agentserver/agentserver.h"
#include "dlgview.h"
#include "vimblo.h"
#include "vimblodlg.h"

#include "display/display.h"
#include "display/fakedisplaybackend.h"
#include "modalwatcher.h"
#include "resource.h"
#include "programstart.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "ui/ui.h"
#include "webviewwait.h"
#include "worddb.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// A dialog with one hidden placeholder, 1014, as in the main dialog's template.
ui::DialogTemplate placeholderTemplate()
{
    ui::DialogTemplate t{900, QStringLiteral("Views"), 0, 0, 200, 150};
    t.style = ui::WS_CAPTION | ui::WS_SYSMENU;
    t.controls = {ui::ControlTemplate{IDC_PAGEAREA, ui::ControlKind::Static, QString(), 10, 20, 139, 101, 0}};
    return t;
}

// The manager gets its dialog only through SetDialog in each test, so a test can also try it
// without one.
class ViewManager : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dlg->Create()); }
    // A test may already have deleted the dialog. The QPointer is null by then and the delete does
    // nothing.
    void TearDown() override { delete dlg.data(); }

    // TearDown runs before the fixture's members are destroyed, so the dialog is gone when the
    // manager's destructor runs.
    QPointer<ui::Dialog> dlg = new ui::Dialog(placeholderTemplate());
    CDialogViewManager manager;
};

TEST_F(ViewManager, MakesTheViewInThePlaceholdersPlaceOnce)
{
    EXPECT_FALSE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));  // no dialog yet
    EXPECT_EQ(manager.GetView(IDC_PAGEAREA), nullptr);

    manager.SetDialog(dlg);
    ASSERT_TRUE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
    QWidget* placeholder = dlg->GetDlgItem(IDC_PAGEAREA);
    QWidget* view = manager.GetView(IDC_PAGEAREA);
    ASSERT_NE(qobject_cast<CHtmlView*>(view), nullptr);
    EXPECT_EQ(view->parentWidget(), dlg.data());
    EXPECT_EQ(view->geometry(), placeholder->geometry());
    EXPECT_FALSE(placeholder->isVisible());

    // A second request for the same id is refused, not answered with a replacement; the pointer
    // from the first call must stay valid.
    EXPECT_FALSE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));  // the first stays
    EXPECT_EQ(manager.GetView(IDC_PAGEAREA), view);
    EXPECT_EQ(manager.GetView(1015), nullptr);
}

// The two factories and windowFails stand for the stages at which making a view can fail: no
// object at all, or an object whose window can't be made.
QWidget* noObject() { return nullptr; }
QWidget* plainObject() { return new QWidget; }
// Deletes the widget before reporting failure, so after false the caller must neither use nor
// delete the pointer it passed in.
bool windowFails(QWidget* view, QWidget*, quint32, const QRect&, unsigned, CCreateContext*)
{
    delete view;
    return false;
}

TEST_F(ViewManager, FailuresMapNothing)
{
    manager.SetDialog(dlg);
    const CRuntimeClass makesNothing{"Nothing", &noObject, &windowFails};
    const CRuntimeClass windowless{"Windowless", &plainObject, &windowFails};
    EXPECT_FALSE(manager.CreateView(IDC_PAGEAREA, &makesNothing));
    EXPECT_FALSE(manager.CreateView(IDC_PAGEAREA, &windowless));
    // The class is good here, but without a control of that id there is no place to take a
    // position and size from.
    EXPECT_FALSE(manager.CreateView(2000, HtmlViewRuntimeClass()));  // the dialog has no 2000
    EXPECT_EQ(manager.GetView(IDC_PAGEAREA), nullptr);
    EXPECT_EQ(manager.GetView(2000), nullptr);
    EXPECT_TRUE(dlg->findChildren<CHtmlView*>().isEmpty());
    // What failed left the place free.
    EXPECT_TRUE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
}

TEST_F(ViewManager, DestroyAllViewsClosesThemAndRemoveAllForgetsTheDialog)
{
    manager.SetDialog(dlg);
    ASSERT_TRUE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
    QPointer<QWidget> view = manager.GetView(IDC_PAGEAREA);
    manager.DestroyAllViews();
    // No event loop runs between the two calls, so the view has to be destroyed at once; a
    // deferred delete would leave this pointer set.
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(manager.GetView(IDC_PAGEAREA), nullptr);
    // DestroyAllViews keeps the dialog, so the place can be filled again without another
    // SetDialog. After RemoveAll it can't.
    ASSERT_TRUE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
    manager.RemoveAll();
    EXPECT_FALSE(manager.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
}

TEST_F(ViewManager, ItsDestructionLeavesTheViewsAlone)
{
    // Declared outside the block so that it can still watch the view once the local manager is
    // gone.
    QPointer<QWidget> view;
    {
        CDialogViewManager local;
        local.SetDialog(dlg);
        ASSERT_TRUE(local.CreateView(IDC_PAGEAREA, HtmlViewRuntimeClass()));
        view = local.GetView(IDC_PAGEAREA);
    }
    EXPECT_FALSE(view.isNull());  // the view goes with its dialog, not with the manager

    // And a manager that outlives its dialog only frees its records.
    auto* late = new CDialogViewManager;
    late->SetDialog(dlg);
    // What holds the place is the view that the first manager left in the dialog, not a record in
    // this one.
    late->CreateView(1014, HtmlViewRuntimeClass());  // taken: fails, maps nothing
    // The view is the dialog's child and is deleted with it. This also clears dlg, which TearDown
    // relies on.
    delete dlg.data();
    EXPECT_TRUE(view.isNull());
    delete late;
}

// The main dialog's page buttons, in a real start of the program.
class MainDialogPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareProgramStart();
        worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());
    }
    void TearDown() override { display::setDisplayBackend(nullptr); }

    // Starts the program and runs `script` on the main dialog; every other window is dismissed.
    void runWithMainDialog(const std::function<void(CVimbloDlg*)>& script)
    {
        // The checks in the script run only if the main dialog appears; without this flag a start
        // that never showed it would pass.
        bool ran = false;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dlg = dynamic_cast<CVimbloDlg*>(modal);
            if (!dlg) {
                ModalWatcher::dismiss(modal);
                return;
            }
            // A failed ASSERT in the script returns from the script alone, so the dialog is still
            // ended below and the program can finish.
            script(dlg);
            ran = true;
            dlg->EndDialog(ui::IDCANCEL);
        });
        // The watcher's callback runs while this call is in progress, and ending the main dialog
        // there is what lets it return.
        theApp.InitInstance();
        theApp.ExitInstance();
        EXPECT_TRUE(ran);
    }

    // The id must belong to a button of the dialog.
    static void click(CVimbloDlg* dlg, int id) { qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id))->click(); }
    // The page number is the last part of the address: a path ending in "/170" gives "170". Needs
    // a page area, since it reads through m_pHtmlView.
    static QString shownPage(CVimbloDlg* dlg) { return dlg->m_pHtmlView->browser()->url().path().section('/', -1); }

    ScopedWorkDir work;
};

TEST_F(MainDialogPages, ButtonsShowTheParentsNoticeAndTheTips)
{
    runWithMainDialog([](CVimbloDlg* dlg) {
        if (!dlg->m_pHtmlView)  // until start-up makes it
            dlg->CreatePageArea();
        ASSERT_TRUE(dlg->m_pHtmlView);
        QWebEngineView* browser = dlg->m_pHtmlView->browser();
        EXPECT_EQ(dlg->m_pHtmlView->geometry(), dlg->GetDlgItem(IDC_PAGEAREA)->geometry());
        waitForLoad(browser);
        EXPECT_EQ(shownPage(dlg), QStringLiteral("170"));

        click(dlg, IDC_TIPS);
        EXPECT_TRUE(waitForLoad(browser));
        EXPECT_EQ(shownPage(dlg), QStringLiteral("186"));
        // The address alone would not show that the page has content, so its heading is read from
        // the loaded document.
        EXPECT_EQ(evaluate(browser, QStringLiteral("document.querySelector('h1').textContent")).toString(),
                  QString::fromUtf8("相关提示:"));

        click(dlg, IDC_PARENTS);
        EXPECT_TRUE(waitForLoad(browser));
        EXPECT_EQ(shownPage(dlg), QStringLiteral("170"));
        // The address is the same before and after this click, so only the finished load shows
        // that it did anything.
        click(dlg, IDC_PARENTS);  // again: loads it again
        EXPECT_TRUE(waitForLoad(browser));
        EXPECT_EQ(shownPage(dlg), QStringLiteral("170"));

        // Without a page area the same requests do nothing.
        QPointer<CHtmlView> area = dlg->m_pHtmlView;
        dlg->m_pHtmlView = nullptr;
        click(dlg, IDC_TIPS);
        click(dlg, IDC_PARENTS);
        // Page 185 differs from the 170 on show, so a load that happened anyway would change the
        // address checked below.
        dlg->ShowPage(185);
        // There is no load to wait for, so a stray one is given some time to show itself.
        settle(500);
        // shownPage can't be used here because it goes through m_pHtmlView, now null; the pointer
        // kept in area still reaches the browser.
        EXPECT_EQ(area->browser()->url().path().section('/', -1), QStringLiteral("170"));
    });
}

} // namespace
