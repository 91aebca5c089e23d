#ifndef BREVADO_DOCUMENT_CBOOKCOVEROPF_H
#define BREVADO_DOCUMENT_CBOOKCOVEROPF_H

#include <QPointer>
#include <QString>
#include <QWidget>

#include "document/CCustomOpf.h"

// The album document with covers: the provider's first item becomes the front
// cover and its last item the back cover, both children of the root at the
// outer ends of the book. Made only as the base of CIndexOpf, with the book
// view as its widget.
class CBookCoverOpf : public CCustomOpf
{
    Q_OBJECT

public:
    explicit CBookCoverOpf(QWidget* widget);
    ~CBookCoverOpf() override;

    void CPL_NewContents(IContentProvider* provider) override;
    // -1 removes every cover (and, in CIndexOpf, special page), 3 the front
    // cover, 4 the back cover; any other value removes nothing. The widget
    // is asked to lay itself out again in every case.
    virtual void UnInit(int which);
    virtual QString Descriptor();

    // Switch a cover off (false) or make it from the four texts when missing.
    void setFrontCover(bool on, int position, const QString& href, const QString& mediaType, const QString& text3,
                       const QString& text4);
    void setBackCover(bool on, int position, const QString& href, const QString& mediaType, const QString& text3,
                      const QString& text4);

    IContent* GetFrontCover() const { return m_FrontCover; }
    IContent* GetBackCover() const { return m_BackCover; }

protected:
    // Makes the cover when missing, gives it its side, clears its index flag
    // and makes its page object at once.
    IContent* MakeCover(IContent*& cover, int position, const QString& href, const QString& mediaType,
                        const QString& text3, const QString& text4, const QString& side);

    // Children of the root, which holds their references.
    IContent* m_FrontCover = nullptr;
    IContent* m_BackCover = nullptr;
    // The book view; not owned, so guarded against its going first.
    QPointer<QWidget> m_Widget;

private:
    // The cover from provider item index, when that item is a free-form page.
    void TakeCover(IContentProvider* provider, int index, bool front);
};

#endif
