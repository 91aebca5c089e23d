#ifndef BREVADO_TESTS_FLIPVIEW_CURLFIXTURES_H
#define BREVADO_TESTS_FLIPVIEW_CURLFIXTURES_H

// A small book for the curl renderer's tests: a view widget, a renderer sized
// for it, page pictures in distinct colours and frames composed the way the
// flip animator composes them. A pixel check that fails saves the picture it
// looked at and names the file in its message.

#include <memory>

#include <QDir>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "testsupport/Pixels.h"

#include "flipview/CFlipGL.h"
#include "flipview/CFlipImage.h"
#include "flipview/CPageParameters.h"

namespace CurlFixtures {

// Page colours (0x00RRGGBB, as the program draws them).
constexpr quint32 LeftPage = 0xC02020;  // resting left page
constexpr quint32 RightPage = 0x20A040; // resting right page
constexpr quint32 LeafInner = 0x2040E0; // turning leaf, half at the spine
constexpr quint32 LeafOuter = 0x20D0D0; // turning leaf, outer half
constexpr quint32 Background = 0x806040;
constexpr quint32 Black = 0x000000;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Spine = 0x7D7D7D;

inline quint32 Rgb(const QImage& image, int x, int y)
{
    if (!image.rect().contains(x, y))
        return 0xFFFFFFFFu; // not a colour any check expects
    return TestSupport::StoredPixel(image, x, y) & 0x00FFFFFFu;
}

// Saves a picture for whoever reads a failure; answers the file.
inline QString SaveForFailure(const QImage& image, const QString& tag)
{
    QDir dir(QDir::tempPath());
    dir.mkpath(QStringLiteral("brevado-test-failures"));
    QString name = tag;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString path = dir.filePath(QStringLiteral("brevado-test-failures/") + name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

// Empty when the pixel has the colour; otherwise a message naming the saved
// picture.
inline QString PixelMismatch(const QImage& image, QPoint at, quint32 expected, const QString& what)
{
    const quint32 found = Rgb(image, at.x(), at.y());
    if (found == (expected & 0x00FFFFFFu))
        return QString();
    const QString tag = QString::fromLatin1(QTest::currentTestFunction())
                        + (QTest::currentDataTag() ? QStringLiteral("-") + QString::fromLatin1(QTest::currentDataTag())
                                                   : QString());
    return QStringLiteral("%1 at (%2, %3): expected %4, found %5; picture saved to %6")
        .arg(what)
        .arg(at.x())
        .arg(at.y())
        .arg(expected, 6, 16, QLatin1Char('0'))
        .arg(found, 6, 16, QLatin1Char('0'))
        .arg(SaveForFailure(image, tag));
}

#define CURL_EXPECT_PIXEL(image, point, colour, what)                                       \
    do {                                                                                   \
        const QString mismatch_ = CurlFixtures::PixelMismatch((image), (point), (colour), (what)); \
        QVERIFY2(mismatch_.isEmpty(), qPrintable(mismatch_));                              \
    } while (false)

// A page picture: the half at the spine in one colour, the outer half in
// another. A left page's spine side is its right half.
inline std::unique_ptr<CFlipImage> MakePage(int w, int h, quint32 inner, quint32 outer, bool leftPage)
{
    auto page = std::make_unique<CFlipImage>(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(page->GetImage()->scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool spineHalf = leftPage ? x >= w / 2 : x < w / 2;
            row[x] = spineHalf ? inner : outer;
        }
    }
    return page;
}

// A view and its renderer with one geometry: the view's size, the spine, the
// base row in view rows, page size and room above.
struct CurlBook
{
    CurlBook(int viewWidth, int viewHeight, int spine, int base, int pageWidth, int pageHeight,
             int roomAbove = 0, QWidget* view = nullptr)
    {
        if (view) {
            m_View = view;
        } else {
            m_OwnView = std::make_unique<QWidget>();
            m_View = m_OwnView.get();
        }
        m_View->resize(viewWidth, viewHeight);
        m_Renderer = std::make_unique<CFlipGL>();
        m_Renderer->Create(m_View, nullptr, nullptr);
        // The animator's part: two steps per pixel column of a page.
        m_Renderer->m_StepsPerTurn = 2 * pageWidth;
        m_Renderer->ChangeSize(viewWidth, viewHeight, spine, base, pageWidth, pageHeight,
                               roomAbove, 0, QRect());
        m_Renderer->SetBookBackground(QString(), static_cast<int>(Background), false);
    }

    ~CurlBook()
    {
        // The renderer first: it filters the view's events.
        m_Renderer.reset();
    }

    CurlBook(const CurlBook&) = delete;
    CurlBook& operator=(const CurlBook&) = delete;

    // The resting book with a red left and a green right page, as the base
    // under turning pages.
    void ComposeRestingBook()
    {
        const int w = m_Renderer->m_PageWidth;
        const int h = m_Renderer->m_PageHeight;
        m_LeftPicture = MakePage(w, h, LeftPage, LeftPage, true);
        m_RightPicture = MakePage(w, h, RightPage, RightPage, false);
        CPageParameters left;
        left.m_Cover = 0;
        left.m_OrigImage = m_LeftPicture.get();
        CPageParameters right;
        right.m_Cover = 0;
        right.m_OrigImage = m_RightPicture.get();
        m_Renderer->Clear(eSideBoth(), true);
        m_Renderer->DrawBookPage(&left, &right, eSideBoth());
        m_Renderer->SwapBackBuffer(true);
    }

    // One frame as the animator draws it: the base, one leaf, the spine line.
    void DrawFrame(CFlipImage* leaf, int step, int thickness = 0)
    {
        CFlipGL& r = *m_Renderer;
        const QPoint tip = r.FlipTipPosition(step);
        const int curl = qAbs(tip.x() - r.m_SpineX);
        r.ClearFlips();
        r.DrawFlip(leaf, 0, r.m_PageWidth, 0, step, thickness, true,
                   CFlipGL::PartRect(0, 0, r.m_PageHeight, curl), CFlipGL::PartRect(0, -1, 0, 0));
        r.DrawLine(r.m_SpineX, r.m_BaseY, r.m_SpineX, r.m_BaseY - r.m_PageHeight, static_cast<int>(Spine), false);
    }

    static _ESide eSideBoth() { return static_cast<_ESide>(2); }

    QImage& Frame() const { return *m_Renderer->m_pFrameImage->GetImage(); }
    QImage& Resting() const { return *m_Renderer->m_pRestingImage->GetImage(); }

    std::unique_ptr<QWidget> m_OwnView;
    QWidget* m_View = nullptr;
    std::unique_ptr<CFlipGL> m_Renderer;
    std::unique_ptr<CFlipImage> m_LeftPicture;
    std::unique_ptr<CFlipImage> m_RightPicture;
};

} // namespace CurlFixtures

#endif
