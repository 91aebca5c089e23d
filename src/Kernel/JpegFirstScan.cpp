#include "Kernel/JpegFirstScan.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// The blocks of one colour component, kept a few block rows at a time: the
// output of the first scan follows its input row by row (buffered-image
// mode never lets the input run more than one row of MCUs ahead), so rows
// long passed are never asked for again. Its shape is libjpeg's own virtual
// block array, which the decoder only points to.
struct SBlockRows
{
    JDIMENSION m_BlocksPerRow = 0;
    JDIMENSION m_MostAtOnce = 1;
    // Rows kept; row r lies in slot r % m_Kept.
    JDIMENSION m_Kept = 0;
    // m_Kept + m_MostAtOnce row pointers, slot s also at s + m_Kept, so that
    // any m_MostAtOnce rows in a row are one run of pointers.
    JBLOCKARRAY m_Rows = nullptr;
    // The row each slot holds now; (JDIMENSION)-1 for none.
    JDIMENSION* m_Held = nullptr;
    SBlockRows* m_Next = nullptr;
};

// Kept per access: the decoder asks a component's v sampling factor at
// once, and reads the row it has just written.
constexpr JDIMENSION kAccessesKept = 4;

constexpr std::size_t kSourceBuffer = 64 * 1024;

struct SFirstScanJob
{
    jpeg_error_mgr m_Errors{};
    std::jmp_buf m_Failed{};
    jpeg_source_mgr m_Source{};
    QIODevice* m_Device = nullptr;
    JOCTET m_Buffer[kSourceBuffer];
    SBlockRows* m_Arrays = nullptr;
    // The size asked for, which an eighth of the picture must cover.
    QSize m_Wanted;
    QImage* m_Out = nullptr;
};

SFirstScanJob* jobOf(j_common_ptr info)
{
    return static_cast<SFirstScanJob*>(info->client_data);
}

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(jobOf(info)->m_Failed, 1);
}

void onMessage(j_common_ptr, int)
{
    // A damaged file still shows what its scan holds; nothing is printed.
}

// The source: the device in chunks, an end of image made up past its end
// (as libjpeg's own file source does), so a cut file ends its scan early.
void sourceInit(j_decompress_ptr) {}

