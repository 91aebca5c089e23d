/*
 * Shows a small dialog with a background picture and, when it can be found, the build number, and
 * closes at a mouse click. Each paint goes through setLicenseText() to BuildText(), which reads
 * the property list line by line and pulls the version and build out of it with ProcessStr().
 * Nothing is cached, so the file is read again at each paint.
 */
#include "tools/frmAbout.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QPixmap>

namespace {

constexpr int aboutWidth = 355;
constexpr int aboutHeight = 350;
const QPoint buildTextBaseline(170, 70);

const char bundlePropertyList[] = "macBVOrbis.app/Contents/Info.plist";
const char aboutBackground[] = "System/About.jpg";

// Where a key's value is: not seen yet, on the next line, or taken.
enum class KeyState { Unseen, NextLine, Taken };

} // namespace

QString ProcessStr(QString line)
{
    const QLatin1String openTag("<string>");
    const QLatin1String closeTag("</string>");
    line = line.trimmed();
    if (line.size() < openTag.size() + closeTag.size() || !line.startsWith(openTag) || !line.endsWith(closeTag))
        return QString();
    // "<string>1.2</string>" has 20 characters: 8 and 9 go to the tags, and the 3 from position 8
    // on give "1.2".
    return line.mid(openTag.size(), line.size() - openTag.size() - closeTag.size());
}

frmAbout::frmAbout(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("frmAbout"));
    setModal(modal);
    // A picture that cannot be read leaves the plain dialog background.
    const QPixmap background(QString::fromLatin1(aboutBackground));
    if (!background.isNull()) {
        QPalette palette = this->palette();
        palette.setBrush(QPalette::Window, QBrush(background));
        setPalette(palette);
    }
    setWindowTitle(QStringLiteral("About"));
    resize(QSize(aboutWidth, aboutHeight).expandedTo(minimumSizeHint()));
}

QString frmAbout::BuildText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString version;
    QString build;
    KeyState versionState = KeyState::Unseen;
    KeyState buildState = KeyState::Unseen;
    while (!file.atEnd()) {
        // Read as the lines come, a long line in pieces.
        const QString line = QString::fromUtf8(file.readLine(1024));
        // One value a line at most: a line after the version key is the
        // version's alone, whatever else it holds.
        if (versionState == KeyState::NextLine) {
            version = ProcessStr(line);
            // Taken even if the line held no string: the key is not looked for again and the empty
            // value makes the result empty.
            versionState = KeyState::Taken;
        } else if (buildState == KeyState::NextLine) {
            build = ProcessStr(line);
            buildState = KeyState::Taken;
        }
        if (versionState == KeyState::Unseen && line.contains(QLatin1String("CFBundleShortVersionString")))
            versionState = KeyState::NextLine;
        // The longer key does not contain this one, so its line alone cannot start the wait for
        // the build.
        if (buildState == KeyState::Unseen && line.contains(QLatin1String("CFBundleVersion")))
            buildState = KeyState::NextLine;
    }
    if (version.isEmpty() || build.isEmpty())
        return QString();
    // Version 1.2 and build 34 give "(Build Number - 1.2.34)".
    return QStringLiteral("(Build Number - %1.%2)").arg(version, build);
}

QString frmAbout::ShownBuildText()
{
    return BuildText(QString::fromLatin1(bundlePropertyList));
}

void frmAbout::setLicenseText(QPainter* p)
{
    const QString text = ShownBuildText();
    // With no build text the dialog shows its background alone.
    if (p == nullptr || text.isEmpty())
        return;
    p->setFont(font());
    p->setPen(palette().color(QPalette::WindowText));
    p->drawText(buildTextBaseline, text);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the text lands on top.
    QDialog::paintEvent(event);
    QPainter painter(this);
    setLicenseText(&painter);
}

void frmAbout::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A click anywhere on the dialog's own surface ends it with the Accepted result.
    accept();
}

void frmAbout::languageChange()
{
    setWindowTitle(QStringLiteral("About"));
    update();
}
