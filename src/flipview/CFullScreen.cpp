#include "flipview/CFullScreen.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "Kernel/CApplication.h"
#include "Kernel/NamedFiles.h"
#include "document/CFlipdoc.h"
#include "document/CPageBackground.h"
#include "document/CPageBackgroundMgr.h"
#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "flipview/CRepMenu.h"
#include "flipview/IFullScreenPages.h"
#include "model/IContent.h"
#include "model/IContentUrl.h"

namespace {

// A free-form page file, told by its extension as the album tells page kinds.
bool IsPageFile(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("ptk");
}

// size (0 x 0: the page file's own) is what the page's items are laid out
// on, as the book lays them out on its page.
void RenderPageFile(const QString& path, QImage* out, const QImage* background, QSize size = QSize(0, 0))
{
    if (IFullScreenPages* pages = FullScreenPages())
        pages->getFullScreenPtkPage(path, out, background, size);
    else if (background)
        *out = *background;
}

// The size a book page of pageSize is shown at on the screen: as large as
// the screen holds it with the page's proportions; empty for a page of no
// size (a book not laid out yet).
QSize PageOnScreen(QSize pageSize, QSize screen)
{
    if (pageSize.isEmpty() || screen.isEmpty())
        return QSize();
    return pageSize.scaled(screen, Qt::KeepAspectRatio);
}

} // namespace

CFullScreen::CFullScreen(const QString& url, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_Url(url)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    hide();
}

CFullScreen::~CFullScreen()
{
    if (CPageWidget::m_FullScreen == this)
        CPageWidget::m_FullScreen = nullptr;
}

CFullScreen* CFullScreen::Viewer()
{
    if (!CPageWidget::m_FullScreen)
        CPageWidget::m_FullScreen = new CFullScreen(QString(), nullptr, "FullScreen",
                                                    Qt::Tool | Qt::FramelessWindowHint);
    return CPageWidget::m_FullScreen;
}

void CFullScreen::setUrl(const QString& url)
{
    CFullScreen* viewer = Viewer();
    viewer->m_Url = url;
    viewer->m_Loaded = 0;
}

void CFullScreen::setContent(IContent* content)
{
    CFullScreen* viewer = Viewer();
    viewer->m_Url = QString();
    viewer->m_Content = content;
    viewer->m_Loaded = 0;
}

QRect CFullScreen::ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect CFullScreen::FitRect(QSize picture, QSize screen)
{
    const int iw = picture.width();
    const int ih = picture.height();
    if (iw <= 0 || ih <= 0)
        return QRect();
    int w = std::min(iw, screen.width());
    int h = std::min(ih, screen.height());
    const double a = double(iw) / double(ih);
    if (h * a > w)
        h = int(w / a);
    if (w / a > h)
        w = int(h * a);
    return QRect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
}

bool CFullScreen::LoadPicture(QImage& picture, QImage& background, QSize screen)
{
    if (!m_Url.isEmpty()) {
        if (IsPageFile(m_Url)) {
            RenderPageFile(m_Url, &picture, nullptr);
            return true;
        }
        picture = ReadNamedPicture(m_Url);
        return !picture.isNull();
    }
    if (!m_Content || !m_Content->Supported(QStringLiteral("IContentUrl")))
        return false;
    CRepMenu* receiver = CApplication::m_RepMenu;
    CFlipdoc* flipdoc = receiver && receiver->m_pFlipview ? receiver->m_pFlipview->GetFlipdoc() : nullptr;
    const QString url = UrlOf(m_Content);
    QSize pageShown;
    if (CP* page = flipdoc ? flipdoc->GetPage(m_Content->getAuxData()) : nullptr) {
        // Drawn at screen size on a picture of its own: the shared
        // backgrounds keep the page size the load and animation threads use.
        page->GetBackgroundImage(true);
        CPageBackground* own = page->m_Background ? page->m_Background : page->DefaultBackground();
        // A page file (a cover among them) is the whole page, its background
        // the page's picture: shown with the page's proportions, as a photo
        // keeps its own, not stretched to the screen's.
        if (own && IsPageFile(url)) {
            if (const CPageBackgroundMgr* pool = flipdoc->m_PageBackgroundMgr)
                pageShown = PageOnScreen(
                    QSize(own->m_Centerfold ? pool->m_CenterfoldWidth : pool->m_PageWidth, pool->m_PageHeight), screen);
        }
        if (own)
            background = own->RenderAt(pageShown.isEmpty() ? screen : pageShown);
    }
    if (IsPageFile(url)) {
        if (!pageShown.isEmpty()) {
            RenderPageFile(url, &picture, background.isNull() ? nullptr : &background, pageShown);
            // The picture is the whole page on its background already.
            background = QImage();
            return true;
        }
        RenderPageFile(url, &picture, background.isNull() ? nullptr : &background);
        return true;
    }
    picture = ReadNamedPicture(url);
    return !picture.isNull();
}

void CFullScreen::LoadAll()
{
    CFullScreen* viewer = Viewer();
    const QSize screen = ScreenRect().size();
    QImage picture;
    QImage background;
    viewer->m_Loaded = viewer->LoadPicture(picture, background, screen) ? 1 : 0;
    if (!viewer->m_Loaded)
        return;
    const QRect fitted = FitRect(picture.size(), screen);
    // A picture without pixels shows nothing, not the one shown before.
    if (fitted.isEmpty())
        return;
    const QImage scaled = picture.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!background.isNull()) {
        QImage composed = background.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&composed);
        painter.drawImage(fitted.topLeft(), scaled);
        painter.end();
        viewer->m_Pixmap = QPixmap::fromImage(composed);
    } else {
        viewer->m_Pixmap = QPixmap::fromImage(scaled);
    }
    // The size comes first: a press left the window with an empty one, and
    // a window reparented while empty stays unmapped on X11 when it is shown
    // again, though the toolkit counts it as visible.
    viewer->setGeometry(QRect(QPoint(0, 0), screen));
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != viewer)
        viewer->m_ReturnTo = active;
    viewer->setParent(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    viewer->show();
    viewer->setFocus();
}

void CFullScreen::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_Pixmap.width() == 0)
        return;
    const QSize screen = ScreenRect().size();
    QPainter painter(this);
    painter.drawPixmap((screen.width() - m_Pixmap.width()) / 2, (screen.height() - m_Pixmap.height()) / 2, m_Pixmap);
}

void CFullScreen::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    setGeometry(0, 0, 0, 0);
    hide();
    // Without a window manager nothing else would hand the keys back.
    if (m_ReturnTo)
        m_ReturnTo->activateWindow();
}
