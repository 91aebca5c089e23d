#ifndef BREVADO_TOOLS_FRMSPLASH_H
#define BREVADO_TOOLS_FRMSPLASH_H

#include <QDialog>
#include <QPixmap>

class QLabel;

// A window of one picture: "System/Mac BVOrbis Splash.jpg" when it is there,
// else a picture drawn by the program, scaled to fill the window. Nothing
// shows it yet; make it like any dialog to do so.
class frmSplash : public QDialog
{
public:
    explicit frmSplash(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel* imageSplash = nullptr;
    // The picture shown when the file is missing.
    QPixmap m_BuiltIn;
};

#endif
