#include "filecommands/FormWidgets.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>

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
