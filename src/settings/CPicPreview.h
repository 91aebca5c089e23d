#ifndef BREVADO_SETTINGS_CPICPREVIEW_H
#define BREVADO_SETTINGS_CPICPREVIEW_H

#include <QFrame>
#include <QPixmap>
#include <QString>

class QPaintEvent;

// The small swatch of the preferences dialog: a picture file stretched over,
// or a colour filling, the whole frame or one half of a two-page spread,
// outlined as one page or as two. The owner changes it with setPreview and
// repaints it; a repaint only copies the prepared picture.
class CPicPreview : public QFrame
{
public:
    // Stores file and color (2 selects the picture file); nothing is read
    // until the first paint or setPreview.
    CPicPreview(QString file, int color, QWidget* parent = nullptr, const char* name = nullptr,
                Qt::WindowFlags f = {});
    ~CPicPreview() override;

    CPicPreview(const CPicPreview&) = delete;
    CPicPreview& operator=(const CPicPreview&) = delete;

    // Prepares the picture for file or color (an RGB value; 2 selects the
    // file) at the size of layout's area (1: the whole frame; 2: the left
    // half; any other: the right half) and stores the three values. Work is
    // skipped when the same picture is already prepared; an empty file in
    // picture mode keeps the prepared picture, and an unreadable one leaves
    // none. Does not repaint.
    void setPreview(QString file, int color, int layout);

    QString m_File;
    int m_Color = 2;
    QPixmap m_Pixmap;
    int m_Layout = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize AreaSize(int layout) const;
};

#endif
