#include "annotation/RtfWriter.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The text of a run with RTF's special characters escaped; characters
// beyond ASCII as Unicode escapes with "?" for readers without them.
QString writerEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u == 0x2028 || u == u'\n') {
            out += QLatin1String("\\line ");
        } else if (u == u'\r' || u == 0x2029) {
            out += QLatin1String("\\par ");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(static_cast<int>(static_cast<qint16>(u)));
        }
    }
    return out;
}

} // namespace

QString RtfWriter::Write(const QTextDocument& document, double sizeFactor)
{
    const QFont base = document.defaultFont();
    const double basePoints = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\deflang1033");
    rtf += QStringLiteral("{\\fonttbl{\\f0\\fnil %1;}}").arg(base.family());
    rtf += QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;}");
    rtf += QStringLiteral("\\f0 ");

    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock)
            rtf += QLatin1String("\\par ");
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const double points = format.fontPointSize() > 0 ? format.fontPointSize() : basePoints;
            const int halfPoints = std::max(1, static_cast<int>(std::lround(points * sizeFactor * 2.0)));
            rtf += QStringLiteral("{\\fs%1").arg(halfPoints);
            if (format.fontWeight() >= QFont::Bold)
                rtf += QLatin1String("\\b");
            if (format.fontItalic())
                rtf += QLatin1String("\\i");
            if (format.fontUnderline())
                rtf += QLatin1String("\\ul");
            rtf += QLatin1Char(' ') + writerEscaped(fragment.text()) + QLatin1Char('}');
        }
    }
    rtf += QLatin1Char('}');
    return rtf;
}
