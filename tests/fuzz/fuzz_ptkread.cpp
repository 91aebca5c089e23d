// Reads arbitrary bytes as a free-form page file through the page reader,
// draws the page into a small picture as the book shows it, and writes the
// page back. Checks that reading, drawing and writing end without a fault,
// and that the page written back reads and writes again to the same text.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include "FuzzSupport.h"
#include "ptkpage/CAnnoItem.h"
#include "ptkpage/CItem.h"
#include "ptkpage/PtkElementScan.h"
#include "ptkpage/PtkPageState.h"
#include "ptkpage/PtkPageText.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

// Small, so that a run stays fast; a page of any stored size is fitted to it.
constexpr int drawnWidth = 64;
constexpr int drawnHeight = 48;

// The folder the pages lie in, with the pictures the seeds name, so that
// pictures are decoded and drawn as well as missing ones.
QString pageFolder()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        for (const char* name : {"a.jpg", "meadow.jpg"}) {
            if (!picture.save(folder.filePath(QString::fromLatin1(name)), "JPG"))
                return false;
        }
        return picture.save(folder.filePath(QStringLiteral("b.png")), "PNG");
    }();
    require(folder.isValid() && made, "the page folder holds its pictures");
    return folder.path();
}

// The page text read, drawn and written back as the page widget does.
QString readDrawWrite(const QByteArray& bytes)
{
    PtkPageState state;
    state.m_PageFolder = pageFolder();
    CPtkReader(state, QSize(drawnWidth, drawnHeight), nullptr, false).FillUpObjList(ReadPtkLines(bytes));

    QImage page(drawnWidth, drawnHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (CItem* item : std::as_const(state.m_Items)) {
        if (item->m_Type == CItem::eAnnotation)
            static_cast<CAnnoItem*>(item)->convertRTFFile();
        item->Draw(painter, drawnWidth, drawnHeight);
    }
    painter.end();

    // A page without a size of its own is written at the size it is shown.
    QString text = PtkHeadText(state.m_PageWidth > 0 ? state.m_PageWidth : drawnWidth,
                               state.m_PageHeight > 0 ? state.m_PageHeight : drawnHeight, state.m_BackgroundColour,
                               state.m_BackgroundImage);
    for (const CItem* item : std::as_const(state.m_Items))
        text += item->ElementText(state.m_PageFolder);
    return text + PtkEndText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    // Annotations lay out text.
    FuzzSupport::startGuiApplication("fuzz_ptkread");
    pageFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString first = readDrawWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString second = readDrawWrite(first.toUtf8());
    require(second == first, "a page written back reads and writes again to the same text",
            [&] { return shown(first) + QStringLiteral("\nthen ") + shown(second); });
    return 0;
}
