#ifndef BREVADO_TOOLS_CPRINTINGIMAGE_H
#define BREVADO_TOOLS_CPRINTINGIMAGE_H

#include <memory>

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QPainter;
class QPixmap;
class CPhotoPrint;
struct CPrintTemplate;

// The printer's left and top margins in preview pixels, kept from one print
// dialog to the next; the photo print dialog sets them from its printer.
extern int PRINTMARGINX;
extern int PRINTMARGINY;

// The page preview of the photo print dialog, and the same drawing on the
// printer: a white page with the paper's proportions on which the picture is
// placed and sized with the mouse, or laid out on the labels of a print
// template. The dialog makes it as its child and gives it the picture.
class CPrintingImage : public QWidget
{
    Q_OBJECT

public:
    // pixmap (taken over, may be null) is the picture to print.
    CPrintingImage(QPixmap* pixmap, QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~CPrintingImage() override;

    CPrintingImage(const CPrintingImage&) = delete;
    CPrintingImage& operator=(const CPrintingImage&) = delete;

    // Replaces the picture to print (taken over; the old one is deleted).
    void SetPicture(QPixmap* pixmap);
    // A picture with pixels to print.
    bool HasPicture() const;

    // Draws the picture for the current mode: on the preview's page, or on a
    // painter begun on the dialog's printer.
    void PrintImage(QPainter* painter, bool toPrinter, int unused);
    // The picture's place and size in printer units, the printable area's
    // corner being (0, 0); false when the preview has no printable area.
    bool ComputeRealPosAndSize(QSize& realSize, QPoint& realPos) const;
    // The single picture's size as it prints, in printer units: fitted to
    // the printable area first when it has not been placed yet. Empty
    // without a picture or a printable area.
    QSize PrintedSize();

    int IsMouseInPhoto(QPoint p) const;
    int IsMouseInResize(QPoint p) const;
    // A new place (while moving) or size (while resizing), kept inside the
    // printable area; the other argument is ignored.
    void SetPixmap(QPoint pos, QSize size);
    // A place left of or above the margins moves onto them, so the picture
    // never starts off the printable area.
    void KeepInsideMargins();
    // Puts the single picture at pos with size, in preview pixels, when it
    // lies inside the printable area there; false, changing nothing,
    // otherwise.
    bool Place(QPoint pos, QSize size);

    void Fit();
    void Center();
    void Rotate();

    int m_Pressed = 0;
    int m_Resizing = 0;
    int m_Moving = 0;
    int m_TemplateMode = 0;
    QPoint m_Pos;
    QPoint m_LastMouse;
    int m_PicWidth = 0;
    int m_PicHeight = 0;
    std::unique_ptr<QImage> m_pScaledImage;
    QPixmap* m_pPixmap = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A preview-sized copy of one picture, turned and scaled once for a
    // mode, so that repaints and drags never scale the full picture.
    struct PreviewCopy
    {
        qint64 key = 0;
        bool turned = false;
        QSize size;
        QImage image;
    };

    CPhotoPrint* Dialog() const;
    QSize PrintableArea() const;
    void FitToPrintable();
    void RebuildScaledImage();
    const QImage& PreviewSource();
    const QImage& TemplatePreview(bool turned, QSize size);
    void PrintTemplate(QPainter* painter, bool toPrinter);
    void DrawLabelPicture(QPainter* painter, bool toPrinter, bool turned, QPoint at, QSize size);
    void DrawLabelOutlines(QPainter* painter, const CPrintTemplate& labels) const;

    QImage m_PreviewSource;
    qint64 m_PreviewSourceKey = 0;
    PreviewCopy m_TemplateCopy;
};

#endif
