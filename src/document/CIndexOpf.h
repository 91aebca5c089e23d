#ifndef BREVADO_DOCUMENT_CINDEXOPF_H
#define BREVADO_DOCUMENT_CINDEXOPF_H

#include <QString>

#include "document/CBookCoverOpf.h"

class QWidget;

// The album document of the program: covers, plus the generated overview,
// contents and index pages placed around the main content, each listening to
// it so that it lists the album's ordinary pages. The main window makes the
// one instance with its book view as the widget.
class CIndexOpf : public CBookCoverOpf
{
    Q_OBJECT

public:
    explicit CIndexOpf(QWidget* widget);
    ~CIndexOpf() override;

    void CPL_NewContents(IContentProvider* provider) override;
    // Also 0 the overview, 1 the contents page, 2 the index page.
    void UnInit(int which) override;
    QString Descriptor() override;

    // Switch a special page on at position under the root, or off.
    void SetThumbnail(bool on, int position);
    void SetTocContent(bool on, int position);
    void SetIndexContent(bool on, int position);

    IContent* GetThumbnailContent() const { return m_ThumbnailContent; }
    IContent* GetTocContent() const { return m_TocContent; }
    IContent* GetIndexContent() const { return m_IndexContent; }

private:
    // Makes a special page of mediaType at position when missing: index flag
    // cleared, listening to the main content. Answers whether it made one.
    bool MakeSpecial(IContent*& field, int position, const QString& mediaType);
    void RemoveSpecial(IContent*& field);
    void SetSpecial(IContent*& field, bool on, int position, const QString& mediaType, int which);
    // The special page for a provider item: made in a bracket of its own,
    // then given the item's attributes.
    void TakeSpecial(IContent*& field, IContentProvider* provider, int position, const QString& mediaType,
                     int itemIndex);

    IContent* m_ThumbnailContent = nullptr;
    IContent* m_TocContent = nullptr;
    IContent* m_IndexContent = nullptr;
};

#endif
