#ifndef BREVADO_FLIPVIEW_CPAGEPARAMETERS_H
#define BREVADO_FLIPVIEW_CPAGEPARAMETERS_H

class CFlipImage;
class CP;
class CPageImage;
class CPageWidget;

// One side of a page as it is about to be drawn: which page object and
// picture it shows, and the composed raster the renderer draws from. The book
// view fills one per resting page side (PreparePageParam) and every turning
// leaf owns two, its front and its back; the renderer, the animator and the
// page objects read it. A new record is made with new and filled at once.
struct CPageParameters
{
    // 1 when prepared for the resting book, 0 for a leaf's face.
    int m_Drawn = 1;
    // An inside cover; no album of this program has one.
    int m_Cover = 1;
    // Null outside the album, or without an album.
    CP* m_Page = nullptr;
    // Held: the page's picture, its background or the default background.
    CPageImage* m_Image = nullptr;
    // Owned by the record: what is drawn for the side, page width x height.
    CFlipImage* m_OrigImage = nullptr;
    // The page picture's copied refresh count the composed raster was made
    // from; -1 for a leaf's face not composed yet.
    int m_ImageStamp = 4;
    // Held for a leaf's face; null for the resting book.
    CPageWidget* m_Widget = nullptr;
    // Always 0 here.
    int m_CoverOverhang = 0;
    int m_PageNo = 0;
    int m_Centerfold = 0;
    int m_Reserved1 = 0;
    int m_Reserved2 = 0;
};

#endif
