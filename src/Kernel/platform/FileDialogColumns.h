#ifndef BREVADO_KERNEL_PLATFORM_FILEDIALOGCOLUMNS_H
#define BREVADO_KERNEL_PLATFORM_FILEDIALOGCOLUMNS_H

#include <QObject>

class QEvent;
class QFileDialog;

// Gives the detail columns of a non-native file dialog (size, type, date)
// the width of their widest entry, so that "195.3 KiB" or "JPEG Image" are
// never cut. Qt makes them only as wide as a few fixed sample texts.
void FitFileDialogColumns(QFileDialog* dialog);

// While one lives, every file dialog the application shows gets its columns
// fitted: for the file choosers Qt makes and runs itself. Made on the stack
// around such a call.
class CFileDialogColumnsFitter : public QObject
{
    Q_OBJECT

public:
    CFileDialogColumnsFitter();
    ~CFileDialogColumnsFitter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif
