#include "filecommands/FormWidgets.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>
#include <QVariant>

namespace {

// The whole text a label shortened, kept with it for WholeText.
const char* const wholeTextProperty = "wholeText";

// The size a word-wrapped text takes at the room's width, as the label
// lays it out; a word longer than the room makes it wider than the room.
QSize formWrappedSize(const QLabel* label, const QString& text, int width)
{
    const QFontMetrics metrics(label->font());
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), int(label->alignment()) | Qt::TextWordWrap, text).size();
}

// Whether no word of a word-wrapped text is wider than the room: the label
// would break a longer one anywhere, in the middle of a name.
bool formWordsFit(const QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    const int room = LabelTextRoom(label).width();
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return metrics.horizontalAdvance(word) <= room; });
}

bool formTextFits(const QLabel* label, const QString& text)
{
    const QRect room = LabelTextRoom(label);
    if (label->wordWrap())
        return formWordsFit(label, text) && formWrappedSize(label, text, room.width()).height() <= room.height();
    const QFontMetrics metrics(label->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) > room.width())
            return false;
    }
    return lines.size() * metrics.height() <= room.height() + metrics.leading() + 1;
}

QString formFilled(const QString& pattern, const QStringList& names)
{
    switch (names.size()) {
    case 0:
        return pattern;
    case 1:
        return pattern.arg(names.at(0));
    default:
        return pattern.arg(names.at(0), names.at(1));
    }
}

} // namespace

void PlaceFormWidget(QWidget* widget, const char* name, const QRect& place, int pointSize, bool bold)
{
    widget->setObjectName(QString::fromLatin1(name));
    QFont font = widget->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (bold)
        font.setWeight(QFont::Bold);
    widget->setFont(font);
    widget->setGeometry(place);
}

QLabel* FormLabel(QWidget* parent, const char* name, const QRect& place, int pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    PlaceFormWidget(label, name, place, pointSize, bold);
    return label;
}

QPushButton* FormButton(QWidget* parent, const char* name, const QRect& place, int pointSize)
{
    auto* button = new QPushButton(parent);
    PlaceFormWidget(button, name, place, pointSize, false);
    return button;
}

QString Latin1Text(const QString& text)
{
    return QString::fromLatin1(text.toLatin1());
}

void SetTextWithNames(QLabel* label, const QString& pattern, const QStringList& names)
{
    const QString whole = formFilled(pattern, names);
    label->setProperty(wholeTextProperty, whole);
    // A word-wrapped label is left to grow for its lines (the form's own
    // choice): only a word wider than the label is shortened there.
    const auto fits = [label](const QString& text) {
        return label->wordWrap() ? formWordsFit(label, text) : formTextFits(label, text);
    };
    if (fits(whole)) {
        label->setText(whole);
        label->setToolTip(QString());
        return;
    }
    // Each name gets at most the room's width, then less until the text
    // fits; a name shortened to a few letters is as far as it goes.
    const QFontMetrics metrics(label->font());
    const int floor = metrics.horizontalAdvance(QStringLiteral("wwww\u2026wwww"));
    const int step = qMax(1, metrics.horizontalAdvance(QLatin1Char('w')));
    int limit = LabelTextRoom(label).width();
    QString shown;
    for (;;) {
        QStringList shortened;
        for (const QString& name : names) {
            QStringList lines = name.split(QLatin1Char('\n'));
            for (QString& line : lines)
                line = metrics.elidedText(line, Qt::ElideMiddle, qMax(limit, floor));
            shortened << lines.join(QLatin1Char('\n'));
        }
        shown = formFilled(pattern, shortened);
        if (limit <= floor || fits(shown))
            break;
        limit = qMax(floor, limit - step);
    }
    label->setText(shown);
    label->setToolTip(shown != whole ? whole : QString());
}

void SetFittedText(QLabel* label, const QString& text)
{
    SetTextWithNames(label, QStringLiteral("%1"), {text});
}

QString WholeText(const QLabel* label)
{
    const QVariant whole = label->property(wholeTextProperty);
    return whole.isValid() && label->toolTip() == whole.toString() ? whole.toString() : label->text();
}

bool TextFitsLabel(const QLabel* label)
{
    return formTextFits(label, label->text());
}

QRect LabelTextRoom(const QLabel* label)
{
    QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    // A framed label without an indent of its own keeps the width of an "x"
    // from its frame, as it lays out its text.
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) - 2 * label->margin();
    return room.adjusted(0, 0, -qMax(0, indent), 0);
}

int MissingWidth(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return qMax(0, widest - LabelTextRoom(label).width());
}

int MissingHeight(const QLabel* label)
{
    const QRect room = LabelTextRoom(label);
    return qMax(0, formWrappedSize(label, label->text(), room.width()).height() - room.height());
}

int MissingButtonWidth(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The mnemonic's marker is not drawn; a doubled one draws one "&".
    QString shown = button->text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return qMax(0, QFontMetrics(button->font()).horizontalAdvance(shown) - room.width());
}

namespace {

void formGrow(QWidget* form, const QSize& grown)
{
    // A caller fixes the form's size before it fills the form in.
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(grown);
    else
        form->resize(grown);
}

} // namespace

void ShiftFormBelow(QWidget* form, int y, int dy)
{
    if (dy <= 0)
        return;
    for (QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->y() >= y)
            child->move(child->x(), child->y() + dy);
    }
    formGrow(form, QSize(form->width(), form->height() + dy));
}

void ShiftFormRightOf(QWidget* form, int x, int dx)
{
    if (dx <= 0)
        return;
    for (QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->x() >= x)
            child->move(child->x() + dx, child->y());
    }
    formGrow(form, QSize(form->width() + dx, form->height()));
}
