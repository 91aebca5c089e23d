// Feeds every setting item of the default album settings arbitrary text as
// its stored value of section "Options", read both as UTF-8 and as raw
// UTF-16 (which reaches lone surrogates). Checks what must hold for any
// input: the reader leaves the caller's text as it was, the tokenizer always
// uses its text up, and a text form, once written, reads back to itself
// after one more rewrite (the first rewrite may still settle a value, such
// as a bold weight or a fraction read with single precision).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QString>

#include "FuzzSupport.h"
#include "settings/CMacAutoFlip.h"
#include "settings/CMacBackground.h"
#include "settings/CMacBookBinder.h"
#include "settings/CMacBookCover.h"
#include "settings/CMacBookInset.h"
#include "settings/CMacCoverOverhang.h"
#include "settings/CMacFileName.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacInsertNewPage.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CMacMiscellaneous.h"
#include "settings/CMacPageInset.h"
#include "settings/CMacPageNumber.h"
#include "settings/CMacResize.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

using Maker = std::function<CMacAttributeItem*()>;

// Each kind as the default set makes it, without the pictures of the
// program's folder (the cover item keeps a path only where a file is).
const std::vector<Maker>& makers()
{
    static const std::vector<Maker> all = {
        [] { return new CMacPageInset(0.05, 0.08, 0.03, 0.03, false); },
        [] { return new CMacBackground(2, QString(), false); },
        [] { return new CMacMiscellaneous(false, true, true, false, true, QString()); },
        [] {
            return new CMacFileName(0, true, false, -1, int(0xFF000000u), QStringLiteral("top"),
                                    QStringLiteral("center"));
        },
        [] {
            return new CMacPageNumber(true, true, false, -1, int(0xFF000000u), QStringLiteral("bottom"),
                                      QStringLiteral("center"));
        },
        [] { return new CMacAutoFlip(false, 1, 2, 3000); },
        [] { return new CMacFlippingSpeed(1, 50, 100); },
        [] { return new CMacInsertNewPage(false); },
        [] { return new CMacCoverOverhang(0); },
        [] { return new CMacBookBinder(0, QStringLiteral("None")); },
        [] { return new CMacBookCover(QString(), QString(), false, false, 2, 2); },
        [] { return new CMacBookInset(0.025, 0.05, 0.03); },
        [] { return new CMacResize(true, 1, 1); },
        [] { return new CMacMaxActivePages(true, 6); },
        [] { return new CMacImageNumber(true, 20); },
    };
    return all;
}

// The text form of a freshly made item after it read text; the caller's
// text stays as it was.
QString rewritten(const Maker& make, const QString& text)
{
    std::unique_ptr<CMacAttributeItem> item(make());
    QString given = text;
    item->FromString(given);
    require(given == text, "the reader leaves the text alone", [&] { return shown(text); });
    return item->ToString();
}

void checkTokens(const QString& text)
{
    for (const QString& delimiter : {QString(), QStringLiteral("|"), QStringLiteral(":"), QStringLiteral("]")}) {
        QString rest = text;
        while (!rest.isEmpty()) {
            const qsizetype before = rest.size();
            CMacAttributeItem::NextToken(rest, delimiter);
            require(rest.size() < before, "a token always takes something off a text", [&] { return shown(rest); });
        }
    }
}

void checkText(const QString& text)
{
    checkTokens(text);
    for (const Maker& make : makers()) {
        const QString once = rewritten(make, text);
        const QString twice = rewritten(make, once);
        const QString thrice = rewritten(make, twice);
        require(thrice == twice, "a written form reads back to itself",
                [&] { return shown(text) + QStringLiteral(" gives ") + shown(twice) + " then " + shown(thrice); });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    // The label items hold a font, which needs the font database.
    FuzzSupport::startGuiApplication("fuzz_settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    checkText(QString::fromUtf8(bytes, qsizetype(size)));
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    checkText(units);
    return 0;
}
