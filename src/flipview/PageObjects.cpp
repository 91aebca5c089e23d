/*
 * Lets the document and model layers create and use page objects and page pictures through two
 * interfaces. RegisterPageObjects hands over pointers to two stateless objects of static storage,
 * so nobody has to delete them.
 */
#include "flipview/PageObjects.h"

#include "document/IBackgroundPictures.h"
#include "flipview/CP.h"
#include "flipview/CPageImage.h"
#include "model/IPageObjectFactory.h"

namespace {

class CPageObjectFactory : public IPageObjectFactory
{
public:
    CP* MakePage(IContent* content, QObject* owner, int pageNo, int relativePage) override
    {
        // The hold taken here is given back by ReleasePage, which calls ReleaseThruContent instead
        // of deleting the page.
        auto* page = new CP(content, owner, pageNo, relativePage);
        page->HoldThruContent();
        return page;
    }
    void ReleasePage(CP* page) override { page->ReleaseThruContent(); }
    void SetPageNo(CP* page, int pageNo) override { page->m_PageNo = pageNo; }
    int RelativePage(const CP* page) const override { return page->m_RelPage; }
};

class CBackgroundPictures : public IBackgroundPictures
{
public:
    CPageImage* MakePicture() override { return new CPageImage(nullptr); }
    void DeletePicture(CPageImage* picture) override { delete picture; }
    const QImage* PixelsOf(CPageImage* picture) override { return picture->GetImage(); }

    // The picture is resized first, so the callback sees pixels of the new size when it chooses
    // the background. A colour wins over a tiled texture; with neither, the texture is stretched
    // over the picture.
    void Paint(CPageImage* picture, QSize size,
               const std::function<BackgroundPaint(const QImage& pixels)>& paint) override
    {
        picture->Lock();
        picture->Resize(size.width(), size.height(), false);
        const QImage* pixels = picture->GetImage();
        BackgroundPaint with = paint(*pixels);
        if (with.colour != kNoBackgroundColor) {
            const int previous = picture->SetBrush(with.colour);
            picture->FillRect(0, 0, pixels->width(), pixels->height());
            picture->SetBrush(previous);
        } else if (with.tiled) {
            // The brush is given a pointer into the local with, so the previous one is put back
            // before with goes out of scope.
            QImage* previous = picture->SetBrush(&with.texture);
            picture->FillRect(0, 0, pixels->width(), pixels->height());
            picture->SetBrush(previous);
        } else {
            picture->StretchFrom(with.texture);
        }
        picture->UnLock();
    }
};

CPageObjectFactory s_pages;
CBackgroundPictures s_pictures;

} // namespace

void RegisterPageObjects()
{
    SetPageObjectFactory(&s_pages);
    SetBackgroundPictures(&s_pictures);
}
