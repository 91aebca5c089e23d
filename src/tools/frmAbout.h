#ifndef BREVADO_TOOLS_FRMABOUT_H
#define BREVADO_TOOLS_FRMABOUT_H

#include <QDialog>
#include <QString>

class QMouseEvent;
class QPaintEvent;
class QPainter;

// The about box of Help > "About": a background picture from the "System"
// folder with the version and build number painted on it, both read from the
// bundle's property list on every paint. Make it over the main window and run
// it through the prompter; a press of any mouse button anywhere closes it.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // "(Build Number - <version>.<build>)" from the property list at path;
    // "" when it is missing or either value is.
    static QString BuildText(const QString& path);
    // The build text of the program's own property list.
    static QString ShownBuildText();
    // Paints the build text with p at its place on the box.
    void setLicenseText(QPainter* p);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    virtual void languageChange();
};

// The value of one property-list line that holds nothing but a string
// element (blanks around it allowed); "" for any other line.
QString ProcessStr(QString line);

#endif
