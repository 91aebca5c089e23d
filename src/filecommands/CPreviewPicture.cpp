#include "filecommands/CPreviewPicture.h"

#include <QImageReader>
#include <QRect>

#include "Kernel/NamedFiles.h"
#include "ptkpage/CUtil.h"

CPreviewPicture::CPreviewPicture(const QString& path)
    : m_Path(path)
{
    if (path.isEmpty())
        return;
    CNamedPictureReader named(path);
    QImageReader& reader = named.reader();
    if (!reader.canRead())
        return;
    m_Size = reader.size();
    // A format whose reader cannot tell its size from the header is decoded
    // once to learn it.
    if (!m_Size.isValid())
        m_Size = reader.read().size();
}

QString CPreviewPicture::sizeText() const
{
    if (isNull())
        return QStringLiteral("0x0");
    return QStringLiteral("%1x%2").arg(m_Size.width()).arg(m_Size.height());
}

QImage CPreviewPicture::fittedTo(const QSize& box) const
{
    if (isNull() || box.isEmpty())
        return QImage();
    const QRect fitted = CUtil::HandleObjResize(box.width(), box.height(), m_Size.width(), m_Size.height());
    if (fitted.isNull())
        return decode(QSize());
    return decode(fitted.size());
}

QImage CPreviewPicture::full() const
{
    return isNull() ? QImage() : decode(QSize());
}

QImage CPreviewPicture::decode(const QSize& scaledSize) const
{
    CNamedPictureReader named(m_Path);
    QImageReader& reader = named.reader();
    // Readers that can (JPEG) decode straight at the smaller size, which is
    // what keeps a preview of a large photograph quick.
    if (scaledSize.isValid() && !scaledSize.isEmpty())
        reader.setScaledSize(scaledSize);
    return reader.read();
}
