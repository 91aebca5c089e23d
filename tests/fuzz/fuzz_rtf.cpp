// Reads arbitrary text as an annotation's RTF into rich text, as a page load
// does, and checks that the rich text holds only the converter's own
// elements: whatever the document's text and font names, nothing of them
// becomes markup. Then takes the input as plain text, as a user or a cover
// page's name gives it, escapes it as the writer does and checks that the
// RTF holds no "<", only ASCII, and reads back as the same text.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "FuzzSupport.h"
#include "annotation/RtfConverter.h"
#include "annotation/RtfParser.h"
#include "annotation/RtfWriter.h"
#include "ptkpage/RtfShownText.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

const QString fuzzHead = QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\"/>"
                                        "<style type=\"text/css\">p, ul { margin-top:0px; margin-bottom:0px; }</style></head>"
                                        "<body style=\"font-size:13pt;font-family:MS Shell Dlg\">");
const QString fuzzTail = QStringLiteral("</body></html>");

// Every "<" of body opens one of the converter's elements, and a span's
// style attribute holds no quote or angle bracket of its own.
void checkBody(const QString& body)
{
    static const QString tags[] = {
        QStringLiteral("<p>"),
        QStringLiteral("<p align=\""),
        QStringLiteral("</p>"),
        QStringLiteral("<span style=\""),
        QStringLiteral("</span>"),
        QStringLiteral("<ul type=\"disc\"><li"),
        QStringLiteral("<li"),
        QStringLiteral("</li></ul>"),
    };
    qsizetype at = body.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        qsizetype length = 0;
        for (const QString& tag : tags) {
            if (body.mid(at, tag.size()) == tag) {
                length = tag.size();
                break;
            }
        }
        require(length > 0, "every element is the converter's own", [&] { return shown(body.mid(at, 40)); });
        if (body.mid(at, 13) == QLatin1String("<span style=\"")) {
            const qsizetype end = body.indexOf(QLatin1String("\">"), at + 13);
            require(end > 0, "a span's style closes");
            const QString style = body.mid(at + 13, end - at - 13);
            require(!style.contains(QLatin1Char('"')) && !style.contains(QLatin1Char('<'))
                        && !style.contains(QLatin1Char('>')),
                    "a span's style holds no markup", [&] { return shown(style); });
            at = end;
            length = 2;
        }
        at = body.indexOf(QLatin1Char('<'), at + length);
    }
}

// Plain text as it reads back from the writer's escape: control characters
// left out first, then each line break one line feed, trailing white space
// dropped.
QString readBackForm(const QString& plain)
{
    QString text = plain;
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
               || c.unicode() == 0x7f;
    });
    QString form;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            form += QLatin1Char('\n');
        } else if (c == QLatin1Char('\n') || c.unicode() == 0x2028 || c.unicode() == 0x2029) {
            form += QLatin1Char('\n');
        } else {
            form += c;
        }
    }
    while (!form.isEmpty() && form.back().isSpace())
        form.chop(1);
    return form;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    // The font table asks the font database, which needs a GUI application.
    FuzzSupport::startGuiApplication("fuzz_rtf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    RtfConverter converter;
    RtfParser().parse(text, 0, &converter);
    const QString rich = converter.getText();
    // A text that closes a group it never opened ends without a document.
    if (!rich.isEmpty()) {
        require(rich.startsWith(fuzzHead) && rich.endsWith(fuzzTail), "the document is wrapped whole");
        checkBody(rich.mid(fuzzHead.size(), rich.size() - fuzzHead.size() - fuzzTail.size()));
    }

    const QString escaped = RtfWriter::EscapeText(text);
    for (const QChar c : escaped)
        require(c.unicode() < 0x80 && c != QLatin1Char('<'), "the escape is ASCII without \"<\"",
                [&] { return shown(escaped.left(200)); });
    const QString back = RtfShownText(QStringLiteral("{\\rtf1\\ansi ") + escaped + QLatin1Char('}'));
    const QString expected = readBackForm(text);
    require(back == expected, "escaped text reads back as it was", [&] {
        qsizetype at = 0;
        while (at < back.size() && at < expected.size() && back.at(at) == expected.at(at))
            ++at;
        const qsizetype from = qMax<qsizetype>(0, at - 20);
        return shown(expected.mid(from, 60)) + QStringLiteral(" read as ") + shown(back.mid(from, 60));
    });
    return 0;
}
