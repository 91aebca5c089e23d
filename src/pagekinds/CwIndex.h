#ifndef BREVADO_PAGEKINDS_CWINDEX_H
#define BREVADO_PAGEKINDS_CWINDEX_H

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include "pagekinds/CPluginPageWidget.h"

class CFlipImage;
class CIndexContent;
class ILoadThread;
class QPainter;

// The page widget of one index page: the "INDEX" title on the first page,
// the letter headings and the page's lines in two columns, drawn onto the
// book's raster, through a painter or into a printer. CpfIndex makes one for
// each index page.
class CwIndex : public CPluginPageWidget
{
    Q_OBJECT

public:
    // indexPage: which page of the index, 0 for the first.
    CwIndex(QObject* page, int indexPage);
    ~CwIndex() override;

    CwIndex(const CwIndex&) = delete;
    CwIndex& operator=(const CwIndex&) = delete;

    void BeforeLoading() override;
    void AfterLoaded() override;
    int DrawOnTo(CFlipImage* target, QPoint at, QPainter* painter) override;
    int PrintOnTo(QPainter* painter, QRect page, QRect client) override;
    _ELoadStatus ThreadedLoad(ILoadThread* thread) override;

    void FullDraw(CFlipImage* target, QPoint at, QPainter* painter);
    CIndexContent* IndexContent() const;

    int m_IndexPage = 0;
    // Title and headings of the page on white, the page's width, down to the
    // last row drawn on (null when nothing is).
    QImage m_Heading;
    // Multiplies a heading's top when the headings are drawn on screen.
    double m_Scale = 1.0;
};

#endif
