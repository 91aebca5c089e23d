#ifndef BREVADO_DOCUMENT_CVIEWDOC_H
#define BREVADO_DOCUMENT_CVIEWDOC_H

#include <QObject>

class CCustomOpf;

// The base of a view document: what stands between one album document and
// the book views that show it. Only the album document makes one (through
// CFlipdoc), passing itself; the view document has no QObject parent.
class CViewdoc : public QObject
{
    Q_OBJECT

public:
    explicit CViewdoc(CCustomOpf* document);
    ~CViewdoc() override;

    CViewdoc(const CViewdoc&) = delete;
    CViewdoc& operator=(const CViewdoc&) = delete;

    // The album document this view document serves; not owned.
    CCustomOpf* m_Opf = nullptr;
};

#endif