boolean sourceFill(j_decompress_ptr info)
{
    SFirstScanJob* job = jobOf(reinterpret_cast<j_common_ptr>(info));
    qint64 got = job->m_Device->read(reinterpret_cast<char*>(job->m_Buffer), qint64(kSourceBuffer));
    if (got <= 0) {
        job->m_Buffer[0] = 0xFF;
        job->m_Buffer[1] = JPEG_EOI;
        got = 2;
    }
    job->m_Source.next_input_byte = job->m_Buffer;
    job->m_Source.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void sourceSkip(j_decompress_ptr info, long count)
{
    SFirstScanJob* job = jobOf(reinterpret_cast<j_common_ptr>(info));
    if (count <= 0)
        return;
    const auto wanted = std::size_t(count);
    if (wanted <= job->m_Source.bytes_in_buffer) {
        job->m_Source.next_input_byte += wanted;
        job->m_Source.bytes_in_buffer -= wanted;
        return;
    }
    const qint64 beyond = qint64(wanted - job->m_Source.bytes_in_buffer);
    job->m_Source.bytes_in_buffer = 0;
    if (!job->m_Device->seek(job->m_Device->pos() + beyond))
        job->m_Device->seek(job->m_Device->size());
}

void sourceTerm(j_decompress_ptr) {}

// The memory manager's virtual block arrays, replaced by SBlockRows.
jvirt_barray_ptr requestRows(j_common_ptr info, int pool, boolean /*preZero*/, JDIMENSION blocksPerRow,
                             JDIMENSION /*rows*/, JDIMENSION mostAtOnce)
{
    if (pool != JPOOL_IMAGE) {
        info->err->msg_code = JERR_BAD_POOL_ID;
        info->err->msg_parm.i[0] = pool;
        info->err->error_exit(info);
    }
    auto* rows = static_cast<SBlockRows*>(info->mem->alloc_small(info, JPOOL_IMAGE, sizeof(SBlockRows)));
    *rows = SBlockRows();
    rows->m_BlocksPerRow = blocksPerRow;
    rows->m_MostAtOnce = mostAtOnce > 0 ? mostAtOnce : 1;
    SFirstScanJob* job = jobOf(info);
    rows->m_Next = job->m_Arrays;
    job->m_Arrays = rows;
    return reinterpret_cast<jvirt_barray_ptr>(rows);
}

void realizeRows(j_common_ptr info)
{
    for (SBlockRows* rows = jobOf(info)->m_Arrays; rows != nullptr; rows = rows->m_Next) {
        if (rows->m_Rows != nullptr)
            continue;
        rows->m_Kept = rows->m_MostAtOnce * kAccessesKept;
        JBLOCKARRAY kept = info->mem->alloc_barray(info, JPOOL_IMAGE, rows->m_BlocksPerRow, rows->m_Kept);
        rows->m_Rows = static_cast<JBLOCKARRAY>(
            info->mem->alloc_small(info, JPOOL_IMAGE, sizeof(JBLOCKROW) * (rows->m_Kept + rows->m_MostAtOnce)));
        rows->m_Held = static_cast<JDIMENSION*>(info->mem->alloc_small(info, JPOOL_IMAGE, sizeof(JDIMENSION) * rows->m_Kept));
        for (JDIMENSION slot = 0; slot < rows->m_Kept + rows->m_MostAtOnce; ++slot)
            rows->m_Rows[slot] = kept[slot % rows->m_Kept];
        for (JDIMENSION slot = 0; slot < rows->m_Kept; ++slot)
            rows->m_Held[slot] = JDIMENSION(-1);
    }
}

JBLOCKARRAY accessRows(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION first, JDIMENSION count,
                       boolean /*writable*/)
{
    auto* rows = reinterpret_cast<SBlockRows*>(array);
    if (rows->m_Rows == nullptr || count > rows->m_MostAtOnce) {
        info->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
        info->err->error_exit(info);
    }
    // A row met for the first time starts empty, as a pre-zeroed array's.
    for (JDIMENSION row = first; row < first + count; ++row) {
        const JDIMENSION slot = row % rows->m_Kept;
        if (rows->m_Held[slot] != row) {
            std::memset(rows->m_Rows[slot], 0, sizeof(JBLOCK) * rows->m_BlocksPerRow);
            rows->m_Held[slot] = row;
        }
    }
    return rows->m_Rows + first % rows->m_Kept;
}

// Makes the picture the scan is written into; apart, so that no picture is
// alive in the frame that a decoding error jumps back to.
bool makeOut(SFirstScanJob* job, int width, int height, bool grey)
{
    *job->m_Out = QImage(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    return !job->m_Out->isNull();
}

// The steps of decodeFirstScan, apart from the frame a decoding error jumps
// back to.
Q_NEVER_INLINE bool decodeSteps(jpeg_decompress_struct* info, SFirstScanJob* job)
{
    jpeg_create_decompress(info);
    info->client_data = job;
    info->mem->request_virt_barray = &requestRows;
    info->mem->realize_virt_arrays = &realizeRows;
    info->mem->access_virt_barray = &accessRows;
    info->src = &job->m_Source;
    jpeg_read_header(info, TRUE);
    const bool grey = info->num_components == 1 && info->jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = info->num_components == 3
                        && (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB);
    if (!info->progressive_mode || (!grey && !colour))
        return false;
    if (int((info->image_width + 7) / 8) < job->m_Wanted.width()
        || int((info->image_height + 7) / 8) < job->m_Wanted.height())
        return false;
    info->buffered_image = TRUE;
    info->scale_num = 1;
    info->scale_denom = 8;
    info->do_block_smoothing = FALSE;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
#else
    info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_XRGB;
#endif
    // The header was read up to the first scan's, which the decoder now
    // starts on: it must hold every component's DC.
    jpeg_start_decompress(info);
    if (info->input_scan_number != 1)
        return false;
    for (int c = 0; c < info->num_components; ++c) {
        if (info->coef_bits[c][0] < 0)
            return false;
    }
    if (!makeOut(job, int(info->output_width), int(info->output_height), grey))
        return false;
    jpeg_start_output(info, 1);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = job->m_Out->scanLine(int(info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    return true;
}

// Decodes the first scan into job->m_Out at an eighth of the size; false on
// a decoding error, which jumps back here. The caller destroys info.
bool decodeFirstScan(jpeg_decompress_struct* info, SFirstScanJob* job)
{
    if (setjmp(job->m_Failed) != 0)
        return false;
    return decodeSteps(info, job);
}

} // namespace

bool ReadJpegFromFirstScan(QImageReader& reader, QImage* picture)
{
    QIODevice* device = reader.device();
    const QSize wanted = reader.scaledSize();
    if (device == nullptr || !device->isReadable() || device->isSequential() || wanted.isEmpty()
        || reader.autoTransform() || reader.clipRect().isValid() || reader.scaledClipRect().isValid()
        || reader.format() != "jpeg")
        return false;
    const qint64 at = device->pos();
    if (!device->seek(0))
        return false;
    auto job = std::make_unique<SFirstScanJob>();
    job->m_Device = device;
    job->m_Wanted = wanted;
    QImage eighth;
    job->m_Out = &eighth;
    jpeg_decompress_struct info{};
    info.client_data = job.get();
    info.err = jpeg_std_error(&job->m_Errors);
    job->m_Errors.error_exit = &onError;
    job->m_Errors.emit_message = &onMessage;
    job->m_Source.init_source = &sourceInit;
    job->m_Source.fill_input_buffer = &sourceFill;
    job->m_Source.skip_input_data = &sourceSkip;
    job->m_Source.resync_to_restart = &jpeg_resync_to_restart;
    job->m_Source.term_source = &sourceTerm;
    const bool decoded = decodeFirstScan(&info, job.get());
    jpeg_destroy_decompress(&info);
    device->seek(at);
    if (!decoded || eighth.isNull())
        return false;
    *picture = eighth.size() == wanted ? std::move(eighth)
                                       : eighth.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return !picture->isNull();
}
