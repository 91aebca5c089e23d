#ifndef BREVADO_PAGEKINDS_CWTOC_H
#define BREVADO_PAGEKINDS_CWTOC_H

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include "pagekinds/CPluginPageWidget.h"

class CFlipImage;
class CTocContent;
class ILoadThread;
class QPainter;

// The page widget of one book page of the contents: the "CONTENTS" heading on
// the first page and that page's lines, drawn onto the book's raster, through
// a painter or into a printer. CpfToc makes one for each contents page.
class CwToc : public CPluginPageWidget
{
    Q_OBJECT

public:
    // index: which book page of the contents, 0 for the first.
    CwToc(QObject* page, int index);
    ~CwToc() override;

    CwToc(const CwToc&) = delete;
    CwToc& operator=(const CwToc&) = delete;

    void BeforeLoading() override;
    void AfterLoaded() override;
    int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter) override;
    int PrintOnTo(QPainter* painter, QRect page, QRect client) override;
    _ELoadStatus ThreadedLoad(ILoadThread* thread) override;

    void DrawTextCONTENTS(QPainter* painter, int x, int y, int width, int height);
    void FullDraw(CFlipImage* target, QPoint at, QPainter* painter);
    CTocContent* TocContent() const;

    // The heading's top below the page's top, before scaling.
    static constexpr int kHeadingTop = 8;

    int m_PageIndex = 0;
    // "CONTENTS" in black on white, exactly its bounding size.
    QImage m_Heading;
};

#endif
