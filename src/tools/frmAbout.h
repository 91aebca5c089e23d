#ifndef BREVADO_TOOLS_FRMABOUT_H
#define BREVADO_TOOLS_FRMABOUT_H

#include <QDialog>
#include <QStringList>

class QMouseEvent;
class QPaintEvent;
class QPainter;

// The about box of Help > "About": the program's name, its version compiled
// in from the build and a line on what it does, painted on the box. Make it
// over the main window and run exec(); a press anywhere closes it.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // The box's texts, one a line, in the order they are painted.
    static QStringList Lines();

    // Paints the texts with p.
    void setLicenseText(QPainter* p);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    virtual void languageChange();
};

#endif
