#ifndef BREVADO_TOOLS_QTFILEICONDRAG_H
#define BREVADO_TOOLS_QTFILEICONDRAG_H

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QRect>
#include <QStringList>

// Drag data for entries of the folder icon pane: "application/x-qiconlist"
// (each entry's rectangles and data, in our own encoding) and
// "text/uri-list" (the entries' URLs, CR LF between two, none after the
// last), in that order. Make one and append each entry.
class QtFileIconDrag : public QMimeData
{
    Q_OBJECT

public:
    explicit QtFileIconDrag(QWidget* dragSource = nullptr, const char* name = nullptr);

    // The i-th format offered; empty past the last.
    QString format(int i) const;
    QByteArray encodedData(const char* mime) const;
    static bool canDecode(const QMimeData* e);
    void append(const QByteArray& itemData, const QRect& pixmapRect, const QRect& textRect, const QString& url);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    struct Entry
    {
        QByteArray m_Data;
        QRect m_PixmapRect;
        QRect m_TextRect;
    };
    QList<Entry> m_items;
    QStringList m_urls;
};

#endif
