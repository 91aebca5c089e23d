/*
 * Carries dragged entries as two lists that append() fills in step, and turns them into bytes only
 * when a receiver asks. Qt asks through formats(), hasFormat() and retrieveData(); the last passes
 * the format's name to encodedData(), which builds the answer afresh from the lists.
 */
#include "tools/QtFileIconDrag.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

namespace {

const char* const dragIconListFormat = "application/x-qiconlist";
const char* const dragUriFormat = "text/uri-list";

} // namespace

QtFileIconDrag::QtFileIconDrag(QWidget* dragSource, const char* name)
{
    Q_UNUSED(dragSource);
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
}

QString QtFileIconDrag::format(int i) const
{
    if (i == 0)
        return QLatin1String(dragIconListFormat);
    if (i == 1)
        return QLatin1String(dragUriFormat);
    return QString();
}

QStringList QtFileIconDrag::formats() const
{
    return {format(0), format(1)};
}

bool QtFileIconDrag::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QByteArray QtFileIconDrag::encodedData(const char* mime) const
{
    const QLatin1String format(mime);
    if (format == QLatin1String(dragIconListFormat)) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The count goes first, as 32 bits, so that a reader knows how many entries follow; with
        // none appended the stream is just a zero.
        out << qint32(m_items.size());
        for (const Entry& entry : m_items)
            out << entry.m_PixmapRect << entry.m_TextRect << entry.m_Data;
        return bytes;
    }
    // Written by hand: QMimeData::setUrls ends the list with a line end too.
    if (format == QLatin1String(dragUriFormat))
        return m_urls.join(QStringLiteral("\r\n")).toLatin1();
    return QByteArray();
}

// The wanted type is ignored: the answer is a byte array whatever the caller asks for, and an
// empty one for a format not offered.
QVariant QtFileIconDrag::retrieveData(const QString& mimeType, QMetaType type) const
{
    Q_UNUSED(type);
    return encodedData(mimeType.toLatin1().constData());
}

bool QtFileIconDrag::canDecode(const QMimeData* e)
{
    return e != nullptr && (e->hasFormat(QLatin1String(dragIconListFormat)) || e->hasFormat(QLatin1String(dragUriFormat)));
}

void QtFileIconDrag::append(const QByteArray& itemData, const QRect& pixmapRect, const QRect& textRect,
                            const QString& url)
{
    m_items.append({itemData, pixmapRect, textRect});
    m_urls.append(url);
}
