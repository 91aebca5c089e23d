#ifndef BREVADO_FLIPVIEW_CFULLSCREEN_H
#define BREVADO_FLIPVIEW_CFULLSCREEN_H

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class IContent;
class QImage;
class QMouseEvent;
class QPaintEvent;

// One picture file, or the picture of one album page, alone on the whole
// screen over everything else until a click. One viewer serves the program
// (CPageWidget::m_FullScreen), made by the first of the static operations and
// deleted by the main window. Name what to show (setUrl or setContent), then
// LoadAll.
class CFullScreen : public QWidget
{
    Q_OBJECT

public:
    // Hidden, without parent; nothing named yet.
    CFullScreen(const QString& url, QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~CFullScreen() override;

    CFullScreen(const CFullScreen&) = delete;
    CFullScreen& operator=(const CFullScreen&) = delete;

    // A file to show; it wins over a content named before.
    static void setUrl(const QString& url);
    // An album content to show: its page picture on the page's background.
    static void setContent(IContent* content);
    // Loads what was named and shows it full screen; a file that cannot be
    // loaded, or a picture without pixels, shows nothing.
    static void LoadAll();

    // The screen the viewer fills: the primary screen's geometry.
    static QRect ScreenRect();
    // Where a picture of size fits on a screen of that size, never enlarged,
    // its proportions kept, centred; empty for a picture without pixels.
    static QRect FitRect(QSize picture, QSize screen);

    QString m_Url;
    QPixmap m_Pixmap;
    int m_Loaded = 0;
    // Not owned.
    IContent* m_Content = nullptr;
    // The window that was active when the viewer was shown: it gets the
    // keys back when the viewer closes.
    QPointer<QWidget> m_ReturnTo;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static CFullScreen* Viewer();
    // Loads the named picture into picture, and the page's background at
    // screen size into background when a photo comes from an album page; a
    // page file of the album comes whole, on its background, with the
    // page's proportions.
    bool LoadPicture(QImage& picture, QImage& background, QSize screen);
};

#endif
