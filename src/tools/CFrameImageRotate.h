#ifndef BREVADO_TOOLS_CFRAMEIMAGEROTATE_H
#define BREVADO_TOOLS_CFRAMEIMAGEROTATE_H

#include <QFrame>
#include <QSize>

class QImage;
class QPaintEvent;
class QWidget;

// The preview frame of the rotate dialog: paints the picture it points to,
// fitted into its top-left corner on gray, covering the whole frame on every
// paint so a dragged angle does not flicker. The dialog makes it and points
// it at its current preview.
class CFrameImageRotate : public QFrame
{
public:
    CFrameImageRotate(QImage* image, QWidget* parent = nullptr, const char* name = nullptr,
                      Qt::WindowFlags f = Qt::WindowFlags());
    ~CFrameImageRotate() override;

    CFrameImageRotate(const CFrameImageRotate&) = delete;
    CFrameImageRotate& operator=(const CFrameImageRotate&) = delete;

    // The size a picture of size picture takes in a frame of size frame: it
    // touches two opposite edges, so small pictures are enlarged. Empty for
    // an empty picture or frame.
    static QSize FitSize(const QSize& picture, const QSize& frame);
    // image smooth-scaled to FitSize; a null image when that is empty.
    static QImage Fitted(const QImage& image, const QSize& frame);

    // Not owned.
    QImage* m_pImage = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
