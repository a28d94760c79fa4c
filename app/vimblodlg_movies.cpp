// The movie area: the six movies, their radio buttons and the song switch.
#include "vimblodlg.h"

#include "resource.h"
#include "shockwaveflash.h"
#include "vimblo.h"

#include <QDebug>
#include <QFile>

namespace {

const char* const kSongCaption = "讨厌唱歌";       // stop the song
const char* const kAnimationCaption = "讨厌动画";  // stop the animation
const char* const kToggleStopped = "动画开始";     // play it again

// Gives null for a missing control as well as for one of another type, so callers test the result
// before using it.
CShockwaveFlash* flashOf(QWidget* control) { return dynamic_cast<CShockwaveFlash*>(control); }

// Writes the whole of data to path, replacing what was there.
void writeTempFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text = file.error() == QFileDevice::PermissionsError
            ? QStringLiteral("Access to %1 was denied.").arg(path)
            : QStringLiteral("An unexpected file error occurred while creating %1.").arg(path);
        throw CFileException{path, text};
    }
    // QFile buffers what is written, so a full disk may show only at the flush; both results are
    // needed to know that the whole movie is in the file.
    if (file.write(data) != data.size() || !file.flush()) {
        file.close();
        throw CFileException{path, QStringLiteral("An error occurred while writing %1.").arg(path)};
    }
    file.close();
}

// A temp file error ends the handler that met it, with the framework's message for it.
template <class Body>
bool runGuarded(Body body)
{
    // Catches file errors only; other exceptions pass through. The result tells whether the body
    // ran without a file error, not whether a movie was found.
    try {
        body();
        return true;
    } catch (const CFileException& e) {
        ui::AfxMessageBox(e.m_strMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
}

} // namespace

bool CVimbloDlg::ExtractMovie(int nResourceId, const char* pszTempName)
{
    // The id is part of the resource path: 168 is read from ":/Flash/168".
    QFile resource(QStringLiteral(":/Flash/%1").arg(nResourceId));
    if (!resource.exists()) {
        qDebug("BINARY resource not found");
        return false;
    }
    if (!resource.open(QIODevice::ReadOnly)) {
        qDebug("Failed to load BIANAY resource");
        return false;
    }
    const QByteArray data = resource.readAll();
    // An empty resource counts as missing. Returning here also keeps writeTempFile from truncating
    // a copy written earlier.
    if (data.isEmpty())
        return false;
    writeTempFile(theApp.m_strTempPath + QString::fromLatin1(pszTempName), data);
    return true;
}

// Each temp name appears here, in the matching OnMovie handler or LoadStartupMovie, and in the
// list OnDestroy deletes from; the three must stay the same. The leading slash joins the name to
// m_strTempPath.
bool CVimbloDlg::ExtractMovie168() { return ExtractMovie(168, "/temp1234.sys"); }
bool CVimbloDlg::ExtractMovie217() { return ExtractMovie(217, "/temp5678.sys"); }
bool CVimbloDlg::ExtractMovie218() { return ExtractMovie(218, "/temp9012.sys"); }
bool CVimbloDlg::ExtractMovie220() { return ExtractMovie(220, "/temp3456.sys"); }
bool CVimbloDlg::ExtractMovie219() { return ExtractMovie(219, "/temp7890.sys"); }
bool CVimbloDlg::ExtractMovie221() { return ExtractMovie(221, "/temp1234a.sys"); }

bool CVimbloDlg::LoadStartupMovie()
{
    // A missing resource only skips SetMovie and still gives true; the result is false just for a
    // file that could not be written.
    return runGuarded([this] {
        CShockwaveFlash* flash = flashOf(m_flash);
        if (ExtractMovie220() && flash)
            flash->SetMovie(theApp.m_strTempPath + QStringLiteral("/temp3456.sys"));
        // Comes after SetMovie so that the stop applies to the movie just set.
        if (m_bPlay != 1 && flash)
            flash->StopPlay();
    });
}

// One radio: the page first (0: none), then the movie if it could be written, then the song
// switch and the caption of 1012 whatever the extraction gave.
void CVimbloDlg::PlayMovie(int nPage, bool (CVimbloDlg::*extractor)(), const char* pszTempName,
                           const char* pszCaption)
{
    // An extractor that returns false still lets the switch and caption be set. A CFileException
    // leaves the body at once: the page has already changed, but the movie, m_bPlay and the
    // caption stay as they were.
    runGuarded([&] {
        if (nPage)
            ShowPage(nPage);
        // A null extractor means the file should already be there, as with the start-up movie, and
        // it is set without writing it again.
        const bool written = extractor ? (this->*extractor)() : true;
        if (written) {
            if (CShockwaveFlash* flash = flashOf(m_flash))
                flash->SetMovie(theApp.m_strTempPath + QString::fromLatin1(pszTempName));
        }
        m_bPlay = 1;
        SetDlgItemText(IDC_TOGGLEMOVIE, QString::fromUtf8(pszCaption));
    });
}

void CVimbloDlg::OnMovie1049() { PlayMovie(186, &CVimbloDlg::ExtractMovie168, "/temp1234.sys", kSongCaption); }
void CVimbloDlg::OnMovie1050() { PlayMovie(0, &CVimbloDlg::ExtractMovie217, "/temp5678.sys", kAnimationCaption); }
void CVimbloDlg::OnMovie1051() { PlayMovie(0, &CVimbloDlg::ExtractMovie218, "/temp9012.sys", kAnimationCaption); }
// The start-up file, written once by LoadStartupMovie.
void CVimbloDlg::OnMovie1053() { PlayMovie(0, nullptr, "/temp3456.sys", kSongCaption); }
void CVimbloDlg::OnMovie1054() { PlayMovie(0, &CVimbloDlg::ExtractMovie219, "/temp7890.sys", kAnimationCaption); }
void CVimbloDlg::OnMovie1052() { PlayMovie(186, &CVimbloDlg::ExtractMovie221, "/temp1234a.sys", kSongCaption); }

void CVimbloDlg::OnToggleMovie()
{
    CShockwaveFlash* flash = flashOf(m_flash);
    // The switch works even without a movie control, because m_bPlay is also what RunLesson checks
    // when it ends: after a stop here, a lesson does not start the movie again.
    if (m_bPlay != 0) {
        if (flash)
            flash->Stop();
        m_bPlay = 0;
        SetDlgItemText(IDC_TOGGLEMOVIE, QString::fromUtf8(kToggleStopped));
    } else {
        if (flash)
            flash->Play();
        m_bPlay = 1;
        SetDlgItemText(IDC_TOGGLEMOVIE, QString::fromUtf8(kAnimationCaption));
    }
}
